/*
 * Tests the pure helpers in TimelineMath that drive playback: the timer interval from a frame
 * rate, the clock time elapsed since the last frame, advancing the playback time within a range
 * with optional looping, clamping, merging the row runs at the old and new time into the rows one
 * frame covers, and whether stepping follows ticks. It also checks time labels and that
 * ScaleDrawNoScientific prints large axis values without exponent form.
 */
#include "support/TestSupport.h"

#include "core/ScaleDrawNoScientific.h"
#include "core/TimelineMath.h"

using namespace TimelineMath;

// Needed so RowRun can serve as a QTest data column.
Q_DECLARE_METATYPE(TimelineMath::RowRun)

class TestTimelineMath : public QObject
{
    Q_OBJECT
private slots:
    void frameInterval_data();
    void frameInterval();
    void elapsed_data();
    void elapsed();
    void advance_data();
    void advance();
    void clamp_data();
    void clamp();
    void rowsOfFrame_data();
    void rowsOfFrame();
    void ticksFollowed_data();
    void ticksFollowed();
    void labels();
};

void TestTimelineMath::frameInterval_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("ms");
    // 1000 / fps, truncated: 1000 / 30 = 33.3 gives 33, and 1000 / 7 = 142.86 gives 142.
    QTest::newRow("30 fps") << 30.0 << 33;
    QTest::newRow("60 fps") << 60.0 << 16;
    QTest::newRow("0.1 fps") << 0.1 << 10000;
    QTest::newRow("1 fps") << 1.0 << 1000;
    QTest::newRow("7 fps truncates") << 7.0 << 142;
}

void TestTimelineMath::frameInterval()
{
    QFETCH(double, fps);
    QFETCH(int, ms);
    QCOMPARE(frameIntervalMs(fps), ms);
}

void TestTimelineMath::elapsed_data()
{
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("normal") << qint64(1000) << qint64(1033) << qint64(33);
    // A previous time of -1 means no frame yet and gives 0; a clock that went backwards also gives
    // 0, never a negative value.
    QTest::newRow("no previous frame") << qint64(-1) << qint64(5000) << qint64(0);
    QTest::newRow("same instant") << qint64(200) << qint64(200) << qint64(0);
    QTest::newRow("clock behind") << qint64(900) << qint64(100) << qint64(0);
    QTest::newRow("over a day") << qint64(0) << qint64(90000000) << qint64(90000000);
}

void TestTimelineMath::elapsed()
{
    QFETCH(qint64, last);
    QFETCH(qint64, now);
    QFETCH(qint64, expected);
    QCOMPARE(elapsedMs(last, now), expected);
}

void TestTimelineMath::advance_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("fps");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("wrapped");

    // The step is elapsed * interval / fps: here 33 * 30 / 30 = 33, and in the next row 100 + 33 *
    // 60 / 30 = 166.
    QTest::newRow("interval = fps: one unit per ms")
        << 0.0 << 0.0 << 10000.0 << qint64(33) << 30.0 << 30.0 << false << 33.0 << false << false;
    QTest::newRow("interval twice fps: twice as fast")
        << 100.0 << 0.0 << 10000.0 << qint64(33) << 60.0 << 30.0 << false << 166.0 << false << false;
    // The interval / fps factor is taken in float precision, so the expected value is float(1000)
    // * float(10 / 3) rather than the exact 3333.33.
    QTest::newRow("single precision factor")
        << 0.0 << 0.0 << 1e6 << qint64(1000) << 10.0 << 3.0 << false
        << double(float(1000) * float(10.0 / 3.0)) << false << false;
    QTest::newRow("no time elapsed")
        << 50.0 << 0.0 << 100.0 << qint64(0) << 30.0 << 30.0 << false << 50.0 << false << false;
    QTest::newRow("lands exactly on the end")
        << 90.0 << 0.0 << 100.0 << qint64(10) << 30.0 << 30.0 << false << 100.0 << false << false;
    // 90 + 40 = 130 passes the end of 100, so without looping the time clamps to 100 and playback
    // stops.
    QTest::newRow("past the end without loop stops at the end")
        << 90.0 << 0.0 << 100.0 << qint64(40) << 30.0 << 30.0 << false << 100.0 << true << false;
    QTest::newRow("at the end without loop stops again")
        << 100.0 << 0.0 << 100.0 << qint64(33) << 30.0 << 30.0 << false << 100.0 << true << false;
    // Looping carries the overshoot over: 90 + 40 = 130 is 30 past 100, giving 0 + 30 = 30.
    // Likewise 190 + 25 = 215 is 15 past 200, giving 100 + 15 = 115.
    QTest::newRow("loop continues by the overshoot")
        << 90.0 << 0.0 << 100.0 << qint64(40) << 30.0 << 30.0 << true << 30.0 << false << true;
    QTest::newRow("loop over a shifted range")
        << 190.0 << 100.0 << 200.0 << qint64(25) << 30.0 << 30.0 << true << 115.0 << false << true;
    // An overshoot at least as large as the range (100 here, 4910 in the next row) restarts at the
    // minimum instead of being taken modulo the range.
    QTest::newRow("overshoot equal to the range restarts at the minimum")
        << 90.0 << 0.0 << 100.0 << qint64(110) << 30.0 << 30.0 << true << 0.0 << false << true;
    QTest::newRow("overshoot beyond the range restarts at the minimum")
        << 90.0 << 0.0 << 100.0 << qint64(5000) << 30.0 << 30.0 << true << 0.0 << false << true;
    // -50 + 60 = 10 is 20 past -10, giving -100 + 20 = -80.
    QTest::newRow("negative timestamps")
        << -50.0 << -100.0 << -10.0 << qint64(60) << 30.0 << 30.0 << true << -80.0 << false << true;
    // With a zero-width range any step overshoots by at least the range, so the time stays at 5
    // and still counts as wrapped.
    QTest::newRow("empty range with loop")
        << 5.0 << 5.0 << 5.0 << qint64(1) << 30.0 << 30.0 << true << 5.0 << false << true;
}

void TestTimelineMath::advance()
{
    QFETCH(double, time);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(qint64, elapsed);
    QFETCH(double, interval);
    QFETCH(double, fps);
    QFETCH(bool, loop);
    QFETCH(double, expected);
    QFETCH(bool, stopped);
    QFETCH(bool, wrapped);
    const FrameAdvance a = advanceFrame(time, minimum, maximum, elapsed, interval, fps, loop);
    QCOMPARE(a.time, expected);
    QCOMPARE(a.stopped, stopped);
    QCOMPARE(a.wrapped, wrapped);
    // Whatever the case, the result stays inside the range.
    QVERIFY(a.time >= minimum && a.time <= maximum);
}

void TestTimelineMath::clamp_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("expected");
    QTest::newRow("below") << -3.0 << 0.0;
    QTest::newRow("inside") << 42.5 << 42.5;
    QTest::newRow("above") << 10001.0 << 100.0;
    QTest::newRow("on the bounds") << 100.0 << 100.0;
}

void TestTimelineMath::clamp()
{
    QFETCH(double, time);
    QFETCH(double, expected);
    QCOMPARE(clampToRange(time, 0.0, 100.0), expected);
}

static RowRun run(int first, int last, double t1, double t2)
{
    RowRun r;
    r.firstRow = first;
    r.lastRow = last;
    r.firstTimestamp = t1;
    r.lastTimestamp = t2;
    return r;
}

void TestTimelineMath::rowsOfFrame_data()
{
    QTest::addColumn<RowRun>("atOld");
    QTest::addColumn<RowRun>("atNew");
    QTest::addColumn<RowRun>("expected");
    // The frame covers from the first row at the old time to the last row at the new time; when
    // the new run lies before the old one (a loop wrap) only the new run is used, with its rows
    // put in ascending order.
    QTest::newRow("forward frame spans both runs")
        << run(3, 4, 30, 30) << run(7, 7, 70, 70) << run(3, 7, 30, 70);
    QTest::newRow("same run") << run(5, 6, 50, 50) << run(5, 6, 50, 50) << run(5, 6, 50, 50);
    QTest::newRow("loop wrap gives the run at the new time")
        << run(95, 99, 950, 950) << run(2, 3, 20, 20) << run(2, 3, 20, 20);
    QTest::newRow("reversed run is put in order")
        << run(40, 45, 400, 400) << run(2, 1, 5, 5) << run(1, 2, 5, 5);
}

void TestTimelineMath::rowsOfFrame()
{
    QFETCH(RowRun, atOld);
    QFETCH(RowRun, atNew);
    QFETCH(RowRun, expected);
    const RowRun r = frameRows(atOld, atNew);
    QCOMPARE(r.firstRow, expected.firstRow);
    QCOMPARE(r.lastRow, expected.lastRow);
    QCOMPARE(r.firstTimestamp, expected.firstTimestamp);
    QCOMPARE(r.lastTimestamp, expected.lastTimestamp);
}

void TestTimelineMath::ticksFollowed_data()
{
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("stepRow");
    QTest::addColumn<bool>("expected");
    // The run at the current time is rows 10..12.
    QTest::newRow("inside") << true << 11 << true;
    QTest::newRow("one before") << true << 9 << true;
    QTest::newRow("one after") << true << 13 << true;
    QTest::newRow("two before") << true << 8 << false;
    QTest::newRow("two after") << true << 14 << false;
    QTest::newRow("no usable definition") << false << 11 << false;
}

void TestTimelineMath::ticksFollowed()
{
    QFETCH(bool, usable);
    QFETCH(int, stepRow);
    QFETCH(bool, expected);
    // Ticks are followed only with a usable definition and a step row at most one row outside the
    // run 10..12.
    QCOMPARE(followsTicks(usable, stepRow, 10, 12), expected);
}

void TestTimelineMath::labels()
{
    // Fixed notation with six decimals for every value, including large and negative ones.
    QCOMPARE(timeLabel(0), QString("0.000000"));
    QCOMPARE(timeLabel(-12.5), QString("-12.500000"));
    QCOMPARE(timeLabel(1234567890.125), QString("1234567890.125000"));

    ScaleDrawNoScientific draw;
    const QString big = draw.label(1234567890.0).text();
    QVERIFY2(!big.contains('e', Qt::CaseInsensitive), qPrintable(big));
    // Parsed back with the system locale, so the label has to be written in a form that locale
    // reads.
    QCOMPARE(QLocale::system().toDouble(big), 1234567890.0);
    // More than ten significant digits are rounded away rather than shown in exponent form.
    QCOMPARE(QLocale::system().toDouble(draw.label(1234567890.4).text()), 1234567890.0);
}

LV_TEST_MAIN(TestTimelineMath)
#include "test_core_timelinemath.moc"
