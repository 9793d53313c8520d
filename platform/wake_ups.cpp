#include "platform/wake_ups.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// A wait longer than this wakes early; whoever waits decides again then.
constexpr double kLongestWaitSeconds = 3600;

class QtWakeUp final : public WakeUp
{
public:
    explicit QtWakeUp(std::function<void()> action)
    {
        m_timer.setSingleShot(true);
        // The drawing's pace is kept to the millisecond.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this, action = std::move(action)] { action(); });
    }
    void start(double seconds) override
    {
        const double s = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, kLongestWaitSeconds);
        m_timer.start(int(std::ceil(s * 1000)));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<WakeUp> QtWakeUps::make(std::function<void()> action)
{
    return std::make_unique<QtWakeUp>(std::move(action));
}
