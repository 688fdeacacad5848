/*
 * Stateless helpers for the timeline: the frame timer interval, elapsed time, moving the time
 * within a range, and combining row runs.
 */
#include "core/TimelineMath.h"

#include <algorithm>

namespace TimelineMath {

int frameIntervalMs(double fps)
{
    // For example, 60 fps gives 16.666…, which is truncated to 16 ms.
    const float interval = 1000.0f / float(fps);
    return int(interval);
}

qint64 elapsedMs(qint64 lastFrameMs, qint64 nowMs)
{
    if (lastFrameMs < 0 || nowMs < lastFrameMs)
        return 0;
    return nowMs - lastFrameMs;
}

FrameAdvance advanceFrame(double time, double minimum, double maximum, qint64 elapsed,
    double timestampInterval, double fps, bool loop)
{
    const float factor = float(timestampInterval / fps);
    const float delta = float(elapsed) * factor;
    FrameAdvance result;
    const double next = time + delta;
    if (next <= maximum) {
        result.time = next;
    } else if (loop) {
        // The overshoot is how far the delta reaches past the maximum. With time 9, range 0..10
        // and delta 3, the overshoot is 2, giving time 2. An overshoot as large as the whole range
        // restarts at the minimum.
        const float overshoot = float(delta - (maximum - time));
        result.time = (maximum - minimum > overshoot) ? minimum + overshoot : minimum;
        result.wrapped = true;
    } else {
        result.time = maximum;
        result.stopped = true;
    }
    return result;
}

double clampToRange(double time, double minimum, double maximum)
{
    if (time < minimum)
        return minimum;
    if (time > maximum)
        return maximum;
    return time;
}

RowRun ordered(const RowRun& run)
{
    RowRun result = run;
    if (result.firstRow > result.lastRow)
        std::swap(result.firstRow, result.lastRow);
    return result;
}

RowRun frameRows(const RowRun& atOldTime, const RowRun& atNewTime)
{
    RowRun result;
    result.firstRow = atOldTime.firstRow;
    result.firstTimestamp = atOldTime.firstTimestamp;
    result.lastRow = atNewTime.lastRow;
    result.lastTimestamp = atNewTime.lastTimestamp;
    // For example, an old run of 10..12 and a new run of 3..4 after a wrap would give 10..4, so
    // only the new run is used.
    if (result.firstRow > result.lastRow)
        return ordered(atNewTime);
    return result;
}

bool followsTicks(bool tickDefinitionUsable, int stepRow, int firstRow, int lastRow)
{
    // One row of slack on each side: for a run of 10..12, steps ending at rows 9 through 13 count.
    return tickDefinitionUsable && firstRow - 1 <= stepRow && stepRow <= lastRow + 1;
}

QString timeLabel(double time)
{
    return QString::asprintf("%f", time);
}

}
