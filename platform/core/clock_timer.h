#pragma once
#include "platform/core/clock.h"

// A one-shot timer that runs on the program's clock: the loop that waits for
// it asks due() between yields. Being on the clock, a test that moves the
// clock sees it fire at once, without waiting real time.
class ClockTimer
{
public:
    double interval = 0.05; // seconds

    bool enabled() const { return m_enabled; }
    void start(const Clock &clock)
    {
        m_enabled = true;
        m_deadline = clock.now() + interval;
    }
    void stop() { m_enabled = false; }
    bool due(const Clock &clock) const { return m_enabled && clock.now() >= m_deadline; }
    // Seconds until it is due (0 when due or stopped).
    double remaining(const Clock &clock) const
    {
        const double left = m_deadline - clock.now();
        return m_enabled && left > 0 ? left : 0;
    }

private:
    bool m_enabled = false;
    double m_deadline = 0;
};
