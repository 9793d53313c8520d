#pragma once

// Time for the program. Elapsed times are differences of now(), which never
// jumps back (no trouble at midnight); timer() is the seconds since local
// midnight, for the places where the program shows or stores a time of day.
// One frame of a display at 60 Hz, in seconds: the screen shows nothing
// faster, so the window is repainted at most this often and drawing is
// budgeted per frame.
constexpr double kDisplayFrameSeconds = 1.0 / 60;

class Clock
{
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;   // seconds, monotonic
    virtual double timer() const = 0; // seconds since midnight
    // Processor seconds the calling thread has used: what a measurement of
    // the computer's own speed counts, so that whatever else the computer is
    // doing at the time does not slow it down. A clock without one gives now().
    virtual double workSeconds() const { return now(); }
};

class SystemClock final : public Clock
{
public:
    double now() const override;
    double timer() const override;
    // The kernel's count of the thread's processor time is a system call
    // (about half a microsecond), and a design's pace asks for it at every
    // pass, thousands of times a second. Within kWorkReadingSeconds of the
    // kernel's last answer to this thread, the steady clock's time since
    // then (read without a system call) is added to it instead: a thread
    // that asks again so soon has been at work meanwhile. What it gives
    // never goes back, and is at most kWorkReadingSeconds ahead of the kernel.
    double workSeconds() const override;
    static constexpr double kWorkReadingSeconds = 200e-6;
};

// A clock that moves only when told: for tests, and for headless drawing where
// every run must give the same picture.
class ManualClock final : public Clock
{
public:
    double now() const override { return m_now; }
    double timer() const override { return m_midnightOffset + m_now; }
    double workSeconds() const override { return m_work; }
    void set(double seconds)
    {
        m_work += (seconds - m_now) * m_workShare;
        m_now = seconds;
    }
    void advance(double seconds)
    {
        m_now += seconds;
        m_work += seconds * m_workShare;
    }
    // The share of the time that passes from now on that the thread is at
    // work (1: all of it; less: a computer busy with something else too).
    void setWorkShare(double share) { m_workShare = share; }
    void setTimeOfDay(double secondsSinceMidnight) { m_midnightOffset = secondsSinceMidnight - m_now; }

private:
    double m_now = 1000.0;
    double m_work = 10.0;
    double m_workShare = 1.0;
    double m_midnightOffset = 36000.0;
};
