/*
 * Runs a body on its own stack by swapping ucontext contexts. The first resume() maps the stack
 * and aims the context at Impl::entry; later ones continue where suspend() stopped. Both swap
 * between the two contexts kept in Impl, and the thread's t_current tells the static suspend()
 * which fiber to leave. An exception from the body is carried back through Impl and rethrown by
 * resume(). In AddressSanitizer builds every switch is announced before it and completed after it,
 * so that the tool knows which stack is in use.
 */
#include "platform/core/fiber.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QUILLMERE_FIBER_ASAN 1
#endif

namespace {
// Deep enough for the families' recursion of calls and a surface's drawing.
constexpr std::size_t kStackBytes = 1024 * 1024;
thread_local Fiber *t_current = nullptr;

// A fiber's stack, with a page below it that may not be touched: a drawing
// that runs off the end of its stack stops at once with SIGSEGV instead of
// writing over whatever lies below. Mapped, not allocated, so the pages a
// drawing never reaches are never given memory.
class GuardedStack
{
public:
    GuardedStack()
    {
        const long page = sysconf(_SC_PAGESIZE);
        m_guard = page > 0 ? std::size_t(page) : 4096;
        // The guard is added to the usable size: with 4096-byte pages, 1048576 + 4096 = 1052672
        // bytes are mapped.
        m_size = m_guard + kStackBytes;
        void *base = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (base == MAP_FAILED)
            std::abort();
        m_base = static_cast<char *>(base);
        // The stack grows down, towards the guard.
        if (mprotect(m_base, m_guard, PROT_NONE) != 0)
            std::abort();
    }
    ~GuardedStack() { munmap(m_base, m_size); }
    GuardedStack(const GuardedStack &) = delete;
    GuardedStack &operator=(const GuardedStack &) = delete;

    char *bottom() const { return m_base + m_guard; }
    static constexpr std::size_t size() { return kStackBytes; }

private:
    char *m_base = nullptr;
    std::size_t m_guard = 0;
    std::size_t m_size = 0;
};
} // namespace

struct Fiber::Impl
{
    std::function<void()> body;
    std::unique_ptr<GuardedStack> stack;
    ucontext_t self{};
    ucontext_t caller{};
    bool started = false;
    bool done = false;
    bool cancelling = false;
    std::exception_ptr failure;
#ifdef QUILLMERE_FIBER_ASAN
    void *fakeStack = nullptr;
    const void *callerBottom = nullptr;
    std::size_t callerSize = 0;
#endif

    static void entry(unsigned hi, unsigned lo)
    {
        // makecontext passes int-sized arguments, so resume() splits the pointer into two 32-bit
        // halves, joined again here.
        auto *impl = reinterpret_cast<Impl *>((std::uintptr_t(hi) << 32) | std::uintptr_t(lo));
#ifdef QUILLMERE_FIBER_ASAN
        __sanitizer_finish_switch_fiber(nullptr, &impl->callerBottom, &impl->callerSize);
#endif
        try {
            if (!impl->cancelling)
                impl->body();
        } catch (const Cancelled &) {
        } catch (...) {
            // An exception cannot unwind past the bottom of this stack into the caller's, so it is
            // kept for resume() to rethrow there.
            impl->failure = std::current_exception();
        }
        impl->done = true;
#ifdef QUILLMERE_FIBER_ASAN
        // The null first argument says that this fiber will not run again, so its fake stack can
        // be freed.
        __sanitizer_start_switch_fiber(nullptr, impl->callerBottom, impl->callerSize);
#endif
        // uc_link returns to the caller of resume().
    }
};

Fiber::Fiber(std::function<void()> body) : m(std::make_unique<Impl>())
{
    m->body = std::move(body);
}

Fiber::~Fiber()
{
    // A body never started has nothing to unwind, and a finished one already has.
    if (m->started && !m->done) {
        m->cancelling = true;
        resume();
    }
}

bool Fiber::finished() const { return m->done; }

Fiber *Fiber::current() { return t_current; }

bool Fiber::resume()
{
    if (m->done)
        return false;
    if (!m->started) {
        m->started = true;
        m->stack = std::make_unique<GuardedStack>();
        if (getcontext(&m->self) != 0)
            std::abort();
        m->self.uc_stack.ss_sp = m->stack->bottom();
        m->self.uc_stack.ss_size = kStackBytes;
        // Each resume() refreshes `caller`, so a body that ends returns to the latest resume(),
        // not the first.
        m->self.uc_link = &m->caller;
        const auto address = reinterpret_cast<std::uintptr_t>(m.get());
        makecontext(&m->self, reinterpret_cast<void (*)()>(&Impl::entry), 2, unsigned(address >> 32),
                    unsigned(address & 0xffffffffu));
    }
    // Kept so that a fiber resumed from inside another's body gives t_current back to that one.
    Fiber *const outer = t_current;
    t_current = this;
#ifdef QUILLMERE_FIBER_ASAN
    __sanitizer_start_switch_fiber(&m->fakeStack, m->stack->bottom(), kStackBytes);
#endif
    swapcontext(&m->caller, &m->self);
#ifdef QUILLMERE_FIBER_ASAN
    __sanitizer_finish_switch_fiber(m->fakeStack, nullptr, nullptr);
#endif
    t_current = outer;
    if (m->failure) {
        std::exception_ptr failure = std::move(m->failure);
        m->failure = nullptr;
        std::rethrow_exception(failure);
    }
    return !m->done;
}

void Fiber::suspend()
{
    Fiber *const self = t_current;
    if (!self)
        return;
    Impl &impl = *self->m;
#ifdef QUILLMERE_FIBER_ASAN
    void *fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, impl.callerBottom, impl.callerSize);
#endif
    swapcontext(&impl.self, &impl.caller);
#ifdef QUILLMERE_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fake, &impl.callerBottom, &impl.callerSize);
#endif
    // Tested after the swap, since the destructor sets the flag while the body is suspended.
    if (impl.cancelling)
        throw Cancelled{};
}
