// Number crunching of the 2D plot: symbol sizes, histogram bins, scroll-bar ticks, axis label
// rows and the zoom copied into the Min/Max spin boxes.
#include "support/TestSupport.h"

#include "views/plot2d/Plot2dMath.h"

#include <cmath>
#include <limits>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

using namespace Plot2dMath;

namespace {
// Infinity and NaN are used to test that each function rejects or clamps non-finite input.
const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// N is the slider's full range in ticks. The expected scroll-bar values below are written as
// fractions of it.
const int N = ScrollBarTicks;
}

class TestPlot2dMath : public QObject
{
    Q_OBJECT
private slots:
    void symbolSizes_data();
    void symbolSizes();
    void symbolPixelsAreClamped_data();
    void symbolPixelsAreClamped();
    void binsFromCountAndInterval_data();
    void binsFromCountAndInterval();
    void pointsFallIntoBins_data();
    void pointsFallIntoBins();
    void curveAndSymbolStylesFollowTheLibrary_data();
    void curveAndSymbolStylesFollowTheLibrary();
    void scrollBarTicks_data();
    void scrollBarTicks();
    void sliderRangeGivesBackTheVisibleRange_data();
    void sliderRangeGivesBackTheVisibleRange();
    void labelRows_data();
    void labelRows();
    void spinValuesForScales_data();
    void spinValuesForScales();
};

void TestPlot2dMath::symbolSizes_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("size");
    // Radius doubles m (10 gives 20), and Diameter returns it unchanged. Square area and cube
    // volume take the square and cube roots, so 16 gives 4 and 27 gives 3.
    QTest::newRow("radius") << int(Radius) << 10.0 << 20.0;
    QTest::newRow("diameter") << int(Diameter) << 10.0 << 10.0;
    QTest::newRow("square area") << int(SquareArea) << 16.0 << 4.0;
    QTest::newRow("cube volume") << int(CubeVolume) << 27.0 << 3.0;
    // 5.6419 equals sqrt(100 / pi), and 5.7588 equals 2 * cbrt(300 / (4 pi)), both rounded to four
    // places.
    QTest::newRow("circle area 100") << int(CircleArea) << 100.0 << 5.6419;
    QTest::newRow("sphere volume 100") << int(SphereVolume) << 100.0 << 5.7588;
    // Any algorithm number that the function does not know, including -1, returns m unchanged.
    QTest::newRow("unknown algorithm") << 17 << 7.5 << 7.5;
    QTest::newRow("no algorithm") << -1 << 3.0 << 3.0;
}

void TestPlot2dMath::symbolSizes()
{
    QFETCH(int, algorithm);
    QFETCH(double, m);
    QFETCH(double, size);
    // The tolerance of 1e-3 allows for the four-decimal rounding of the expected values.
    QVERIFY2(std::abs(symbolPixelSize(algorithm, m) - size) < 1e-3,
        qPrintable(QString::number(symbolPixelSize(algorithm, m))));
}

void TestPlot2dMath::symbolPixelsAreClamped_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("pixels");
    // symbolPixels truncates toward zero, so 4.9 gives 4 and 0.5 gives 0. Negative and NaN sizes
    // give 0, and infinite or huge sizes are clamped to MaxSymbolPixels.
    QTest::newRow("4.9") << 4.9 << 4;
    QTest::newRow("10") << 10.0 << 10;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("circle area 100") << symbolPixelSize(CircleArea, 100) << 5;
    QTest::newRow("negative") << -3.0 << 0;
    // Whatever symbolPixelSize returns for the square root of -4 must clamp to 0.
    QTest::newRow("root of a negative magnitude") << symbolPixelSize(SquareArea, -4) << 0;
    QTest::newRow("NaN") << notANumber << 0;
    QTest::newRow("infinite") << inf << MaxSymbolPixels;
    QTest::newRow("huge") << 1e300 << MaxSymbolPixels;
    // Truncation still applies just under the cap: MaxSymbolPixels - 0.5 gives one pixel less than
    // the cap.
    QTest::newRow("just below the cap") << MaxSymbolPixels - 0.5 << MaxSymbolPixels - 1;
}

void TestPlot2dMath::symbolPixelsAreClamped()
{
    QFETCH(double, size);
    QFETCH(int, pixels);
    QCOMPARE(symbolPixels(size), pixels);
}

void TestPlot2dMath::binsFromCountAndInterval_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<bool>("byCount");
    QTest::addColumn<double>("setting"); // count or interval
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("width");
    // By count, the width is range / count: 3 / 2 = 1.5, and 8 / 4 = 2. A count of 0 or a range of
    // zero is not usable.
    QTest::newRow("count 2 over 1..4") << 1.0 << 4.0 << true << 2.0 << true << 2 << 1.5;
    QTest::newRow("count 4 over -10..-2") << -10.0 << -2.0 << true << 4.0 << true << 4 << 2.0;
    QTest::newRow("count 0") << 1.0 << 4.0 << true << 0.0 << false << 0 << 0.0;
    QTest::newRow("count over an empty range") << 3.0 << 3.0 << true << 5.0 << false << 0 << 0.0;
    // By interval, the bin count is the whole number of intervals in the range, at least 1, and
    // the width is then range / bins. So 0.7 over 0..2 gives 2 bins of width 1, and 10 over 1..4
    // gives 1 bin of width 3.
    QTest::newRow("interval 1 over 1..4") << 1.0 << 4.0 << false << 1.0 << true << 3 << 1.0;
    QTest::newRow("interval 0.7 over 0..2") << 0.0 << 2.0 << false << 0.7 << true << 2 << 1.0;
    QTest::newRow("interval 0") << 1.0 << 4.0 << false << 0.0 << false << 0 << 0.0;
    QTest::newRow("negative interval") << 1.0 << 4.0 << false << -1.0 << false << 0 << 0.0;
    QTest::newRow("NaN interval") << 1.0 << 4.0 << false << notANumber << false << 0 << 0.0;
    QTest::newRow("infinite interval") << 1.0 << 4.0 << false << inf << false << 0 << 0.0;
    QTest::newRow("interval wider than the range") << 1.0 << 4.0 << false << 10.0 << true << 1 << 3.0;
    // A tiny interval would give about 1e18 bins, or more in the denormal case. The count is
    // capped at MaxHistogramBins and the width is spread over the capped count.
    QTest::newRow("interval far below the range")
        << 0.0 << 1e9 << false << 1e-9 << true << MaxHistogramBins << 1e9 / MaxHistogramBins;
    QTest::newRow("denormal interval")
        << 0.0 << 1.0 << false << 4.9e-324 << true << MaxHistogramBins << 1.0 / MaxHistogramBins;
    QTest::newRow("infinite range") << -inf << 4.0 << false << 1.0 << false << 0 << 0.0;
    // Here max - min is 2e308, which overflows to infinity, so the range is not usable even though
    // both ends are finite.
    QTest::newRow("range overflowing") << -1e308 << 1e308 << true << 2.0 << false << 0 << 0.0;
}

void TestPlot2dMath::binsFromCountAndInterval()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(bool, byCount);
    QFETCH(double, setting);
    QFETCH(bool, usable);
    QFETCH(int, bins);
    QFETCH(double, width);
    // n and w are checked only when the call succeeds, so their values after a failure do not
    // matter.
    int n = 0;
    double w = 0;
    const bool ok = byCount ? binsFromCount(minX, maxX, int(setting), w, n)
                            : binsFromInterval(minX, maxX, setting, w, n);
    QCOMPARE(ok, usable);
    if (!ok)
        return;
    QCOMPARE(n, bins);
    // The relative tolerance keeps the comparison meaningful for the width of 1e9 /
    // MaxHistogramBins as well as for widths of about 1.
    QVERIFY(std::abs(w - width) <= 1e-12 * std::max(1.0, width));
    QVERIFY(n >= 1 && n <= MaxHistogramBins);
}

void TestPlot2dMath::pointsFallIntoBins_data()
{
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<int>("bins");
    QTest::addColumn<QVector<double>>("sums");
    const QVector<double> xs { 1, 2, 3, 4 };
    const QVector<double> ys { 5, 7, 1, 2 };
    // Over 1..4, two bins have width 1.5, so x 1 and 2 add 5 + 7 = 12 and x 3 and 4 add 1 + 2 = 3.
    // With three bins, x 4 equals the upper end and still counts in the last bin.
    QTest::newRow("two bins") << xs << ys << 2 << QVector<double> { 12, 3 };
    QTest::newRow("three bins, largest x in the last") << xs << ys << 3 << QVector<double> { 5, 7, 3 };
    QTest::newRow("one bin") << xs << ys << 1 << QVector<double>(1, 15.0);
    // The NaN and infinite x values are skipped together with their ys of 100. Only 1 lands in the
    // first bin and 2 in the second.
    QTest::newRow("non-finite x left out")
        << QVector<double> { 1, notANumber, 4, inf } << QVector<double> { 1, 100, 2, 100 } << 2
        << QVector<double> { 1, 2 };
    // The third y has no x and is ignored.
    QTest::newRow("more ys than xs") << QVector<double> { 1, 4 } << QVector<double> { 1, 2, 3 }
                                     << 2 << QVector<double> { 1, 2 };
}

void TestPlot2dMath::pointsFallIntoBins()
{
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    QFETCH(int, bins);
    QFETCH(QVector<double>, sums);
    double width = 0;
    int n = 0;
    // Every row is binned over 1..4, whatever its xs.
    QVERIFY(binsFromCount(1, 4, bins, width, n));
    QVector<double> result;
    sumIntoBins(xs, ys, 1, width, n, result);
    QCOMPARE(result, sums);
}

void TestPlot2dMath::curveAndSymbolStylesFollowTheLibrary_data()
{
    // The library numbers NoCurve -1 (it was 0 once): the combo's "Lines" must not draw sticks.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("curveStyle");
    QTest::addColumn<int>("symbolStyle");
    QTest::newRow("NoCurve / No Symbol") << 0 << int(QwtPlotCurve::NoCurve) << int(QwtSymbol::NoSymbol);
    QTest::newRow("Lines / Ellipse") << 1 << int(QwtPlotCurve::Lines) << int(QwtSymbol::Ellipse);
    QTest::newRow("Sticks / Rect") << 2 << int(QwtPlotCurve::Sticks) << int(QwtSymbol::Rect);
    QTest::newRow("Steps / Diamond") << 3 << int(QwtPlotCurve::Steps) << int(QwtSymbol::Diamond);
    QTest::newRow("Dots / Triangle") << 4 << int(QwtPlotCurve::Dots) << int(QwtSymbol::Triangle);
    // Index 15 is checked for its symbol style only. Curve styles are compared for indexes 0 to 4
    // alone.
    QTest::newRow("- / Hexagon") << 15 << 14 << int(QwtSymbol::Hexagon);
}

void TestPlot2dMath::curveAndSymbolStylesFollowTheLibrary()
{
    QFETCH(int, index);
    QFETCH(int, curveStyle);
    QFETCH(int, symbolStyle);
    if (index <= 4)
        QCOMPARE(curveStyleForIndex(index), curveStyle);
    QCOMPARE(lineSymbolStyleForIndex(index), symbolStyle);
}

void TestPlot2dMath::scrollBarTicks_data()
{
    QTest::addColumn<double>("baseMin");
    QTest::addColumn<double>("baseMax");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("singleStep");
    QTest::addColumn<int>("position");
    // The page step is the visible share of N, and the slider's bounds are half a page in from
    // each end. The position is the centre of the view, and the single step is a two-hundredth of
    // the page. Viewing all of the base gives minimum = maximum = N / 2.
    QTest::newRow("whole base") << 0.0 << 1.0 << 0.0 << 1.0 << false << N << N / 2 << N / 2 << N / 200 << N / 2;
    // 25..50 of 0..100 is a quarter page, so the bounds are N / 8 and 7N / 8. The centre 37.5
    // gives 3N / 8; inverted, N - 3N / 8 = 5N / 8.
    QTest::newRow("quarter, horizontal")
        << 0.0 << 100.0 << 25.0 << 50.0 << false << N / 4 << N / 8 << 7 * N / 8 << N / 800 << 3 * N / 8;
    QTest::newRow("quarter, inverted")
        << 0.0 << 100.0 << 25.0 << 50.0 << true << N / 4 << N / 8 << 7 * N / 8 << N / 800 << 5 * N / 8;
    // Positions are taken relative to the base, so a view of 500..750 on 1000-wide timestamps near
    // 1.7e12 gives the same ticks as small numbers would, with centre 625 / 1000 = 5N / 8.
    QTest::newRow("millisecond timestamps")
        << 1.7e12 << 1.7e12 + 1000 << 1.7e12 + 500 << 1.7e12 + 750 << false << N / 4 << N / 8
        << 7 * N / 8 << N / 800 << 5 * N / 8;
    // A page of 1e-4 of the base is only 100 ticks, so a two-hundredth of it would round to 0. The
    // single step is held at 1, and the centre 0.50005 sits at position 500050.
    QTest::newRow("tiny page keeps a single step of 1")
        << 0.0 << 1.0 << 0.5 << 0.5001 << false << 100 << 50 << N - 50 << 1 << 500050;
    // A base of zero span and a NaN range both fall back to the whole-base ticks.
    QTest::newRow("zero span shows the whole bar")
        << 5.0 << 5.0 << 5.0 << 5.0 << false << N << N / 2 << N / 2 << N / 200 << N / 2;
    QTest::newRow("NaN range shows the whole bar")
        << 0.0 << 1.0 << notANumber << notANumber << false << N << N / 2 << N / 2 << N / 200 << N / 2;
}

void TestPlot2dMath::scrollBarTicks()
{
    QFETCH(double, baseMin);
    QFETCH(double, baseMax);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, inverted);
    const ScrollTicks ticks = scrollTicks(baseMin, baseMax, min, max, inverted);
    QTEST(ticks.pageStep, "pageStep");
    QTEST(ticks.minimum, "minimum");
    QTEST(ticks.maximum, "maximum");
    QTEST(ticks.singleStep, "singleStep");
    QTEST(ticks.position, "position");
}

void TestPlot2dMath::sliderRangeGivesBackTheVisibleRange_data()
{
    QTest::addColumn<double>("baseMin");
    QTest::addColumn<double>("baseMax");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("horizontal") << 0.0 << 100.0 << 25.0 << 50.0 << false;
    QTest::newRow("inverted") << 0.0 << 100.0 << 25.0 << 50.0 << true;
    QTest::newRow("negative base") << -40.0 << -10.0 << -30.0 << -20.0 << true;
    QTest::newRow("timestamps") << 1.7e12 << 1.7e12 + 1e6 << 1.7e12 + 1e5 << 1.7e12 + 3e5 << false;
}

void TestPlot2dMath::sliderRangeGivesBackTheVisibleRange()
{
    QFETCH(double, baseMin);
    QFETCH(double, baseMax);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, inverted);
    const ScrollTicks ticks = scrollTicks(baseMin, baseMax, min, max, inverted);
    double outMin = 0, outMax = 0;
    // sliderRange turns the position and page step back into a range. Rounding to ticks allows an
    // error of at most one tick, that is (baseMax - baseMin) / N, at each end.
    QVERIFY(sliderRange(ticks.position, ticks.pageStep, inverted, baseMin, baseMax, outMin, outMax));
    const double tick = (baseMax - baseMin) / N;
    QVERIFY(std::abs(outMin - min) <= tick);
    QVERIFY(std::abs(outMax - max) <= tick);

    double untouched = 42;
    // A base of zero width fails, and the output arguments keep what they held before the call.
    QVERIFY(!sliderRange(ticks.position, ticks.pageStep, inverted, 3, 3, untouched, untouched));
    QCOMPARE(untouched, 42.0);
}

void TestPlot2dMath::labelRows_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    // The row is (value - lower) / (upper - lower) * rows, rounded down: 25 of 0..50 with 100 rows
    // gives 50. Tick 50 gives row 100, past the last row, so -1.
    QTest::newRow("100 rows, tick 25 of 0..50") << 25.0 << 0.0 << 50.0 << 100 << 50;
    QTest::newRow("100 rows, tick 0") << 0.0 << 0.0 << 50.0 << 100 << 0;
    QTest::newRow("100 rows, tick 50 is past the end") << 50.0 << 0.0 << 50.0 << 100 << -1;
    // In single precision 0.7 is just below 0.7, and times 10 it rounds down to 6. The float value
    // of 0.3 lies just above 0.3, so tick 3 stays at row 3.
    QTest::newRow("10 rows, tick 7 (single precision)") << 7.0 << 0.0 << 10.0 << 10 << 6;
    QTest::newRow("10 rows, tick 3") << 3.0 << 0.0 << 10.0 << 10 << 3;
    // Values outside the scale, a zero-width scale, NaN and zero rows all give -1.
    QTest::newRow("below the scale") << -20.0 << 0.0 << 10.0 << 10 << -1;
    QTest::newRow("zero-width scale") << 5.0 << 5.0 << 5.0 << 10 << -1;
    QTest::newRow("NaN value") << notANumber << 0.0 << 10.0 << 10 << -1;
    QTest::newRow("no rows") << 3.0 << 0.0 << 10.0 << 0 << -1;
}

void TestPlot2dMath::labelRows()
{
    QFETCH(double, value);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(int, rows);
    QTEST(labelRow(value, lower, upper, rows), "row");
}

void TestPlot2dMath::spinValuesForScales_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // The spin values are sorted, so an inverted scale gives 0..50. Equal ends are widened by 0.5
    // on each side so that min stays below max.
    QTest::newRow("0..50") << 0.0 << 50.0 << true << 0.0 << 50.0;
    QTest::newRow("inverted scale") << 50.0 << 0.0 << true << 0.0 << 50.0;
    QTest::newRow("equal ends") << 7.0 << 7.0 << true << 6.5 << 7.5;
    // Millisecond timestamps must come back exactly, with no loss from rounding.
    QTest::newRow("millisecond timestamps")
        << 1765000000000.0 << 1765000060000.0 << true << 1765000000000.0 << 1765000060000.0;
    // A NaN or infinite end makes the scale unusable, and min and max are then not checked.
    QTest::newRow("NaN") << notANumber << 1.0 << false << 0.0 << 0.0;
    QTest::newRow("infinite") << 0.0 << inf << false << 0.0 << 0.0;
}

void TestPlot2dMath::spinValuesForScales()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(bool, usable);
    double min = 0, max = 0, step = 0;
    QCOMPARE(spinValuesForScale(lower, upper, min, max, step), usable);
    if (!usable)
        return;
    QVERIFY(min < max);
    QTEST(min, "min");
    QTEST(max, "max");
    // The step is a tenth of the span, within a tolerance relative to the step's size.
    QVERIFY(std::abs(step - (max - min) / 10) < 1e-9 * std::max(1.0, step));
}

LV_TEST_MAIN(TestPlot2dMath)
#include "test_plot2d_math.moc"
