#pragma once
#include <QString>
#include <QtGlobal>

// How far the rows of one result may grow in memory before fetching stops with an error of its
// own ("out of memory: ..."), the rows read so far kept: 1 GiB of values, or half of what the
// process may still take when the result starts (at most half the physical memory, and within
// its address-space limit). An allocation that fails would end the program in Qt's drivers and
// leave little room for anything else in ours, so both stop here first.
class ResultMemoryBound
{
public:
    static constexpr qint64 MaxValueBytes = qint64(1) << 30;
    // The address space is read afresh every SampleRows rows, not at every row or batch: a long
    // result fetches millions of them, and the values' own size covers the rows between.
    static constexpr int SampleRows = 4096;

    // A new result begins: the budget is taken from what the process may take now.
    void start();
    bool started() const { return m_started; }
    void reset() { m_started = false; }

    // True when a result of `rows` rows holding `valueBytes` bytes of values, about to take
    // `growth` bytes more, no longer fits.
    bool exceeded(int rows, qint64 valueBytes, qint64 growth);

    // The cause a stopped result reports.
    static QString outOfMemoryText(int rows, int columns);

private:
    bool m_started = false;
    qint64 m_usageAtStart = 0;
    qint64 m_budget = 0;
    qint64 m_usageSampled = 0;
    int m_sampledAtRow = 0;
};
