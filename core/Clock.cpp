/*
 * Hands out the clock set by setInstance, or else a process-wide monotonic clock whose zero is the
 * first call to instance().
 */
#include "core/Clock.h"

#include <QElapsedTimer>

namespace {
class MonotonicClock : public Clock
{
public:
    MonotonicClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
Clock* g_clock = nullptr;
}

Clock::~Clock() = default;

Clock& Clock::instance()
{
    static MonotonicClock monotonic;
    return g_clock ? *g_clock : monotonic;
}

void Clock::setInstance(Clock* clock) { g_clock = clock; }
