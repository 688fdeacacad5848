/*
 * Tests the window's timeline: the slider range taken from the models' timestamp columns, and
 * clock-driven playback with loop, pause and stop. It also covers dragging, changing the timestamp
 * column or frame rate, and stepping by timestamps or by ticks. init installs a ManualClock before
 * building the window, and frame() advances that clock and then calls animationTimerUpdate
 * directly, so elapsed time is exact. RecordingModel logs every range the window hands a model, so
 * row walks can be compared. writeTables builds and loads the test databases. Models made by
 * addModel are reached by the window without being passed to it, and they are deleted in cleanup
 * before the window.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/Clock.h"

#include <QSqlDatabase>

#include <memory>

namespace {

// One setAnimationRange call: the row span and the timestamps at its two ends.
struct RangeCall
{
    int firstRow;
    int lastRow;
    double firstTimestamp;
    double lastTimestamp;
};

// A registered model that records what the timeline hands it.
class RecordingModel : public AnimatedModel
{
public:
    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override
    {
        // Records before forwarding, and forwards so that the base model's animating and stepRow
        // state still change as they would without the recorder.
        calls.append({ firstRow, lastRow, firstTimestamp, lastTimestamp });
        // Counts spans handed over backwards; the loop and step tests require this to stay zero.
        if (firstRow > lastRow)
            ++reversed;
        AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    }
    void stopAnimation() override
    {
        ++stops;
        AnimatedModel::stopAnimation();
    }
    // The -9 sentinel makes COMPARE_RANGE fail with readable values when a model has had no calls,
    // instead of reading an empty vector.
    RangeCall last() const { return calls.isEmpty() ? RangeCall { -9, -9, 0, 0 } : calls.last(); }

    QVector<RangeCall> calls;
    int reversed = 0;
    int stops = 0;
};

QImage iconImage(const QIcon& icon)
{
    // Icons are compared by their rendered 16x16 pixels, so two icons loaded from files of
    // different colours compare unequal.
    return icon.pixmap(16, 16).toImage();
}

}

// Wrapped in do/while(0) so it acts as one statement; on a mismatch QCOMPARE returns from the
// calling test function.
#define COMPARE_RANGE(model, expectedFirst, expectedLast)                                      \
    do {                                                                                      \
        QCOMPARE((model).last().firstRow, expectedFirst);                                     \
        QCOMPARE((model).last().lastRow, expectedLast);                                       \
    } while (0)

class TestTimeline : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rangeOverModels();
    void playAdvancesByClock_data();
    void playAdvancesByClock();
    void playWithTwoModels();
    void stopsAtTheEnd();
    void loopWrapsWithOrderedRows();
    void stopShowsAllRows();
    void dragMovesModels();
    void columnChangeStopsPlayback();
    void frameRateChangeWhilePlaying();
    void stepForwardByTimestamps();
    void stepBackwardByTimestamps();
    void stepsAtTheEnds();
    void stepsByTicks();
    void noModels();

private:
    // A database file with one table per list: column TimestampNumeric REAL and a tick count.
    QString writeTables(const QString& name, const QList<QList<double>>& tables);
    RecordingModel* addModel(const QString& database, const QString& table,
        const QString& tickDefinition = QString());
    // Moves the manual clock first so the timer update measures exactly ms of elapsed time.
    void frame(qint64 ms)
    {
        m_clock.advance(ms);
        m_window->animationTimerUpdate();
    }
    double time() const { return m_window->timelineSlider->value(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Lumivane> m_window;
    ManualClock m_clock;
    QList<RecordingModel*> m_models;
};

void TestTimeline::init()
{
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    // Installed before the window is built, and removed only after the window is destroyed in
    // cleanup.
    Clock::setInstance(&m_clock);
    m_window.reset(new Lumivane);
    g_mainWindow = m_window.get();
    WindowHost::setInstance(m_window.get());
}

void TestTimeline::cleanup()
{
    // Models are deleted before the window and the global pointers are cleared.
    qDeleteAll(m_models);
    m_models.clear();
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    if (m_window) {
        // Iterates a copy, because unloading a database may change the list the window returns.
        for (const QString& db : QStringList(m_window->databases()))
            m_window->unloadDatabase(db);
    }
    m_window.reset();
    Clock::setInstance(nullptr);
    // Any test that makes the window ask anything fails here, since no answers were scripted.
    QCOMPARE(m_prompts->asked.size(), 0);
    m_prompts.reset();
    m_dir.reset();
}

QString TestTimeline::writeTables(const QString& name, const QList<QList<double>>& tables)
{
    const QString file = m_dir->path() + "/" + name;
    QStringList statements;
    for (int t = 0; t < tables.size(); ++t) {
        // Each table is named t followed by its index, so the first list becomes t0.
        statements << QString("CREATE TABLE t%1 (TimestampNumeric REAL, AutoTickCount INTEGER)")
                          .arg(t);
        const QList<double>& values = tables.at(t);
        for (int row = 0; row < values.size(); ++row) {
            // Two rows per tick count.
            statements << QString("INSERT INTO t%1 VALUES (%2, %3)")
                              .arg(t)
                              .arg(values.at(row), 0, 'g', 17)
                              .arg(row / 2);
        }
    }
    if (!TestSupport::execOnDatabase(file, statements))
        return QString();
    if (!m_window->loadDatabase(file))
        return QString();
    return file;
}

RecordingModel* TestTimeline::addModel(const QString& database, const QString& table,
    const QString& tickDefinition)
{
    auto* model = new RecordingModel;
    m_models.append(model);
    // A setQuery error is only logged, so the test goes on and fails on its own checks.
    const QString error = model->setQuery("SELECT * FROM " + table, tickDefinition, database);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return model;
}

void TestTimeline::rangeOverModels()
{
    const QString db = writeTables("range.sqlite",
        { { 0, 10, 20, 30, 40, 50 }, { 40, 60, 80, 100 }, { -20, -5, 0 } });
    QVERIFY(!db.isEmpty());
    QCOMPARE(m_window->timestampColumnName(), QString("TimestampNumeric"));
    // Construction's range stays until something recomputes it.
    QCOMPARE(m_window->timelineSlider->minimum(), 0.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 10000.0);

    addModel(db, "t0");
    addModel(db, "t1");
    // 5000 lies outside the range about to be computed, so it is clamped to the new maximum of
    // 100.
    m_window->timelineSlider->setValue(5000);
    m_window->recomputeTimelineRange();
    // The range is the minimum and maximum over all models: t0 spans 0 to 50 and t1 spans 40 to
    // 100.
    QCOMPARE(m_window->timelineSlider->minimum(), 0.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 100.0);
    QCOMPARE(time(), 100.0);

    // Negative timestamps count like any others.
    addModel(db, "t2");
    m_window->recomputeTimelineRange();
    QCOMPARE(m_window->timelineSlider->minimum(), -20.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 100.0);

    // No model answering for a column leaves the range as it was.
    m_window->timestampColumnComboBox->addItem("NoSuchColumn");
    m_window->timestampColumnComboBox->setCurrentText("NoSuchColumn");
    QCOMPARE(m_window->timelineSlider->minimum(), -20.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 100.0);

    // Values between the steps of the range are kept as set.
    m_window->timelineSlider->setValue(12.345);
    QCOMPARE(time(), 12.345);
}

void TestTimeline::playAdvancesByClock_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("timerMs");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<double>("advance");
    // Advance is elapsed times interval divided by fps, and the timer period is 1000/fps
    // truncated; for example 100 ms at interval 30 and 60 fps gives 100*30/60 = 50 and a 16 ms
    // timer.
    QTest::newRow("30 fps, interval 30") << 30.0 << 30.0 << 33 << qint64(250) << 250.0;
    QTest::newRow("30 fps, interval 60") << 30.0 << 60.0 << 33 << qint64(250) << 500.0;
    QTest::newRow("60 fps, interval 30") << 60.0 << 30.0 << 16 << qint64(100) << 50.0;
    QTest::newRow("0.1 fps") << 0.1 << 30.0 << 10000 << qint64(1) << 300.0;
}

void TestTimeline::playAdvancesByClock()
{
    QFETCH(double, fps);
    QFETCH(double, interval);
    QFETCH(int, timerMs);
    QFETCH(qint64, elapsed);
    QFETCH(double, advance);

    m_window->playbackFPSSpinBox->setValue(fps);
    m_window->timestampIntervalSpinBox->setValue(interval);
    m_window->playAnimationToolButton->click();
    QVERIFY(m_window->animationTimer().isActive());
    QCOMPARE(m_window->animationTimer().interval(), timerMs);
    QVERIFY(!m_window->animationTimer().isSingleShot());

    // Only the clock seam counts: however long the test takes, the frame moves by `elapsed`.
    frame(elapsed);
    QCOMPARE(time(), advance);
    // The label shows the time formatted with %f, six decimals.
    QCOMPARE(m_window->sliderTextLabel->text().text(), QString::asprintf("%f", advance));
    // A zero-length frame must not move the time.
    frame(0);
    QCOMPARE(time(), advance);
}

void TestTimeline::playWithTwoModels()
{
    const QString db = writeTables("two.sqlite",
        { { 0, 10, 20, 30, 40, 50 }, { 40, 50, 60, 70, 80, 90, 100 } });
    RecordingModel* a = addModel(db, "t0");
    RecordingModel* b = addModel(db, "t1");

    // Icons of our own, told apart by colour.
    QDir().mkpath("Resources");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QVERIFY(icon.save("Resources/play.png"));
    icon.fill(Qt::red);
    QVERIFY(icon.save("Resources/paused.png"));
    const QImage play = iconImage(QIcon("Resources/play.png"));
    const QImage paused = iconImage(QIcon("Resources/paused.png"));

    // t0 spans 0 to 50 and t1 spans 40 to 100, so the range becomes 0 to 100 when play starts.
    m_window->playAnimationToolButton->click();
    QVERIFY(m_window->animationTimer().isActive());
    QCOMPARE(m_window->timelineSlider->minimum(), 0.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 100.0);
    // While playing, the button shows the paused icon.
    QCOMPARE(iconImage(m_window->playAnimationToolButton->icon()), paused);

    frame(10); // 0 -> 10
    COMPARE_RANGE(*a, 0, 1);
    QCOMPARE(a->last().firstTimestamp, 0.0);
    QCOMPARE(a->last().lastTimestamp, 10.0);
    QVERIFY(b->calls.isEmpty()); // 0 lies before its first timestamp

    frame(25); // 10 -> 35: ends between rows, the walk stops on row 4 (40)
    COMPARE_RANGE(*a, 1, 4);
    QVERIFY(b->calls.isEmpty());

    frame(10); // 35 -> 45
    COMPARE_RANGE(*a, 4, 5);
    QVERIFY(b->calls.isEmpty()); // the old time is still before 40
    frame(5); // 45 -> 50
    // At 50, t0 reaches its last row and t1 gets its first call, on row 1 with timestamp 50.
    COMPARE_RANGE(*a, 5, 5);
    QCOMPARE(b->calls.size(), 1);
    COMPARE_RANGE(*b, 1, 1);

    const int callsOfA = a->calls.size();
    frame(10); // 50 -> 60: past the end of the first model
    frame(10); // 60 -> 70
    // Once the time is past t0's last timestamp, t0 gets no more calls and keeps its last span.
    QCOMPARE(a->calls.size(), callsOfA);
    COMPARE_RANGE(*a, 5, 5);
    COMPARE_RANGE(*b, 2, 3);
    QCOMPARE(b->last().firstTimestamp, 60.0);
    QCOMPARE(b->last().lastTimestamp, 70.0);

    // Pause keeps the rows and the time.
    m_window->playAnimationToolButton->click();
    QVERIFY(!m_window->animationTimer().isActive());
    QCOMPARE(iconImage(m_window->playAnimationToolButton->icon()), play);
    QCOMPARE(time(), 70.0);
    // Pausing only stops the timer; both models still animate on their last rows.
    QVERIFY(a->animating && b->animating);
    QCOMPARE(a->reversed + b->reversed, 0);
}

void TestTimeline::stopsAtTheEnd()
{
    const QString db = writeTables("end.sqlite", { { 0, 25, 50, 75, 100 } });
    RecordingModel* a = addModel(db, "t0");
    m_window->playAnimationToolButton->click();
    const qint64 pausedKey = m_window->playAnimationToolButton->icon().cacheKey();
    m_window->timelineSlider->setValue(90);
    // 90 + 40 = 130 is clamped to the maximum 100, which stops playback and changes the button
    // icon back.
    frame(40);
    QCOMPARE(time(), 100.0);
    QVERIFY(!m_window->animationTimer().isActive());
    QVERIFY(m_window->playAnimationToolButton->icon().cacheKey() != pausedKey);
    COMPARE_RANGE(*a, 4, 4);

    // Play from the end stops again at the next frame.
    m_window->playAnimationToolButton->click();
    QVERIFY(m_window->animationTimer().isActive());
    frame(33);
    QCOMPARE(time(), 100.0);
    QVERIFY(!m_window->animationTimer().isActive());
}

void TestTimeline::loopWrapsWithOrderedRows()
{
    const QString db = writeTables("loop.sqlite",
        { { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }, { 40, 60, 80, 100 } });
    RecordingModel* a = addModel(db, "t0");
    RecordingModel* b = addModel(db, "t1");
    m_window->loopAnimationToolButton->setChecked(true);
    m_window->playAnimationToolButton->click();
    m_window->timelineSlider->setValue(90);

    // Wrap example: 130 exceeds the maximum 100 by 30, which is added to the minimum 0.
    frame(40); // 90 -> 130 wraps to 30
    QCOMPARE(time(), 30.0);
    QVERIFY(m_window->animationTimer().isActive());
    // The frame went backwards: the model shows the run at the new time alone.
    COMPARE_RANGE(*a, 3, 3);
    QVERIFY(b->calls.isEmpty()); // no rows at 30

    // Here 30 + 500 = 530, and an overshoot larger than the whole range lands on the minimum
    // instead of wrapping.
    frame(500); // overshoot larger than the range: back to the minimum
    QCOMPARE(time(), 0.0);
    COMPARE_RANGE(*a, 0, 0);

    m_window->timelineSlider->setValue(95);
    frame(15); // 95 -> 110 wraps to 10
    QCOMPARE(time(), 10.0);
    COMPARE_RANGE(*a, 1, 1);
    QCOMPARE(a->reversed + b->reversed, 0);
}

void TestTimeline::stopShowsAllRows()
{
    const QString db = writeTables("stop.sqlite", { { 5, 10, 20, 30 } });
    RecordingModel* a = addModel(db, "t0");
    // Set by hand to show that stopping leaves stepRow untouched.
    a->stepRow = 2;
    m_window->playAnimationToolButton->click();
    frame(12);
    QVERIFY(a->animating);
    m_window->stopAnimationToolButton->click();
    QVERIFY(!m_window->animationTimer().isActive());
    QVERIFY(!a->animating);
    QCOMPARE(a->stops, 1);
    // Stop puts the time back at the range minimum, 5 here, and ends each model's animation.
    QCOMPARE(time(), 5.0);
    QCOMPARE(m_window->sliderTextLabel->text().text(), QString("5.000000"));
    QCOMPARE(a->stepRow, 2);
}

void TestTimeline::dragMovesModels()
{
    // Three rows share timestamp 10; a drag to 10 is expected to hand over rows 2 to 3.
    const QString db = writeTables("drag.sqlite", { { 0, 10, 10, 10, 20 } });
    RecordingModel* a = addModel(db, "t0");
    m_window->recomputeTimelineRange();
    m_window->timelineSlider->setValue(10);
    QVERIFY(a->calls.isEmpty()); // setting the value alone moves nothing
    emit m_window->timelineSlider->sliderMoved(10);
    COMPARE_RANGE(*a, 2, 3);
    QCOMPARE(a->last().firstTimestamp, 10.0);
    QCOMPARE(m_window->sliderTextLabel->text().text(), QString("10.000000"));
}

void TestTimeline::columnChangeStopsPlayback()
{
    const QString db = m_dir->path() + "/columns.sqlite";
    QVERIFY(TestSupport::execOnDatabase(db,
        { "CREATE TABLE t (TimestampNumeric REAL, Other INTEGER)",
            "INSERT INTO t VALUES (0, 500)", "INSERT INTO t VALUES (10, 600)",
            "INSERT INTO t VALUES (20, 700)" }));
    QVERIFY(m_window->loadDatabase(db));
    RecordingModel* a = addModel(db, "t");
    m_window->playAnimationToolButton->click();
    frame(15);
    // Cleared so the column change can be seen to mark the window modified.
    m_window->setModified(false);

    m_window->timestampColumnComboBox->setCurrentText("Other");
    QVERIFY(!m_window->animationTimer().isActive());
    // The new range comes from the Other column: 500 to 700.
    QCOMPARE(m_window->timelineSlider->minimum(), 500.0);
    QCOMPARE(m_window->timelineSlider->maximum(), 700.0);
    QCOMPARE(time(), 500.0);
    QCOMPARE(m_window->sliderTextLabel->text().text(), QString("500.000000"));
    QVERIFY(m_window->isModified());
    // Stopped, then put at the start of the new range.
    QVERIFY(a->stops >= 1);
    COMPARE_RANGE(*a, 0, 0);
    QCOMPARE(a->last().firstTimestamp, 500.0);
}

void TestTimeline::frameRateChangeWhilePlaying()
{
    m_window->setModified(false);
    // Changing the interval alone marks the window modified.
    m_window->timestampIntervalSpinBox->setValue(45);
    QVERIFY(m_window->isModified());

    m_window->playAnimationToolButton->click();
    frame(100);
    const double before = time();
    // These 400 ms pass while playing but before the rate change, and the restarted timer does not
    // count them.
    m_clock.advance(400); // time passes before the change...
    m_window->playbackFPSSpinBox->setValue(60);
    QVERIFY(m_window->animationTimer().isActive());
    QCOMPARE(m_window->animationTimer().interval(), 16);
    frame(20); // ...but the restart counts from the change
    // After the change, 20 ms at interval 45 and 60 fps advances 20*45/60 = 15, with the ratio
    // computed in float precision.
    QCOMPARE(time(), before + 20 * double(float(45.0 / 60.0)));
}

void TestTimeline::stepForwardByTimestamps()
{
    const QString db = writeTables("step.sqlite", { { 0, 12, 20, 30 }, { 0, 15, 30 } });
    RecordingModel* a = addModel(db, "t0");
    RecordingModel* b = addModel(db, "t1");
    m_window->recomputeTimelineRange();
    // Puts each model on its rows at the current time before stepping begins, so b starts on row
    // 0.
    m_window->syncModelsToSlider();
    COMPARE_RANGE(*b, 0, 0);
    m_window->playAnimationToolButton->click();

    // A step stops playback and moves the time to the nearest later timestamp over all models: 12
    // from t0, ahead of 15 from t1.
    m_window->stepForwardsToolButton->click();
    QVERIFY(!m_window->animationTimer().isActive());
    QCOMPARE(time(), 12.0);
    COMPARE_RANGE(*a, 1, 1);
    COMPARE_RANGE(*b, 0, 0); // its next timestamp, 15, is still ahead

    // At 12 the second model's search stops on its row at 15; the step must not skip it.
    m_window->stepForwardsToolButton->click();
    QCOMPARE(time(), 15.0);
    COMPARE_RANGE(*b, 1, 1);
    m_window->stepForwardsToolButton->click();
    QCOMPARE(time(), 20.0);
    COMPARE_RANGE(*a, 2, 2);
    QCOMPARE(m_window->sliderTextLabel->text().text(), QString("20.000000"));
    QCOMPARE(a->stepRow, 0); // no tick definition: the step rows are left alone
}

void TestTimeline::stepBackwardByTimestamps()
{
    // Starting at 20, each backward step goes to the latest earlier timestamp in any model: 12, 5,
    // 0, then -10.
    const QString db = writeTables("back.sqlite", { { -30, -10, 0, 12, 20 }, { -30, 5, 20 } });
    RecordingModel* a = addModel(db, "t0");
    RecordingModel* b = addModel(db, "t1");
    m_window->recomputeTimelineRange();
    m_window->timelineSlider->setValue(20);

    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 12.0); // the latest of 12 and 5
    COMPARE_RANGE(*a, 3, 3);
    QVERIFY(b->calls.isEmpty()); // at 12 its search stops on a later row

    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 5.0);
    COMPARE_RANGE(*b, 1, 1);
    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 0.0);
    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), -10.0);
    COMPARE_RANGE(*a, 1, 1);
    QCOMPARE(a->reversed + b->reversed, 0);
}

void TestTimeline::stepsAtTheEnds()
{
    const QString db = writeTables("ends.sqlite", { { 0, 10, 20 }, { 5, 20 } });
    addModel(db, "t0");
    addModel(db, "t1");
    m_window->recomputeTimelineRange();
    m_window->timelineSlider->setValue(20);
    // Steps at the maximum or minimum leave the time where it is.
    m_window->stepForwardsToolButton->click();
    QCOMPARE(time(), 20.0);
    m_window->timelineSlider->setValue(0);
    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 0.0);
}

// Ticks of two rows that share a timestamp: rows 2k and 2k+1 carry tick count k and
// timestamp 10k.
void TestTimeline::stepsByTicks()
{
    QList<double> values;
    for (int row = 0; row < 10; ++row)
        values << 10.0 * (row / 2);
    // Ten rows: timestamps 0, 0, 10, 10 and so on up to 40, 40, with tick counts 0 to 4.
    const QString db = writeTables("ticks.sqlite", { values });
    // Passing a tick definition switches stepping from timestamps to ticks.
    RecordingModel* a = addModel(db, "t0", "AutoTickCount,CHANGED");
    QVERIFY(a->tickDefinitionValid);
    m_window->recomputeTimelineRange();

    // The first step from row 0 finishes the tick it started in.
    m_window->stepForwardsToolButton->click();
    QCOMPARE(time(), 0.0);
    COMPARE_RANGE(*a, 1, 1);
    QCOMPARE(a->stepRow, 1);

    struct Expected
    {
        bool forward;
        double time;
        int first;
        int last;
    };
    const Expected steps[] = {
        { true, 10, 2, 3 },
        { true, 20, 4, 5 },
        { true, 30, 6, 7 },
        { false, 20, 4, 5 },
        { false, 10, 2, 3 },
        { true, 20, 4, 5 },
        { false, 10, 2, 3 },
        { false, 0, 0, 1 },
    };
    for (const Expected& step : steps) {
        if (step.forward)
            m_window->stepForwardsToolButton->click();
        else
            m_window->stepBackwardsToolButton->click();
        QCOMPARE(time(), step.time);
        COMPARE_RANGE(*a, step.first, step.last);
        // Each tick step ends with stepRow on the last row of the tick it shows.
        QCOMPARE(a->stepRow, step.last);
    }
    // After the last backward step, previousStepRow is the stepRow from before it: 3, the end of
    // the tick at 10.
    QCOMPARE(a->previousStepRow, 3);

    // Nothing before the first tick.
    const int calls = a->calls.size();
    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 0.0);
    QCOMPARE(a->calls.size(), calls);
    QCOMPARE(a->reversed, 0);
}

void TestTimeline::noModels()
{
    // With no models the default range 0 to 10000 applies, so the clock still moves the time.
    m_window->playAnimationToolButton->click();
    frame(250);
    QCOMPARE(time(), 250.0);
    // Steps find no timestamps, so the time stays at 250, and the first step also stops the timer.
    m_window->stepForwardsToolButton->click();
    QCOMPARE(time(), 250.0);
    m_window->stepBackwardsToolButton->click();
    QCOMPARE(time(), 250.0);
    QVERIFY(!m_window->animationTimer().isActive());
}

LV_TEST_MAIN(TestTimeline)
#include "test_timeline.moc"
