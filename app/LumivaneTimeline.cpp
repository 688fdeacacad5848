// The timeline: play, pause, loop, stop and single steps over every registered row set.
#include "app/Lumivane.h"

#include "core/AnimatedRowSet.h"
#include "core/BuildProfile.h"
#include "core/Clock.h"
#include "core/TimelineMath.h"

#include <QIcon>

using TimelineMath::RowRun;

namespace {

// The play button shows PlayIcon while the timer is stopped and PausedIcon while it runs.
const char* const PlayIcon = "Resources/play.png";
const char* const PausedIcon = "Resources/paused.png";


// Finds the run of rows at time t and orders it through TimelineMath::ordered; `run` is written
// only when the search succeeds, so on false the caller's value is left unchanged.
bool rowsAt(const AnimatedRowSet* model, const QString& column, double t, RowRun& run)
{
    RowRun found;
    if (!model->findRowsAtTimestamp(column, t, found.firstRow, found.lastRow,
            found.firstTimestamp, found.lastTimestamp))
        return false;
    run = TimelineMath::ordered(found);
    return true;
}

// When the time lies between two timestamps, the row search reports a row next to it rather
// than a run at it: the row after the time when it walked forward, the row before when it
// walked back. A step must take that row itself as the next (or previous) timestamp, or it
// would skip it.
bool startsAfter(const AnimatedRowSet* model, const QString& column, int row, double t)
{
    // A row whose value cannot be read counts as not lying after t.
    double value = 0;
    return model->valueAtColumn(row, column, value) && value > t;
}

bool endsBefore(const AnimatedRowSet* model, const QString& column, int row, double t)
{
    double value = 0;
    return model->valueAtColumn(row, column, value) && value < t;
}

// A tick definition is usable only when it is flagged valid and parsed into at least one token.
bool tickDefinitionUsable(const AnimatedRowSet* model)
{
    return model->tickDefinitionValid && !model->postfixTickDefinition().tokens().isEmpty();
}

// Whether a model steps by its ticks at this run is decided by TimelineMath::followsTicks from
// that usability, the model's stepRow and the run's bounds.
bool followsTicksAt(const AnimatedRowSet* model, const RowRun& run)
{
    return TimelineMath::followsTicks(tickDefinitionUsable(model), model->stepRow, run.firstRow,
        run.lastRow);
}

}

void Lumivane::allRowSets(QVector<AnimatedRowSet*>& models)
{
    // The list is replaced, not appended to; models come in registration-chain order.
    models.clear();
    for (AnimatedRowSet* model = AnimatedRowSet::firstRegistered(); model; model = model->nextRegistered())
        models.append(model);
}

QString Lumivane::timestampColumnName() const
{
    return timestampColumnComboBox->currentText();
}

void Lumivane::recomputeTimelineRange()
{
    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    // The sentinels start crossed, as the step searches below show (SearchMinimumStart is beaten
    // by any smaller value, SearchMaximumStart by any larger one). When no model's column range
    // widens them, the check below leaves the slider unchanged.
    double minimum = TimelineMath::SearchMinimumStart;
    double maximum = TimelineMath::SearchMaximumStart;
    for (AnimatedRowSet* model : qAsConst(models)) {
        double first = 0;
        double last = 0;
        if (!getColumnRangeByName(model->model(), timestampColumnName(), first, last))
            continue;
        if (first < minimum)
            minimum = first;
        if (last > maximum)
            maximum = last;
    }
    if (maximum < minimum)
        return;

    // The time is read before the scale changes and clamped afterwards, so playback keeps its
    // place when the range grows or shrinks.
    const double time = timelineSlider->value();
    // The whole span in a hundred steps when dragged, one step per page; ticks automatic.
    timelineSlider->setScale(minimum, maximum);
    timelineSlider->setTotalSteps(100);
    timelineSlider->setSingleSteps(1);
    timelineSlider->setPageSteps(1);
    timelineSlider->setValue(TimelineMath::clampToRange(time, minimum, maximum));
}

void Lumivane::updateSliderTextLabel()
{
    sliderTextLabel->setText(TimelineMath::timeLabel(timelineSlider->value()), QwtText::AutoText);
}

void Lumivane::syncModelsToSlider()
{
    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    const double time = timelineSlider->value();
    // Only models with rows at the slider time get a new range; the others keep their current one.
    for (AnimatedRowSet* model : qAsConst(models)) {
        RowRun run;
        if (rowsAt(model, timestampColumnName(), time, run))
            model->setAnimationRange(run.firstRow, run.lastRow, run.firstTimestamp,
                run.lastTimestamp);
    }
}

void Lumivane::on_playAnimationToolButton_released()
{
    if (m_animationTimer.isActive()) {
        playAnimationToolButton->setIcon(profileIcon(PlayIcon));
        m_animationTimer.stop();
        return;
    }
    // The range is recomputed before starting so that windows opened while stopped take part. The
    // frame clock is reset after the start, so the first frame measures from now.
    playAnimationToolButton->setIcon(profileIcon(PausedIcon));
    m_animationTimer.setInterval(TimelineMath::frameIntervalMs(playbackFPSSpinBox->value()));
    m_animationTimer.setSingleShot(false);
    recomputeTimelineRange();
    m_animationTimer.start();
    m_lastFrameTime = Clock::instance().nowMs();
}

void Lumivane::animationTimerUpdate()
{
    const qint64 now = Clock::instance().nowMs();
    const qint64 elapsed = TimelineMath::elapsedMs(m_lastFrameTime, now);
    m_lastFrameTime = now;

    // The old time is kept so that each model is handed the rows between the old and the new time,
    // combined by frameRows, rather than only those at the new time.
    const double oldTime = timelineSlider->value();
    const TimelineMath::FrameAdvance frame = TimelineMath::advanceFrame(oldTime,
        timelineSlider->minimum(), timelineSlider->maximum(), elapsed,
        timestampIntervalSpinBox->value(), playbackFPSSpinBox->value(),
        loopAnimationToolButton->isChecked());
    timelineSlider->setValue(frame.time);
    if (frame.stopped) {
        m_animationTimer.stop();
        playAnimationToolButton->setIcon(profileIcon(PlayIcon));
    }
    updateSliderTextLabel();

    // The time the slider actually holds is read back instead of frame.time, so the models match
    // what the slider shows.
    const double newTime = timelineSlider->value();
    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    const QString column = timestampColumnName();
    for (AnimatedRowSet* model : qAsConst(models)) {
        RowRun atOld;
        RowRun atNew;
        if (!rowsAt(model, column, oldTime, atOld) || !rowsAt(model, column, newTime, atNew))
            continue;
        const RowRun rows = TimelineMath::frameRows(atOld, atNew);
        model->setAnimationRange(rows.firstRow, rows.lastRow, rows.firstTimestamp,
            rows.lastTimestamp);
    }
}

void Lumivane::on_stopAnimationToolButton_released()
{
    m_animationTimer.stop();
    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    for (AnimatedRowSet* model : qAsConst(models))
        model->stopAnimation();
    // Setting the slider value moves no models (valueChanged does nothing); each model has already
    // been stopped above.
    timelineSlider->setValue(timelineSlider->minimum());
    playAnimationToolButton->setIcon(profileIcon(PlayIcon));
    updateSliderTextLabel();
}

void Lumivane::on_stepForwardsToolButton_released()
{
    playAnimationToolButton->setIcon(profileIcon(PlayIcon));
    m_animationTimer.stop();

    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    // Two passes. The first picks the new time from every model's next row; the second advances
    // only the models whose next step ends by then.
    const double t = timelineSlider->value();

    // The earliest end of any model's next tick (or next timestamp) becomes the new time.
    double best = TimelineMath::SearchMinimumStart;
    for (AnimatedRowSet* model : qAsConst(models)) {
        const QString column = timestampColumnName();
        RowRun run;
        if (!rowsAt(model, column, t, run))
            continue;
        // By default the next row is the one after the run; a tick-following model takes the end
        // row of its next tick; and when t lies before the reported run, that run's own row is
        // next.
        int candidate = run.lastRow + 1;
        if (followsTicksAt(model, run))
            candidate = model->nextTickRow(model->stepRow + 1, true);
        else if (startsAfter(model, column, run.lastRow, t))
            candidate = run.lastRow;
        double value = 0;
        if (model->valueAtColumn(candidate, column, value) && value < best)
            best = value;
    }
    // With no candidate anywhere the slider stays put. Example: candidates at 7 and 6 move it to
    // 6, and the model whose next row is at 7 waits in the second pass.
    if (best != TimelineMath::SearchMinimumStart)
        timelineSlider->setValue(best);
    updateSliderTextLabel();

    const double t2 = timelineSlider->value();
    for (AnimatedRowSet* model : qAsConst(models)) {
        const QString column = timestampColumnName();
        RowRun run;
        if (!rowsAt(model, column, t2, run))
            continue;
        const bool ticks = followsTicksAt(model, run);
        int first = run.firstRow;
        int last = run.lastRow;
        // A tick-following model is handed its whole next tick, from the row after stepRow to that
        // tick's end.
        if (ticks) {
            first = model->stepRow + 1;
            last = model->nextTickRow(model->stepRow + 1, true);
        }
        double value = 0;
        // A model whose next tick ends after t2 waits for a later step.
        if (!model->valueAtColumn(last, column, value) || value > t2)
            continue;
        if (ticks) {
            // stepRow and previousStepRow change only for models that actually step, keeping the
            // tick position in step with what is shown.
            model->previousStepRow = model->stepRow;
            model->stepRow = last;
        }
        model->setAnimationRange(first, last, run.firstTimestamp, run.lastTimestamp);
    }
}

// Mirrors the forward step. A model that follows its ticks goes back to the tick that ends
// just before the first row of its current one; it is handed that tick's rows first to last,
// and its stepRow becomes the tick's last row, as after a forward step.
void Lumivane::on_stepBackwardsToolButton_released()
{
    playAnimationToolButton->setIcon(profileIcon(PlayIcon));
    m_animationTimer.stop();

    QVector<AnimatedRowSet*> models;
    allRowSets(models);
    const double t = timelineSlider->value();

    // Recorded in the first pass, from the stepRow as it was before time moved, so the second pass
    // can hand over that tick; -1 means no row.
    struct EarlierTick
    {
        bool follows = false;
        int firstRow = -1;
        int lastRow = -1;
    };
    QVector<EarlierTick> earlier(models.size());

    // The largest candidate timestamp wins, the mirror of the forward step's smallest.
    double best = TimelineMath::SearchMaximumStart;
    for (int i = 0; i < models.size(); ++i) {
        AnimatedRowSet* model = models.at(i);
        const QString column = timestampColumnName();
        RowRun run;
        if (!rowsAt(model, column, t, run))
            continue;
        // When the run's first row lies before t, the search walked back and reported that row, so
        // it is itself the previous timestamp; otherwise the row before the run is.
        int candidate = endsBefore(model, column, run.firstRow, t) ? run.firstRow
                                                                    : run.firstRow - 1;
        if (followsTicksAt(model, run)) {
            EarlierTick& tick = earlier[i];
            tick.follows = true;
            // nextTickRow searching backwards from stepRow gives the current tick's first row, and
            // the row before it ends the earlier tick. If the current tick starts at row 0,
            // lastRow is -1 and firstRow stays -1.
            const int currentStart = model->nextTickRow(model->stepRow, false);
            tick.lastRow = currentStart - 1;
            tick.firstRow = tick.lastRow >= 0 ? model->nextTickRow(tick.lastRow, false) : -1;
            candidate = tick.lastRow;
        }
        double value = 0;
        if (model->valueAtColumn(candidate, column, value) && value > best)
            best = value;
    }
    if (best != TimelineMath::SearchMaximumStart)
        timelineSlider->setValue(best);
    updateSliderTextLabel();

    const double t2 = timelineSlider->value();
    for (int i = 0; i < models.size(); ++i) {
        AnimatedRowSet* model = models.at(i);
        const QString column = timestampColumnName();
        RowRun run;
        if (!rowsAt(model, column, t2, run))
            continue;
        const EarlierTick& tick = earlier.at(i);
        double value = 0;
        if (tick.follows) {
            // Only a model whose earlier tick ends at the new time goes back to it.
            if (tick.firstRow < 0 || tick.firstRow > tick.lastRow
                || !model->valueAtColumn(tick.lastRow, column, value) || value < t2)
                continue;
            model->previousStepRow = model->stepRow;
            model->stepRow = tick.lastRow;
            model->setAnimationRange(tick.firstRow, tick.lastRow, run.firstTimestamp,
                run.lastTimestamp);
            continue;
        }
        // A model that follows its ticks only at the new time had no earlier tick recorded and is
        // left unchanged.
        if (followsTicksAt(model, run))
            continue;
        // A plain model goes back only if its run at the new time ends at or before it.
        if (!model->valueAtColumn(run.lastRow, column, value) || value > t2)
            continue;
        model->setAnimationRange(run.firstRow, run.lastRow, run.firstTimestamp, run.lastTimestamp);
    }
}

// Dragging updates the label and the models continuously, because programmatic value changes do
// neither.
void Lumivane::on_timelineSlider_sliderMoved(double)
{
    updateSliderTextLabel();
    syncModelsToSlider();
}

// Whoever sets the time from code moves the models itself.
void Lumivane::on_timelineSlider_valueChanged(double) { }

// Changing the column resets everything: the range is taken from the new column, the stop puts the
// slider at its minimum, and the models are then placed at that minimum.
void Lumivane::on_timestampColumnComboBox_currentIndexChanged(int)
{
    recomputeTimelineRange();
    on_stopAnimationToolButton_released();
    updateSliderTextLabel();
    syncModelsToSlider();
    setModified(true);
}

void Lumivane::on_playbackFPSSpinBox_valueChanged(double fps)
{
    // While playing, the timer restarts with the new interval and a fresh frame clock so the next
    // frame does not count the pause. When stopped, the interval is set at the next play.
    if (m_animationTimer.isActive()) {
        m_animationTimer.stop();
        m_animationTimer.setInterval(TimelineMath::frameIntervalMs(fps));
        recomputeTimelineRange();
        m_animationTimer.start();
        m_lastFrameTime = Clock::instance().nowMs();
    }
    setModified(true);
}

// The interval is read afresh on every frame.
void Lumivane::on_timestampIntervalSpinBox_valueChanged(double)
{
    setModified(true);
}

void Lumivane::on_visualizationWindow_destroyed(QObject*)
{
    // When stopped, the range is recomputed at the next play instead.
    if (m_animationTimer.isActive())
        recomputeTimelineRange();
}

// The loop button is read when a frame reaches the end of the range.
void Lumivane::on_loopAnimationToolButton_released() { }
