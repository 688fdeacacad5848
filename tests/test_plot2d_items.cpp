// The 2D plot's items drawn into images and read back: curve styles, histogram bars and their
// edges, symbol sizes and legend icons; and the behaviours of the plot library that changed
// under the same names.
#include "support/TestSupport.h"

#include "core/AnimatedModel.h"
#include "views/plot2d/HistogramItem.h"
#include "views/plot2d/Plot2dMath.h"
#include "views/plot2d/QwtModelScaleDraw.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindowWatermark.h"

#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <qwt_graphic.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

namespace {

// Pixels are matched by exact colour, so every red item here is drawn with this value and read
// back against it.
const QColor red(255, 0, 0);

// A plot without axes, title or legend over the scales x 0..1 and y 0..1, rendered into an
// image of the given size.
struct PlotFixture
{
    // The items that tests attach live on their stacks, so auto-delete is switched off below.
    // Otherwise the plot would delete them again when the fixture is destroyed.
    QwtPlot plot;
    PlotFixture()
    {
        // With every axis off, the canvas takes the whole 200 x 200 widget. Plot coordinates 0..1
        // then map onto roughly pixels 0..200.
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            plot.enableAxis(axis, false);
        plot.setAxisScale(QwtPlot::xBottom, 0, 1);
        plot.setAxisScale(QwtPlot::yLeft, 0, 1);
        plot.setCanvasBackground(Qt::white);
        plot.setAutoDelete(false);
        plot.resize(200, 200);
        // Laid out as on screen, so that the canvas has its size.
        plot.show();
        TestSupport::verifyExposed(&plot);
        plot.replot();
    }
    QImage render()
    {
        // The image has the widget's size, so pixel positions in the tests match canvas positions.
        // RGB32 keeps every pixel opaque, so QColor comparisons see only the RGB value.
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The plot's own resolution: the renderer would scale pens and symbols otherwise.
        image.setDotsPerMeterX(qRound(plot.logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(plot.logicalDpiY() / 0.0254));
        QwtPlotRenderer renderer;
        // Only the plot's widget background and the canvas frame are left out. The white canvas
        // background is still drawn, and a frame would add non-white pixels along the edges.
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame);
        renderer.renderTo(&plot, image);
        return image;
    }
};

// Unites a 1 x 1 rectangle for each pixel of exactly this colour inside the area, whose right and
// bottom edges are inclusive. If nothing matches, the result stays a null QRect, which callers
// test with isNull(). For example, red pixels at (10, 5) and (13, 5) give x 10, width 4, height 1.
QRect boundsOf(const QImage& image, const QColor& color, const QRect& area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts the pixels of exactly this colour in the whole image. Antialiased edge pixels of a
// slightly different shade are not counted. The bounds scan lets an image without the colour
// return 0 at once.
int countOf(const QImage& image, const QColor& color)
{
    return boundsOf(image, color, image.rect()).isNull()
        ? 0
        : [&]() {
              int n = 0;
              for (int y = 0; y < image.height(); ++y)
                  for (int x = 0; x < image.width(); ++x)
                      n += QColor(image.pixel(x, y)) == color;
              return n;
          }();
}

// A filled red square with no outline, so every drawn pixel is exactly red and the drawn width
// equals the symbol size. The returned symbol is handed to a curve, which takes ownership of it.
QwtSymbol* squareSymbol(int size = 12)
{
    return new QwtSymbol(QwtSymbol::Rect, QBrush(red), QPen(Qt::NoPen), QSize(size, size));
}

// Maps for direct drawing: x 0..3 onto pixels 0..300, y 0..10 onto pixels 100..0.
void barMaps(QwtScaleMap& xMap, QwtScaleMap& yMap)
{
    // One unit along x is 100 pixels. One unit along y is 10 pixels, flipped so that value 0 lies
    // at pixel 100; value 2, for example, reaches pixel 80.
    xMap.setScaleInterval(0, 3);
    xMap.setPaintInterval(0, 300);
    yMap.setScaleInterval(0, 10);
    yMap.setPaintInterval(100, 0);
}

// Sample i covers the interval i..i+1 and has height values[i]. For example, { 2, 5, 3 } gives
// bars over 0..1, 1..2 and 2..3.
QVector<QwtIntervalSample> bars(const QVector<double>& values)
{
    QVector<QwtIntervalSample> samples;
    for (int i = 0; i < values.size(); ++i)
        samples << QwtIntervalSample(values[i], i, i + 1);
    return samples;
}

}

// Each slot ending in _data feeds rows to the slot of the same name without the suffix.
class TestPlot2dItems : public QObject
{
    Q_OBJECT
private slots:
    void curveStylesDrawWhatTheComboSays_data();
    void curveStylesDrawWhatTheComboSays();
    void histogramBarsEdgesAndGaps();
    void histogramBaselineAndLyingBars();
    void histogramBoundingRect_data();
    void histogramBoundingRect();
    void histogramLegendIconShowsThreeRisingBars();
    void symbolSizesPerPoint();
    void biggerBubbleIsNotDroppedBehindSmallerOne_data();
    void biggerBubbleIsNotDroppedBehindSmallerOne();
    void curveWithoutSizesIsThePlainCurve();
    void shortSizesAreNeverReadPastTheirEnd();
    void symbolLegendIconShowsOnlyTheSymbol_data();
    void symbolLegendIconShowsOnlyTheSymbol();
    void libraryBehaviours();
    void scaleDrawLabelsFromColumnAfterCacheReset();
    void watermarkFillsTheCanvasUnderEverything();
};

void TestPlot2dItems::curveStylesDrawWhatTheComboSays_data()
{
    // comboIndex is the curve-style combo index, turned into a Qwt style by curveStyleForIndex.
    // The two flags say which shape the red pixels must take.
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<bool>("horizontalLine");
    QTest::addColumn<bool>("verticalSticks");
    QTest::newRow("NoCurve draws nothing") << 0 << false << false;
    QTest::newRow("Lines draws a line, not sticks") << 1 << true << false;
    QTest::newRow("Sticks") << 2 << false << true;
}

void TestPlot2dItems::curveStylesDrawWhatTheComboSays()
{
    QFETCH(int, comboIndex);
    QFETCH(bool, horizontalLine);
    QFETCH(bool, verticalSticks);
    PlotFixture f;
    QwtSymbolCurve curve;
    // Both points lie at y 0.6, so a Lines curve is a flat segment from about pixel 40 to pixel
    // 160. No symbol is set, so only the curve style decides what is drawn.
    curve.setSamples(QVector<double> { 0.2, 0.8 }, QVector<double> { 0.6, 0.6 });
    curve.setPen(QPen(red, 1));
    curve.setStyle(QwtPlotCurve::CurveStyle(Plot2dMath::curveStyleForIndex(comboIndex)));
    curve.setOrientation(Plot2dMath::curveOrientationForAlignment(0)); // y=f(x)
    curve.attach(&f.plot);
    const QImage image = f.render();
    const QRect bounds = boundsOf(image, red, image.rect());
    // The NoCurve row must leave no red pixel anywhere in the image.
    if (!horizontalLine && !verticalSticks) {
        QVERIFY(bounds.isNull());
        return;
    }
    QVERIFY(!bounds.isNull());
    // A line between the points is wide and flat; sticks reach down to the baseline.
    QCOMPARE(bounds.height() <= 2, horizontalLine);
    // Sticks run from y 0.6 down to the baseline, over a hundred pixels on the 200-pixel canvas.
    QCOMPARE(bounds.height() > 50, verticalSticks);
    if (verticalSticks) {
        // midX lies between the two sticks. An empty column there shows that the points are not
        // also joined by a line.
        const int midX = bounds.center().x();
        QVERIFY(boundsOf(image, red, QRect(midX, 0, 1, 200)).isNull());
        // x=f(y): the sticks lie.
        curve.setOrientation(Plot2dMath::curveOrientationForAlignment(1));
        const QRect lying = boundsOf(f.render(), red, QRect(0, 0, 200, 200));
        QVERIFY(lying.width() > lying.height());
    }
}

void TestPlot2dItems::histogramBarsEdgesAndGaps()
{
    // The image is larger than the 300 x 100 paint range, so the right and bottom edges of the
    // bars at pixels 300 and 100 still fall inside it.
    QImage image(320, 110, QImage::Format_RGB32);
    image.fill(Qt::white);
    QwtScaleMap xMap, yMap;
    barMaps(xMap, yMap);
    HistogramItem item;
    const QColor blue(0, 0, 200);
    item.setColor(blue);
    item.setSamples(bars({ 2, 5, 3 }));
    {
        QPainter painter(&image);
        // Passing -1 as the last index draws the series through its final sample, so all three
        // bars are painted.
        item.drawSeries(&painter, xMap, yMap, QRectF(image.rect()), 0, -1);
    }
    // Faces of the three bars.
    QCOMPARE(QColor(image.pixel(50, 90)), blue);
    QCOMPARE(QColor(image.pixel(150, 70)), blue);
    QCOMPARE(QColor(image.pixel(250, 85)), blue);
    // The first bar ends one pixel early: its dark right edge and the next bar's light left
    // edge both show, so neighbouring bars stay apart.
    QCOMPARE(QColor(image.pixel(99, 90)), blue.darker(125));
    QCOMPARE(QColor(image.pixel(100, 90)), blue.lighter(125));
    // Light top, dark bottom.
    QCOMPARE(QColor(image.pixel(50, 81)), blue.lighter(125));
    // Row 100 is value 0, where the bottom edge of the bar is drawn.
    QCOMPARE(QColor(image.pixel(50, 100)), blue.darker(125));
    QCOMPARE(QColor(image.pixel(0, 90)), blue.lighter(125));
    // Nothing above a bar.
    QCOMPARE(QColor(image.pixel(50, 77)), QColor(Qt::white));
}

void TestPlot2dItems::histogramBaselineAndLyingBars()
{
    const QColor green(0, 160, 0);
    QwtScaleMap xMap, yMap;
    barMaps(xMap, yMap);
    HistogramItem item;
    item.setColor(green);
    item.setSamples(bars({ 2, 5, 3 }));
    // Baseline 3 maps to pixel 70. Bar 0 (value 2) then fills rows 70..80, bar 1 (value 5) fills
    // rows 50..70, and bar 2 (value 3) has no height.
    item.setBaseline(3);
    {
        QImage image(320, 110, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.drawSeries(&painter, xMap, yMap, QRectF(image.rect()), 0, -1);
        // Painting is ended before pixels are read back from the image.
        painter.end();
        // Below the baseline the first bar grows downwards; the third sits on the baseline and
        // is not drawn.
        QCOMPARE(QColor(image.pixel(50, 75)), green);
        QCOMPARE(QColor(image.pixel(50, 65)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(150, 60)), green);
        QVERIFY(boundsOf(image, green, QRect(215, 0, 80, 110)).isNull());
    }
    // Lying bars: the values along x.
    item.setBaseline(0);
    // With Xfy, drawSeries takes the value map as its x map and the interval map as its y map.
    // Values now grow to the right, at 10 pixels per unit, and intervals run down the image at 100
    // pixels per unit.
    item.setHistogramAttribute(HistogramItem::Xfy, true);
    QCOMPARE(item.orientation(), Qt::Horizontal);
    QwtScaleMap valueMap, intervalMap;
    valueMap.setScaleInterval(0, 10);
    valueMap.setPaintInterval(0, 100);
    intervalMap.setScaleInterval(0, 3);
    intervalMap.setPaintInterval(0, 300);
    QImage image(110, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.drawSeries(&painter, valueMap, intervalMap, QRectF(image.rect()), 0, -1);
    painter.end();
    QCOMPARE(QColor(image.pixel(10, 50)), green);  // bar 0 reaches x = 20
    QCOMPARE(QColor(image.pixel(30, 50)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(45, 150)), green); // bar 1 reaches x = 50
}

void TestPlot2dItems::histogramBoundingRect_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("baseline");
    QTest::addColumn<bool>("lying");
    QTest::addColumn<QRectF>("rect");
    // The expected rect spans the intervals along x and runs from the lower to the higher of the
    // values and the baseline. For example, values 2 and 5 with baseline 9 give y 2 with height 7.
    QTest::newRow("above baseline 0") << QVector<double> { 2, 5 } << 0.0 << false << QRectF(0, 0, 2, 5);
    QTest::newRow("around baseline 3") << QVector<double> { 2, 5 } << 3.0 << false << QRectF(0, 2, 2, 3);
    QTest::newRow("below baseline 9") << QVector<double> { 2, 5 } << 9.0 << false << QRectF(0, 2, 2, 7);
    // Lying bars swap the axes, so the width is the value span 5 and the height is the interval
    // span 2.
    QTest::newRow("lying") << QVector<double> { 2, 5 } << 0.0 << true << QRectF(0, 0, 5, 2);
    // Equal values with baseline 0 are expected to give a rect of height 0 at y 4, not one
    // stretched down to the baseline.
    QTest::newRow("flat data unchanged") << QVector<double> { 4, 4 } << 0.0 << false << QRectF(0, 4, 2, 0);
}

void TestPlot2dItems::histogramBoundingRect()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, baseline);
    QFETCH(bool, lying);
    HistogramItem item;
    item.setSamples(bars(values));
    item.setBaseline(baseline);
    item.setHistogramAttribute(HistogramItem::Xfy, lying);
    QTEST(item.boundingRect(), "rect");
    HistogramItem empty;
    // An item without samples must report an invalid rect.
    QVERIFY(!empty.boundingRect().isValid());
}

void TestPlot2dItems::histogramLegendIconShowsThreeRisingBars()
{
    HistogramItem item;
    const QColor color(200, 0, 0);
    item.setColor(color);
    // legendIcon returns a QwtGraphic, and toImage renders it at that graphic's own size, here 30
    // x 12.
    const QImage icon = item.legendIcon(0, QSizeF(30, 12)).toImage();
    QCOMPARE(icon.size(), QSize(30, 12));
    // Counts the pixels in column x that are mostly opaque and mostly red, which gives the height
    // of the bar under that column.
    const auto heightAt = [&](int x) {
        int h = 0;
        for (int y = 0; y < icon.height(); ++y)
            h += qAlpha(icon.pixel(x, y)) > 128 && QColor(icon.pixel(x, y)).red() > 128;
        return h;
    };
    // Columns 4, 15 and 26 fall in the left, middle and right thirds of the 30-pixel icon. Their
    // heights must rise from 4 or 5 through 8 or 9 to at least 10 of the 12 rows. On failure the
    // height found is printed.
    QVERIFY2(heightAt(4) >= 4 && heightAt(4) <= 5, qPrintable(QString::number(heightAt(4))));
    QVERIFY2(heightAt(15) >= 8 && heightAt(15) <= 9, qPrintable(QString::number(heightAt(15))));
    QVERIFY2(heightAt(26) >= 10, qPrintable(QString::number(heightAt(26))));
}

void TestPlot2dItems::symbolSizesPerPoint()
{
    PlotFixture f;
    QwtSymbolCurve curve;
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(squareSymbol());
    curve.setSamples(QVector<double> { 0.2, 0.5, 0.8 }, QVector<double> { 0.5, 0.5, 0.5 });
    // One size per point: 4.9 is cut to 4 pixels, 10 stays 10 and 0.5 becomes 0, so the third
    // point is not drawn. The points lie at about pixels 40, 100 and 160, and the regions below
    // split the image at 70 and 130.
    curve.setSizes({ 4.9, 10, 0.5 });
    curve.attach(&f.plot);
    const QImage image = f.render();
    QCOMPARE(boundsOf(image, red, QRect(0, 0, 70, 200)).width(), 4);
    QCOMPARE(boundsOf(image, red, QRect(70, 0, 60, 200)).width(), 10);
    QVERIFY(boundsOf(image, red, QRect(130, 0, 70, 200)).isNull());
}

void TestPlot2dItems::biggerBubbleIsNotDroppedBehindSmallerOne_data()
{
    QTest::addColumn<QVector<double>>("sizes");
    QTest::newRow("small first") << QVector<double> { 4, 20 };
    QTest::newRow("big first") << QVector<double> { 20, 4 };
}

void TestPlot2dItems::biggerBubbleIsNotDroppedBehindSmallerOne()
{
    QFETCH(QVector<double>, sizes);
    QwtPlotCurve plain;
    // A default QwtPlotCurve has point filtering on. Both points below share one position, so
    // filtering could keep only one of them. Either order of sizes must still show the 20-pixel
    // square.
    QVERIFY(plain.testPaintAttribute(QwtPlotCurve::FilterPoints)); // on by default now
    PlotFixture f;
    QwtSymbolCurve curve;
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(squareSymbol());
    curve.setSamples(QVector<double> { 0.5, 0.5 }, QVector<double> { 0.5, 0.5 });
    curve.setSizes(sizes);
    curve.attach(&f.plot);
    const QImage image = f.render();
    QCOMPARE(boundsOf(image, red, image.rect()).width(), 20);
}

void TestPlot2dItems::curveWithoutSizesIsThePlainCurve()
{
    const QVector<double> xs { 0.1, 0.4, 0.7, 0.9 };
    const QVector<double> ys { 0.2, 0.8, 0.3, 0.6 };
    // The same data is drawn with a plain QwtPlotCurve and with a QwtSymbolCurve, each in its own
    // fixture. Without setSizes the two images must match pixel for pixel.
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        PlotFixture f;
        QwtPlotCurve* curve = i == 0 ? new QwtPlotCurve : new QwtSymbolCurve;
        curve->setSamples(xs, ys);
        curve->setPen(QPen(Qt::blue, 2));
        curve->setSymbol(squareSymbol(8));
        curve->attach(&f.plot);
        images[i] = f.render();
        // The curve is deleted while its fixture still exists, so it detaches from a live plot.
        delete curve;
    }
    QCOMPARE(images[1], images[0]);
}

void TestPlot2dItems::shortSizesAreNeverReadPastTheirEnd()
{
    PlotFixture f;
    QwtSymbolCurve curve;
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(squareSymbol());
    curve.setSamples(QVector<double> { 0.2, 0.5, 0.8 }, QVector<double> { 0.5, 0.5, 0.5 });
    // Three points but only one size: the first point is drawn 6 pixels wide, and the rest are not
    // drawn at all rather than falling back to the symbol's own size of 12.
    curve.setSizes({ 6 });
    curve.attach(&f.plot);
    const QImage image = f.render();
    QCOMPARE(boundsOf(image, red, QRect(0, 0, 70, 200)).width(), 6);
    QVERIFY(boundsOf(image, red, QRect(70, 0, 130, 200)).isNull());
}

void TestPlot2dItems::symbolLegendIconShowsOnlyTheSymbol_data()
{
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("drawn");
    // A symbol that does not fit the box shrinks to a square whose side is the box's smaller side,
    // for example 12 in 8 x 16 becomes 8 x 8. A symbol that fits keeps its size.
    QTest::newRow("8 x 16 box") << QSize(12, 12) << QSize(8, 16) << QSize(8, 8);
    QTest::newRow("20 x 4 box") << QSize(12, 12) << QSize(20, 4) << QSize(4, 4);
    QTest::newRow("fits") << QSize(6, 6) << QSize(20, 12) << QSize(6, 6);
}

void TestPlot2dItems::symbolLegendIconShowsOnlyTheSymbol()
{
    QFETCH(QSize, symbol);
    QFETCH(QSize, box);
    QFETCH(QSize, drawn);
    QCOMPARE(QwtSymbolCurve::legendSymbolSize(symbol, box), drawn);

    // With sizes in use, the icon shows no line even though the curve has a pen.
    QwtSymbolCurve curve;
    curve.setPen(QPen(Qt::blue, 2));
    curve.setSymbol(squareSymbol(symbol.width()));
    curve.setSamples(QVector<double> { 0, 1 }, QVector<double> { 0, 1 });
    // Before any sizes are set, the icon shows the blue pen as well as the symbol.
    const QImage withLine = curve.legendIcon(0, QSizeF(40, 16)).toImage();
    QVERIFY(countOf(withLine, QColor(Qt::blue)) > 0);
    curve.setSizes({ 3, 4 });
    const QImage symbolOnly = curve.legendIcon(0, QSizeF(40, 16)).toImage();
    QCOMPARE(countOf(symbolOnly, QColor(Qt::blue)), 0);
    QVERIFY(countOf(symbolOnly, red) > 0);
}

void TestPlot2dItems::libraryBehaviours()
{
    // Histograms have an id of their own; 5 is a plain curve now.
    HistogramItem histogram;
    // These rows pin down the type ids that Qwt and the plot items report, so that code telling
    // items apart by rtti() keeps working.
    QCOMPARE(histogram.rtti(), int(QwtPlotItem::Rtti_PlotHistogram));
    QVERIFY(histogram.rtti() != 5);
    QwtSymbolCurve curve;
    QCOMPARE(curve.rtti(), int(QwtPlotItem::Rtti_PlotCurve));
    QCOMPARE(curve.orientation(), Plot2dMath::curveOrientationForAlignment(0));
    QCOMPARE(int(QwtPlotItem::Rtti_PlotCurve), 5);
    // The curve owns the symbol it is given; giving another one frees the first.
    auto* first = squareSymbol();
    // The curve takes ownership, so neither symbol given here is deleted by the test.
    curve.setSymbol(first);
    QCOMPARE(curve.symbol(), first);
    auto* second = new QwtSymbol(QwtSymbol::Ellipse);
    curve.setSymbol(second);
    QCOMPARE(curve.symbol()->style(), QwtSymbol::Ellipse);
    // y=f(x) and x=f(y) are orientations now.
    HistogramItem lying;
    QCOMPARE(lying.orientation(), Qt::Vertical);
    lying.setHistogramAttribute(HistogramItem::Xfy, true);
    QCOMPARE(lying.orientation(), Qt::Horizontal);
    QVERIFY(lying.testHistogramAttribute(HistogramItem::Xfy));
    // The watermark's id.
    QwtWindowWatermark watermark;
    // The watermark sits at z 0 and stays out of the legend and the autoscale. Attaching it
    // therefore never changes the scales.
    QCOMPARE(watermark.rtti(), 1123);
    QCOMPARE(watermark.z(), 0.0);
    QVERIFY(!watermark.testItemAttribute(QwtPlotItem::Legend));
    QVERIFY(!watermark.testItemAttribute(QwtPlotItem::AutoScale));
}

void TestPlot2dItems::scaleDrawLabelsFromColumnAfterCacheReset()
{
    // A named connection, so that it can be removed by name at the end without touching the
    // default connection. The in-memory database holds rows row0 to row9.
    QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, "labels");
    db.setDatabaseName(":memory:");
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec("CREATE TABLE t (Name TEXT)"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(query.exec(QString("INSERT INTO t VALUES ('row%1')").arg(i)));
    {
        QSqlQueryModel model;
        model.setQuery("SELECT Name FROM t", db);

        // The using-declaration makes the protected tickLabel callable. tickLabel goes through the
        // label cache of QwtAbstractScaleDraw, which setModel must clear.
        struct Probe : QwtModelScaleDraw
        {
            using QwtAbstractScaleDraw::tickLabel;
        } draw;
        // A scale of 0..10 over 10 rows: labelRow maps tick 3 to row 3, tick 7 to row 6 (the
        // single-precision case in the math tests), and tick 10 past the last row, which gives an
        // empty label.
        draw.setScaleDiv(QwtScaleDiv(0, 10));
        const QFont font;
        QCOMPARE(draw.tickLabel(font, 3).text(), QString("3"));
        draw.setModel(&model, "Name");
        // The cached "3" is gone: the label is asked again.
        QCOMPARE(draw.tickLabel(font, 3).text(), QString("row3"));
        QCOMPARE(draw.tickLabel(font, 7).text(), QString("row6"));
        QCOMPARE(draw.tickLabel(font, 10).text(), QString());
        // A column name that the query lacks gives this text instead of a row value.
        draw.setModel(&model, "Missing");
        QCOMPARE(draw.tickLabel(font, 3).text(), QString("Can't find column"));
        // A zero-width scale gives empty labels, not a row from NaN.
        draw.setModel(&model, "Name");
        // A scale from 5 to 5 has zero width. labelRow returns -1 for it, so the label is empty.
        draw.setScaleDiv(QwtScaleDiv(5, 5));
        QCOMPARE(draw.label(5).text(), QString());
        {
            // gone is destroyed at the end of this block, while draw still refers to it.
            QSqlQueryModel gone;
            gone.setQuery("SELECT Name FROM t", db);
            draw.setModel(&gone, "Name");
        }
        // The model went away: plain numbers, no dangling pointer.
        QCOMPARE(draw.model(), nullptr);
        QCOMPARE(draw.label(4).text(), QString("4"));
    }
    // The handle is closed and released before removeDatabase, so that no copy of the connection
    // is still in use when it is removed. Both models were already destroyed with their blocks.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("labels");
}

void TestPlot2dItems::watermarkFillsTheCanvasUnderEverything()
{
    PlotFixture f;
    QwtWindowWatermark watermark;
    QImage picture(4, 4, QImage::Format_RGB32);
    // A 4 x 4 green tile used as the brush. Pixel (20, 20) is far from the symbol, so it can only
    // show the watermark.
    picture.fill(QColor(0, 200, 0));
    watermark.brush = QBrush(QPixmap::fromImage(picture));
    watermark.attach(&f.plot);
    QwtSymbolCurve curve;
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(squareSymbol(10));
    curve.setSamples(QVector<double> { 0.5 }, QVector<double> { 0.5 });
    curve.attach(&f.plot);
    const QImage image = f.render();
    QCOMPARE(QColor(image.pixel(20, 20)), QColor(0, 200, 0));
    // The 10-pixel symbol at 0.5, 0.5 covers the centre and is drawn over the watermark.
    QCOMPARE(QColor(image.pixel(100, 100)), red);
}

LV_TEST_MAIN(TestPlot2dItems)
#include "test_plot2d_items.moc"
