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
};

class SystemClock final : public Clock
{
public:
    double now() const override;
    double timer() const override;
};

// A clock that moves only when told: for tests, and for headless drawing where
// every run must give the same picture.
class ManualClock final : public Clock
{
public:
    double now() const override { return m_now; }
    double timer() const override { return m_midnightOffset + m_now; }
    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }
    void setTimeOfDay(double secondsSinceMidnight) { m_midnightOffset = secondsSinceMidnight - m_now; }

private:
    double m_now = 1000.0;
    double m_midnightOffset = 36000.0;
};
