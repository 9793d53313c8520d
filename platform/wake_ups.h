#pragma once
#include <functional>
#include <memory>

// One wake-up of the program's event loop: once started, it runs its action
// once, from the event loop, when the time has come (unless stopped first).
// Started again while waiting, it waits anew.
class WakeUp
{
public:
    virtual ~WakeUp() = default;
    // 0: as soon as the events already waiting have been handled.
    virtual void start(double seconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Makes the wake-ups: the program's go through the toolkit's timers; tests
// put in their own on a clock of their own, so no test waits real time.
class WakeUps
{
public:
    virtual ~WakeUps() = default;
    virtual std::unique_ptr<WakeUp> make(std::function<void()> action) = 0;
    // A computation that yields to the event loop (a drawing) goes on at
    // once with the yields that come within this many seconds of its
    // resumption: the loop still gets a turn at least that often (a key or a
    // paint waits no longer), and a design that yields thousands of times a
    // second does not pay a turn of the loop for every one. 0: every yield
    // is a turn of its own (a test loop that steps through them).
    virtual double turnSeconds() const { return 0.001; }
};

class QtWakeUps final : public WakeUps
{
public:
    std::unique_ptr<WakeUp> make(std::function<void()> action) override;
};

// A single-shot timer of `interval` seconds on the program's wake-ups.
class WakeUpTimer
{
public:
    WakeUpTimer(WakeUps &wakeUps, std::function<void()> timeout) : m_wakeUp(wakeUps.make(std::move(timeout))) {}

    double interval = 0.05; // seconds

    void start() { m_wakeUp->start(interval); }
    void stop() { m_wakeUp->stop(); }
    bool enabled() const { return m_wakeUp->isActive(); }

private:
    std::unique_ptr<WakeUp> m_wakeUp;
};
