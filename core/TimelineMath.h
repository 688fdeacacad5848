#pragma once
#include <QString>
#include <QtGlobal>

#include <limits>

// The arithmetic of the timeline, apart from widgets and models: frame timing, how far one
// frame moves the time, and which rows a model is handed.
namespace TimelineMath {

// Start values of running minimum / maximum searches.
constexpr double SearchMinimumStart = std::numeric_limits<double>::max();
constexpr double SearchMaximumStart = std::numeric_limits<double>::lowest();

// Timer interval of a frame rate: 1000 / fps in single precision, truncated to whole ms.
int frameIntervalMs(double fps);

// Milliseconds between two readings of the monotonic clock; 0 when there was no previous
// frame (-1) or the clock did not move forward.
qint64 elapsedMs(qint64 lastFrameMs, qint64 nowMs);

struct FrameAdvance
{
    double time = 0;
    bool stopped = false; // the end of the range was reached without loop
    bool wrapped = false; // the time went past the end and continued from the start
};

// Where one frame moves the time: elapsed ms times (interval / fps), looping or stopping at
// the end of minimum..maximum. The factor, delta and overshoot are single precision.
FrameAdvance advanceFrame(double time, double minimum, double maximum, qint64 elapsedMs,
    double timestampInterval, double fps, bool loop);

// The time after the range changed: pulled inside minimum..maximum.
double clampToRange(double time, double minimum, double maximum);

// A run of rows with the timestamps reported for it.
struct RowRun
{
    int firstRow = 0;
    int lastRow = 0;
    double firstTimestamp = 0;
    double lastTimestamp = 0;
};

// The same rows with first <= last (a row search that walked back over null cells may
// report them the other way round).
RowRun ordered(const RowRun& run);

// The rows a model shows for a frame from the old time to the new: from the start of the run
// at the old time to the end of the run at the new time. When the time went backwards (a loop
// wrap) that would end before it starts, so the model gets the run at the new time alone.
RowRun frameRows(const RowRun& atOldTime, const RowRun& atNewTime);

// Whether a step moves a model by its own ticks: its tick definition is usable and the last
// step ended within one row of the run at the current time.
bool followsTicks(bool tickDefinitionUsable, int stepRow, int firstRow, int lastRow);

// The slider label: the time with six decimals.
QString timeLabel(double time);

}
