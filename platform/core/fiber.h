#pragma once
#include <functional>
#include <memory>

// A computation with a stack of its own that can stop part way and be
// continued later from the caller's event loop. The drawing of a design
// yields from deep inside its families (a pass, its copies, the joins of
// the copies); on its own stack it keeps that sequential form, and the one
// event loop of the program handles keys and the mouse between two
// resumptions instead of inside them.
//
// Its stack (1 MiB, given memory only as it is used) has a page below it that
// may not be touched: a body that runs off its end dies at once with SIGSEGV
// instead of writing over the memory below.
//
// Not thread-safe: a fiber is resumed on the thread that made it.
class Fiber
{
public:
    explicit Fiber(std::function<void()> body);
    // A fiber dropped while suspended is first resumed with suspend()
    // throwing Cancelled, so that everything on its stack is destroyed.
    ~Fiber();
    Fiber(const Fiber &) = delete;
    Fiber &operator=(const Fiber &) = delete;

    // Thrown by suspend() in a fiber that is being dropped. The body must
    // let it through.
    struct Cancelled
    {
    };

    // Runs the body until it suspends or ends. Returns false once it has ended.
    bool resume();
    bool finished() const;
    // Called from inside the body: back to the caller of resume().
    static void suspend();
    // The fiber whose body is running on this thread, or null.
    static Fiber *current();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
