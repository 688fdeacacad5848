#pragma once
#include <QtGlobal>

// Monotonic milliseconds for the timeline. Tests replace it to advance time exactly.
class Clock
{
public:
    virtual ~Clock();
    virtual qint64 nowMs() const = 0;

    static Clock& instance();
    // Replaces the clock in use (not owned); null restores the monotonic clock.
    static void setInstance(Clock* clock);
};

class ManualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }
    void set(qint64 ms) { m_now = ms; }

private:
    qint64 m_now = 1000;
};
