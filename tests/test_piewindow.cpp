/*
 * Tests the pie chart window and its painting widget against a small SQLite log database built
 * fresh for each test. Layout and rendering checks call PieWidget's static layoutFor and paint
 * directly and inspect pixels through colour-tolerant helpers. Window tests instead go through the
 * Lumivane main window to create PieWindow instances, switch their column combo boxes, drive the
 * animation timeline and save or restore their state as XML. init must run before each test
 * because it installs the main window as the global host and loads the database that open()
 * queries. cleanup closes every window and unloads those databases before clearing the globals.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Clock.h"
#include "core/WindowFactories.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/pie/PieSlices.h"
#include "views/pie/PieWidget.h"
#include "builds/newest/PieWindow.h"
#include "views/query/SQLQueryTool.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>
#include <memory>

namespace {

using Slices = QList<PieSlice>;

// Magenta background for render(): any pixel still this colour after painting was never touched by
// the widget, which is how the non-painting sizes are checked.
const QColor Marker(255, 0, 255);

// Compares each of red, green and blue separately against the expected colour and ignores alpha,
// so antialiasing and font hinting that shift a channel by up to the tolerance still match.
bool near(QRgb pixel, const QColor& expected, int tolerance = 24)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance
        && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    // Used only to build readable failure messages.
    return QString("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// A macro rather than a function so a failing QVERIFY2 reports the caller's line; wrapping the
// colour in QColor lets callers pass Qt::white and other global colours.
#define VERIFY_PIXEL(image, point, colour)                                                    \
    QVERIFY2(near((image).pixel(point), (colour)),                                            \
        qPrintable(QString("pixel (%1, %2) is %3, expected %4")                               \
                       .arg((point).x())                                                      \
                       .arg((point).y())                                                      \
                       .arg(describe((image).pixel(point)))                                   \
                       .arg(QColor(colour).name())))

// How much of the colour is mixed into white at this pixel (antialiased lines cover pixels
// partly); -1 when the pixel is no mix of the two.
double coverage(QRgb pixel, const QColor& colour)
{
    // Models the pixel as white blended with the colour, pixel = 255 - a * (255 - colour), and
    // solves for a channel by channel. For colour (0, 0, 255) and pixel (128, 128, 255): red and
    // green both give a = 127 / 255, about 0.5, blue is skipped, and 0.5 is returned.
    const int p[3] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
    const int c[3] = { colour.red(), colour.green(), colour.blue() };
    // Start outside the possible range so the first measured channel sets both bounds.
    double lowest = 2;
    double highest = -1;
    for (int i = 0; i < 3; ++i) {
        // A channel above 200 leaves a denominator of at most 54, too small to give a steady
        // ratio; instead the pixel only has to be no more than 30 darker there, which rejects
        // pixels tinted by a different colour.
        if (c[i] > 200) {
            if (p[i] < c[i] - 30)
                return -1;
            continue;
        }
        const double a = double(255 - p[i]) / (255 - c[i]);
        lowest = qMin(lowest, a);
        highest = qMax(highest, a);
    }
    // The channels must agree within 0.2, otherwise the pixel is a blend of some other colours
    // (two neighbouring slices, or a slice and black text) and counts as no mix.
    return highest - lowest < 0.2 ? (lowest + highest) / 2 : -1;
}

// Whether a pixel tinted at least a third with the colour lies within a pixel of the point.
bool colourAround(const QImage& image, const QPoint& point, const QColor& colour)
{
    // Scans the 3 x 3 block around the point, skipping positions off the image, so a one-pixel
    // rounding difference in where a thin leader line lands does not fail a test.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(point + QPoint(dx, dy))
                && coverage(image.pixel(point + QPoint(dx, dy)), colour) > 0.33)
                return true;
    return false;
}

// Pixels darker than `threshold` in grey; antialiased one-pixel outlines stay around 128.
int darkPixels(const QImage& image, const QRect& area, int threshold = 100)
{
    int count = 0;
    // Clipping lets callers pass rectangles that run past the image, as pieGeometry does with a
    // box as wide as the whole image starting right of the pie.
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                ++count;
    return count;
}

// The chart as the widget paints it, onto a marker background.
QImage render(const QSize& size, const Slices& slices)
{
    // RGB32 has no alpha, so every pixel compares as an opaque colour after painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Marker);
    QPainter painter(&image);
    // The static paint entry point draws the same chart the widget would, without needing a window
    // on screen.
    PieWidget::paint(painter, size, slices, image.rect());
    return image;
}

// The pixel height of a 10-point font depends on the device's resolution, so it is measured on the
// image or widget actually painted; the tests pass it to layoutFor so their expected geometry
// matches what was drawn.
int fontHeightOn(QPaintDevice* device)
{
    QFont font;
    font.setPointSize(10);
    return QFontMetrics(font, device).height();
}

// The point at distance `distance` from the centre, in the direction of the middle of slice
// `index` (angles counter-clockwise from 3 o'clock, y growing downwards).
QPoint pointInSlice(const PieWidget::Layout& layout, const Slices& slices, int index, double distance)
{
    // Only the first visibleCount values make up the total, because slices left out of the legend
    // are not drawn and the drawn ones fill the whole circle.
    double total = 0;
    for (int i = 0; i < layout.visibleCount; ++i)
        total += slices.at(i).value;
    double before = 0;
    for (int i = 0; i < index; ++i)
        before += slices.at(i).value / total;
    // The middle of the slice as a fraction of a turn. For threeSlices and index 1: before is 0.5,
    // plus half of 0.3 gives 0.65, so theta is 1.3 pi, 234 degrees, a point down and to the left
    // of the centre.
    const double theta = 2 * M_PI * (before + slices.at(index).value / total / 2);
    // y is subtracted because angles run counter-clockwise while image rows grow downwards.
    return QPoint(qRound(layout.centre.x() + std::cos(theta) * distance),
        qRound(layout.centre.y() - std::sin(theta) * distance));
}

Slices threeSlices()
{
    // Values summing to 100 give fractions of 0.5, 0.3 and 0.2; the three colours differ strongly
    // in every channel so near() cannot confuse them.
    return Slices { { "half", 50, QColor(220, 0, 0) }, { "thirty", 30, QColor(0, 160, 0) },
        { "twenty", 20, QColor(0, 0, 230) } };
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList describe(const Slices& slices)
{
    QStringList result;
    for (const PieSlice& slice : slices)
        result << slice.label + "=" + QString::number(slice.value);
    return result;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The filter watches only from construction onwards, so tests create the counter right before
    // the step whose repaints they count.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint event go on to the widget; the filter only observes.
        return false;
    }
    int count = 0;
};

// Against the pie table built in init this query yields A=5, B=3 and D=2 with the default column
// choice.
const char* const PieQuery = "SELECT Label, Value, Color, TimestampNumeric FROM pie";

}

// A Qt Test class: every private slot is a test, with init and cleanup run around each one and the
// _data slots supplying rows for the test of the same name.
class TestPieWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutForSizes_data();
    void layoutForSizes();
    void pieGeometry_data();
    void pieGeometry();
    void legendListsOnlyWhatFits();
    void longLegendTextIsCut();
    void smallSliceLabelsAlternate();

    void comboBoxesAfterInitialize_data();
    void comboBoxesAfterInitialize();
    void comboChangesRecompute();
    void unequalListsStayInBounds_data();
    void unequalListsStayInBounds();
    void followsTimeline();
    void followsPlayback();
    void toolBarActions();
    void saveLoadRoundTrip();
    void layoutCreatorRestoresPie();
    void layoutRoundTrip();
    void userWalkthrough();

private:
    // Creates a pie window on m_db for a query, or with neither query nor database when the query
    // is empty.
    PieWindow* open(const QString& query);

    // Owns the temporary working directory; reset last in cleanup, after the database held in it
    // has been unloaded.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Answers the window's prompts from a script; cleanup fails the test if any queued answer was
    // left unused.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Lumivane> m_window;
    QString m_db;
};

void TestPieWindow::init()
{
    // Every test starts in an empty directory so files written by one test are never seen by the
    // next.
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_window.reset(new Lumivane);
    // Code under test reaches the main window through these globals, so they must point at it
    // before any pie window is created.
    g_mainWindow = m_window.get();
    WindowHost::setInstance(m_window.get());
    m_window->resize(1100, 900);
    m_window->show();
    // Several tests grab pixels or count paint events, which needs the main window actually shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_db = m_dir->path() + "/log.sqlite";
    // The logger tables written here supply the rows followsPlayback relies on, with BytesSent of
    // 1000 + 7 i and an address alternating by row.
    QVERIFY(TestSupport::writeLoggerDatabase(m_db, 200));
    // Summed by Label over every row: A = 1 + 4 = 5, B = 3 + 0 = 3, C = -2, D = 2. The tests
    // expect C dropped for being negative and A keeping 'red' from its first row although its
    // later row has no colour.
    QVERIFY(TestSupport::execOnDatabase(m_db,
        QStringList { "CREATE TABLE pie (Label TEXT, Value REAL, Color TEXT, TimestampNumeric REAL)",
            "INSERT INTO pie VALUES ('A', 1, 'red', 0)",
            "INSERT INTO pie VALUES ('B', 3, '#0000ff', 0)",
            "INSERT INTO pie VALUES ('A', 4, NULL, 10)",
            "INSERT INTO pie VALUES ('C', -2, 'green', 10)",
            "INSERT INTO pie VALUES ('D', 2, 'nonsense', 20)",
            "INSERT INTO pie VALUES ('B', 0, NULL, 20)" }));
    QVERIFY(m_window->loadDatabase(m_db));
}

void TestPieWindow::cleanup()
{
    if (m_window) {
        // Windows are closed and databases unloaded while the main window still exists and the
        // globals still point at it.
        m_window->closeAllWorkspaceWindows();
        // The list is copied first because unloading a database changes the list being walked.
        for (const QString& db : QStringList(m_window->databases()))
            m_window->unloadDatabase(db);
    }
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    m_window.reset();
    // A queued answer nobody asked for means an expected prompt never appeared.
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

PieWindow* TestPieWindow::open(const QString& query)
{
    return query.isEmpty() ? m_window->createPieWindow(QStringList(), QStringList())
                           : m_window->createPieWindow(QStringList(query), QStringList(m_db));
}

void TestPieWindow::layoutForSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("paints");
    QTest::addColumn<QRect>("legendBox");
    QTest::addColumn<QRect>("pieSquare");
    QTest::addColumn<QPoint>("centre");

    // With a font height of 16 and three slices, the expected values put the pie square at 125
    // from the top left with a side of the height less 250, a 125-pixel gap after it, then a
    // legend 10 pixels from the right edge and 50 from top and bottom: 900 - 710 - 10 = 180 wide,
    // 700 - 100 = 600 high.
    QTest::newRow("900 x 700, legend") << QSize(900, 700) << true << QRect(710, 50, 180, 600)
                                       << QRect(125, 125, 450, 450) << QPoint(350, 350);
    QTest::newRow("wide, pie by height") << QSize(1200, 500) << true << QRect(510, 50, 680, 400)
                                         << QRect(125, 125, 250, 250) << QPoint(250, 250);
    // A legend here would be 600 - 510 - 10 = 80 wide, so none is laid out and the pie keeps its
    // height-bound side of 250.
    QTest::newRow("legend too narrow") << QSize(600, 500) << true << QRect()
                                       << QRect(125, 125, 250, 250) << QPoint(250, 250);
    // Without a legend the side is also limited to the width less 135: 400 - 135 = 265 is below
    // 700 - 250 = 450, and the square is centred vertically at (700 - 265) / 2, rounded down to
    // 217.
    QTest::newRow("tall, pie by width") << QSize(400, 700) << true << QRect()
                                        << QRect(125, 217, 265, 265) << QPoint(257, 349);
    // Both sizes leave a side of zero (250 - 250 and 135 - 135), so nothing is painted.
    QTest::newRow("250 high paints nothing") << QSize(900, 250) << false << QRect() << QRect()
                                             << QPoint();
    QTest::newRow("too narrow paints nothing") << QSize(135, 700) << false << QRect() << QRect()
                                               << QPoint();
}

void TestPieWindow::layoutForSizes()
{
    QFETCH(QSize, size);
    QFETCH(bool, paints);
    QFETCH(QRect, legendBox);
    QFETCH(QRect, pieSquare);
    QFETCH(QPoint, centre);

    // 16 stands in for the font height so the expected rectangles do not depend on the test
    // machine's fonts.
    const PieWidget::Layout layout = PieWidget::layoutFor(size, 16, 3);
    QCOMPARE(layout.paints, paints);
    // Geometry is only checked for sizes that paint.
    if (!paints)
        return;
    QCOMPARE(layout.legendBox, legendBox);
    QCOMPARE(layout.legendWidth, legendBox.width());
    QCOMPARE(layout.legendGap, legendBox.isNull() ? 0 : 125);
    QCOMPARE(layout.pieSquare, pieSquare);
    QCOMPARE(layout.centre, centre);
    QCOMPARE(layout.visibleCount, 3);
    // Three rows fit in every legend here, so the rows start just below the legend's top edge, at
    // 53.
    QCOMPARE(layout.rowTop, 53);
}

void TestPieWindow::pieGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("900 x 700") << QSize(900, 700);
    QTest::newRow("1200 x 500") << QSize(1200, 500);
    QTest::newRow("600 x 500, no legend") << QSize(600, 500);
    QTest::newRow("400 x 700, no legend") << QSize(400, 700);
    QTest::newRow("900 x 250, nothing") << QSize(900, 250);
    // 130 wide is below the 135 minimum found in layoutForSizes, so the marker colour must survive
    // everywhere.
    QTest::newRow("130 x 700, nothing") << QSize(130, 700);
}

void TestPieWindow::pieGeometry()
{
    QFETCH(QSize, size);

    const Slices slices = threeSlices();
    QImage image = render(size, slices);
    // The layout is computed again with the font height measured on the same image, so the checks
    // below agree with what paint drew.
    const PieWidget::Layout layout = PieWidget::layoutFor(size, fontHeightOn(&image), 3);
    if (!layout.paints) {
        for (const QPoint& p : { QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2),
                 QPoint(size.width() - 1, size.height() - 1) })
            VERIFY_PIXEL(image, p, Marker);
        return;
    }

    // White background, each slice in its colour around its middle, the largest slice from
    // 3 o'clock upwards.
    VERIFY_PIXEL(image, QPoint(2, 2), Qt::white);
    VERIFY_PIXEL(image, QPoint(size.width() - 2, size.height() - 2), Qt::white);
    for (int i = 0; i < 3; ++i)
        VERIFY_PIXEL(image, pointInSlice(layout, slices, i, layout.radius / 2.0), slices.at(i).color);
    // Four pixels above and below the 3 o'clock line lie in the first slice, which starts there,
    // and in the last slice, which ends there.
    VERIFY_PIXEL(image, layout.centre + QPoint(layout.radius / 2, -4), slices.at(0).color);
    VERIFY_PIXEL(image, layout.centre + QPoint(layout.radius / 2, 4), slices.at(2).color);
    // The rim is black; just outside it (left of the pie, where no label goes) is white.
    QVERIFY(darkPixels(image, QRect(layout.pieSquare.left() - 1, layout.centre.y() - 3, 3, 7), 200) > 0);
    VERIFY_PIXEL(image, QPoint(layout.pieSquare.left() - 4, layout.centre.y() + 30), Qt::white);

    if (layout.legendBox.isNull()) {
        // Nothing right of the labels of a legend-less chart.
        QCOMPARE(darkPixels(image, QRect(layout.pieSquare.right() + 80, 0, size.width(), size.height())), 0);
        return;
    }
    const QRect box = layout.legendBox;
    // The outline, with white around it.
    for (const QPoint& p : { QPoint(box.left(), box.center().y()), QPoint(box.center().x(), box.top()),
             QPoint(box.left() + box.width(), box.center().y()),
             QPoint(box.center().x(), box.top() + box.height()) })
        QVERIFY2(darkPixels(image, QRect(p - QPoint(1, 1), QSize(3, 3)), 200) > 0,
            qPrintable(QString("no outline at (%1, %2)").arg(p.x()).arg(p.y())));
    VERIFY_PIXEL(image, QPoint(box.left() - 3, box.center().y()), Qt::white);
    VERIFY_PIXEL(image, QPoint(box.center().x(), box.top() - 3), Qt::white);
    VERIFY_PIXEL(image, QPoint(box.center().x(), box.bottom() - 3), Qt::white);
    // One coloured square per slice, one line apart, and text to its right.
    const int side = layout.lineHeight - 4;
    for (int k = 0; k < 3; ++k) {
        const QPoint square(box.left() + 5 + side / 2, layout.rowTop + k * layout.lineHeight + 2 + side / 2);
        VERIFY_PIXEL(image, square, slices.at(k).color);
        QVERIFY(darkPixels(image, QRect(box.left() + 5 + layout.lineHeight, square.y() - side / 2 - 2, 60,
                                       layout.lineHeight)) > 10);
    }
    // A fourth row position must be white, since only three slices exist.
    VERIFY_PIXEL(image, QPoint(box.left() + 5 + side / 2, layout.rowTop + 3 * layout.lineHeight + 2 + side / 2),
        Qt::white);
}

void TestPieWindow::legendListsOnlyWhatFits()
{
    // 30 slices, more than a 400 pixel high legend lists: only the largest are drawn, and they
    // fill the whole circle.
    Slices slices;
    for (int i = 0; i < 30; ++i)
        slices << PieSlice { QString("s%1").arg(i), double(40 - i), QColor::fromHsv(i * 12, 255, 200) };
    const QSize size(900, 400);
    QImage image = render(size, slices);
    const int fontHeight = fontHeightOn(&image);
    const PieWidget::Layout layout = PieWidget::layoutFor(size, fontHeight, slices.size());
    const int lineHeight = fontHeight + 2;
    // The legend is 400 - 100 = 300 high and the rows use 6 pixels less of it; with a 16-pixel
    // font, lines are 18 high, 294 / 18 gives 16 rows, and the rows start at 53 + (294 - 288) / 2
    // = 56.
    const int usable = 400 - 100 - 6;
    QCOMPARE(layout.rowsFit, usable / lineHeight);
    QVERIFY(layout.rowsFit < 30);
    QCOMPARE(layout.visibleCount, layout.rowsFit);
    QCOMPARE(layout.rowTop, 53 + (usable - layout.rowsFit * lineHeight) / 2);

    const int last = layout.visibleCount - 1;
    const int side = lineHeight - 4;
    const int squareX = layout.legendBox.left() + 5 + side / 2;
    VERIFY_PIXEL(image, QPoint(squareX, layout.rowTop + 2 + side / 2), slices.at(0).color);
    VERIFY_PIXEL(image, QPoint(squareX, layout.rowTop + last * lineHeight + 2 + side / 2),
        slices.at(last).color);
    // The last drawn slice ends at 3 o'clock, closing the circle.
    VERIFY_PIXEL(image, layout.centre + QPoint(layout.radius * 2 / 3, 1), slices.at(last).color);
    VERIFY_PIXEL(image, pointInSlice(layout, slices, last, layout.radius * 2 / 3.0), slices.at(last).color);

    // Without a legend every slice (at most 50) is drawn.
    QCOMPARE(PieWidget::layoutFor(QSize(500, 400), fontHeight, 30).visibleCount, 30);
    QCOMPARE(PieWidget::layoutFor(QSize(500, 400), fontHeight, 70).visibleCount, 50);
    // When everything fits the rows start at the top.
    QCOMPARE(PieWidget::layoutFor(size, fontHeight, 3).rowTop, 53);
}

void TestPieWindow::longLegendTextIsCut()
{
    const QString longLabel = QString("a rather long label that does not fit ").repeated(4);
    const Slices slices { { longLabel, 10, Qt::darkGreen }, { "short", 5, Qt::darkBlue } };
    const QSize size(900, 700);
    QImage image = render(size, slices);
    const PieWidget::Layout layout = PieWidget::layoutFor(size, fontHeightOn(&image), 2);
    const QRect box = layout.legendBox;
    // The text may reach up to 5 pixels inside the legend's right edge.
    const int textRight = box.left() + box.width() - 5;
    const QRect firstRow(box.left() + 1, layout.rowTop, box.width() - 2, layout.lineHeight);
    // The text ends at most one character short of the right margin, and not in it.
    int rightmost = -1;
    // Records the rightmost column of the first row with any pixel darker than 160 in grey.
    for (int x = firstRow.left(); x <= firstRow.right(); ++x)
        if (darkPixels(image, QRect(x, firstRow.top(), 1, firstRow.height()), 160) > 0)
            rightmost = x;
    QVERIFY2(rightmost >= textRight - 10 && rightmost <= textRight,
        qPrintable(QString("text ends at %1, margin at %2").arg(rightmost).arg(textRight)));
    // It ends in dots: low marks on the baseline with nothing above them.
    const int fontHeight = fontHeightOn(&image);
    // Estimates the text baseline from the centre of the first row's colour square and half the
    // font height.
    const int baseline = layout.rowTop + 2 + (layout.lineHeight - 4) / 2 + fontHeight / 2 - 3;
    // Nothing dark in the 9 columns left of the text's end above the baseline band, and something
    // dark inside that band, is the shape of trailing dots rather than letters.
    QCOMPARE(darkPixels(image, QRect(rightmost - 8, firstRow.top(), 9, baseline - 3 - firstRow.top()), 160), 0);
    QVERIFY(darkPixels(image, QRect(rightmost - 8, baseline - 3, 9, 4), 160) > 0);
}

void TestPieWindow::smallSliceLabelsAlternate()
{
    // One large slice and five of 2% each: their labels go one and two steps beyond the rim in
    // turn, so only every other leader line reaches far out.
    const QList<QColor> colours { QColor(0, 0, 255), QColor(0, 170, 0), QColor(255, 140, 0),
        QColor(150, 0, 150), QColor(0, 170, 170) };
    // The values sum to 100, so each small slice covers 2% of the circle, 7.2 degrees.
    Slices slices { { "big", 90, QColor(230, 0, 0) } };
    for (int i = 0; i < 5; ++i)
        slices << PieSlice { QString("s%1").arg(i), 2, colours.at(i) };
    const QSize size(900, 700);
    QImage image = render(size, slices);
    const int fontHeight = fontHeightOn(&image);
    const PieWidget::Layout layout = PieWidget::layoutFor(size, fontHeight, slices.size());
    // When LV_SCREENSHOT_DIR is set the rendering is kept for inspection; the checks do not depend
    // on it.
    if (!qEnvironmentVariableIsEmpty("LV_SCREENSHOT_DIR"))
        image.save(qEnvironmentVariable("LV_SCREENSHOT_DIR") + "/pie-small-slices.png");
    // The label step is twice the line height kept between 10 and 62.5: 36 for 18-pixel lines. The
    // rim distance is the radius plus 5.
    const double ext = qBound(10.0, 2.0 * layout.lineHeight, 62.5);
    const double rim = layout.radius + 5;
    for (int i = 1; i < slices.size(); ++i) {
        // Near the start of every leader line; halfway between the ends of a short and a long one.
        const QPoint nearRim = pointInSlice(layout, slices, i, rim + 6);
        // With a step of 36, rim + 0.75 * (54 + 5) is rim + 44.25: odd slice indices must show
        // their colour there and even ones must not, so the long leaders alternate.
        const QPoint farOut = pointInSlice(layout, slices, i, rim + 0.75 * (ext * 1.5 + 5));
        QVERIFY2(colourAround(image, nearRim, slices.at(i).color), qPrintable(QString("slice %1").arg(i)));
        QCOMPARE(colourAround(image, farOut, slices.at(i).color), i % 2 == 1);
        // Short leaders of even indices: coloured at rim + 24 (0.75 * 36 - 3) and blank by rim +
        // 32.
        if (i % 2 == 0) {
            // Three quarters of the way to the label point, then nothing.
            QVERIFY(colourAround(image, pointInSlice(layout, slices, i, rim + 0.75 * ext - 3), slices.at(i).color));
            QVERIFY(!colourAround(image, pointInSlice(layout, slices, i, rim + 0.75 * ext + 5), slices.at(i).color));
        }
    }
    // The large slice's label sits one step out, with its leader line.
    QVERIFY(colourAround(image, pointInSlice(layout, slices, 0, rim + 6), slices.at(0).color));
}

void TestPieWindow::comboBoxesAfterInitialize_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QString>("colour");

    // The text column AutoIPAddress is a label and colour choice but not a value; with no column
    // named Color the colour falls back to <AutoSelect>, and the first numeric column is the
    // default value.
    QTest::newRow("no colour column: <AutoSelect>")
        << "SELECT * FROM defaultNetworkStatisticsTable"
        << QStringList { "BytesSent", "BytesReceived", "PacketLoss", "AutoTickCount", "AutoIPAddress",
               "TimestampNumeric" }
        << QStringList { "BytesSent", "BytesReceived", "PacketLoss", "AutoTickCount", "TimestampNumeric" }
        << "BytesSent" << QStringList { "AutoIPAddress", "<AutoSelect>" } << "<AutoSelect>";
    // A column named Magnitude is preferred as the value over Value, which comes first, and a
    // column named Color is chosen as colour.
    QTest::newRow("preferred colour and magnitude columns")
        << "SELECT Label, Value, Color, Value AS Magnitude FROM pie"
        << QStringList { "Label", "Value", "Color", "Magnitude" } << QStringList { "Value", "Magnitude" }
        << "Magnitude" << QStringList { "Label", "Color", "<AutoSelect>" } << "Color";
    // With no rows nothing is offered as numeric, so the value list is empty and every column
    // appears as a colour choice.
    QTest::newRow("no rows: nothing numeric")
        << "SELECT Label, Value FROM pie WHERE 0" << QStringList { "Label", "Value" } << QStringList()
        << "" << QStringList { "Label", "Value", "<AutoSelect>" } << "<AutoSelect>";
    QTest::newRow("no query") << "" << QStringList() << QStringList() << ""
                              << QStringList { "<AutoSelect>" } << "<AutoSelect>";
}

void TestPieWindow::comboBoxesAfterInitialize()
{
    QFETCH(QString, query);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    QFETCH(QString, value);
    QFETCH(QStringList, colours);
    QFETCH(QString, colour);

    PieWindow* window = open(query);
    QVERIFY(window->isVisible());
    QCOMPARE(m_window->workspace()->windowList().last(), window);
    QCOMPARE(window->windowTypeId(), int(PieWindowType));
    // Index 3 yields the window itself although the count is 1.
    QCOMPARE(window->modelAt(3), static_cast<AnimatedModel*>(window));
    QCOMPARE(window->modelCount(), 1);
    QVERIFY(!window->isFilling());
    QCOMPARE(window->pieChartLayout->count(), 1);
    QCOMPARE(window->pieChartLayout->itemAt(0)->widget(), window->pieWidget());
    // The window is expected to carry the stay-on-top flag.
    QCOMPARE(window->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);

    QCOMPARE(itemsOf(window->labelColumnCombobox), labels);
    QCOMPARE(window->labelColumnCombobox->currentText(), labels.value(0));
    QCOMPARE(itemsOf(window->valueColumnCombobox), values);
    QCOMPARE(window->valueColumnCombobox->currentText(), value);
    QCOMPARE(itemsOf(window->colorColumnCombobox), colours);
    QCOMPARE(window->colorColumnCombobox->currentText(), colour);
}

void TestPieWindow::comboChangesRecompute()
{
    PieWindow* window = open(PieQuery);
    QCOMPARE(window->colorColumnCombobox->currentText(), QString("Color"));
    // Ordered by value, largest first; C's -2 is dropped. A's colour comes from 'red' and B's from
    // '#0000ff'.
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "A=5", "B=3", "D=2" }));
    QCOMPARE(window->orderedSlices().at(0).color, QColor(Qt::red));
    QCOMPARE(window->orderedSlices().at(1).color, QColor(Qt::blue));

    // Without a colour column the generator decides, the same way every time.
    window->colorColumnCombobox->setCurrentText("<AutoSelect>");
    const Slices autoColours = window->orderedSlices();
    QVERIFY(autoColours.at(0).color != QColor(Qt::red));
    window->updateSlices();
    // Recomputing must give identical generated colours, which saveLoadRoundTrip also relies on
    // when restoring.
    QCOMPARE(window->orderedSlices().at(0).color, autoColours.at(0).color);
    QCOMPARE(window->orderedSlices().at(2).color, autoColours.at(2).color);

    window->labelColumnCombobox->setCurrentText("Color");
    // Grouped by the Color text: the two NULL rows make a label "" with 4 + 0 = 4, and 'green'
    // with -2 is dropped.
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "=4", "#0000ff=3", "nonsense=2", "red=1" }));
    window->valueColumnCombobox->setCurrentText("TimestampNumeric");
    // Summing timestamps under the same labels: "" gets 10 + 20 = 30, 'nonsense' 20, 'green' 10,
    // while 'red' and '#0000ff' at 0 are dropped, so a zero is dropped like a negative.
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "=30", "nonsense=20", "green=10" }));

    // Each change repaints the pie.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The counter is installed only after the window is exposed, so only the repaint from the
    // combo change is counted.
    PaintCounter paints(window->pieWidget());
    window->valueColumnCombobox->setCurrentText("Value");
    QVERIFY(paints.count >= 1);
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "=4", "#0000ff=3", "nonsense=2", "red=1" }));
}

void TestPieWindow::unequalListsStayInBounds_data()
{
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<int>("databases");
    QTest::addColumn<QStringList>("expected");

    // A second query without a database, or extra database copies without queries, changes
    // nothing: the result equals PieQuery on m_db alone, and no query gives no slices.
    QTest::newRow("more queries") << QStringList { PieQuery, "SELECT 1" } << 1
                                  << QStringList { "A=5", "B=3", "D=2" };
    QTest::newRow("more databases") << QStringList { PieQuery } << 3 << QStringList { "A=5", "B=3", "D=2" };
    QTest::newRow("no queries") << QStringList() << 2 << QStringList();
}

void TestPieWindow::unequalListsStayInBounds()
{
    QFETCH(QStringList, queries);
    QFETCH(int, databases);
    QFETCH(QStringList, expected);

    // The same database name repeated as many times as the row asks.
    const QStringList names = QVector<QString>(databases, m_db).toList();
    PieWindow* window = m_window->createPieWindow(queries, names);
    QCOMPARE(describe(window->orderedSlices()), expected);

    // The same from a saved window whose lists were cut short by hand.
    XmlStateDocument document("SaveableWindow");
    document.writeStringList("databaseNames", names);
    document.writeStringList("queries", queries);
    PieWindow* restored = m_window->createPieWindow(QStringList(), QStringList());
    XmlWindowStates::load(*restored, document);
    QCOMPARE(describe(restored->orderedSlices()), expected);
}

void TestPieWindow::followsTimeline()
{
    PieWindow* window = open(PieQuery);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The rows of time 10: A with 4 (no colour of its own any more), C negative.
    window->setAnimationRange(2, 3, 10, 10);
    QCOMPARE(describe(window->orderedSlices()), QStringList { "A=4" });
    QVERIFY(window->orderedSlices().at(0).color != QColor(Qt::red));
    // Rows 4 and 5 hold D with 2 and B with 0; the zero is dropped.
    window->setAnimationRange(4, 5, 20, 20);
    QCOMPARE(describe(window->orderedSlices()), QStringList { "D=2" });
    // A step without positive values: no slices.
    window->setAnimationRange(3, 3, 10, 10);
    QCOMPARE(window->orderedSlices().size(), 0);

    // Stopping recomputes over every row and repaints once.
    PaintCounter paints(window->pieWidget());
    // Ending the animation restores the whole-table slices, including A's red, with one repaint.
    window->stopAnimation();
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "A=5", "B=3", "D=2" }));
    QCOMPARE(paints.count, 1);
    QCOMPARE(window->orderedSlices().at(0).color, QColor(Qt::red));
}

void TestPieWindow::followsPlayback()
{
    ManualClock clock;
    Clock::setInstance(&clock);
    // The guard puts the default clock back even when a QCOMPARE below returns early.
    const auto restoreClock = qScopeGuard([]() { Clock::setInstance(nullptr); });
    PieWindow* window = open("SELECT AutoIPAddress, BytesSent, TimestampNumeric FROM defaultNetworkStatisticsTable");
    m_window->setNumberedWindowTitle(window, "Pie Chart", m_db);
    QVERIFY(window->windowTitle().startsWith("Pie Chart:"));
    QVERIFY(window->windowTitle().endsWith(" " + m_db));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Each address takes every other of 200 rows with BytesSent 1000 + 7 i: odd rows give 100 *
    // 1000 + 7 * 10000 = 170000, even rows 100 * 1000 + 7 * 9900 = 169300.
    QCOMPARE(describe(window->orderedSlices()),
        (QStringList { "10.0.0.2=170000", "10.0.0.1=169300" }));

    // 100 time units per frame of one second: rows 0-10, 10-20, 20-30.
    m_window->playbackFPSSpinBox->setValue(30);
    m_window->timestampIntervalSpinBox->setValue(3);
    m_window->playAnimationToolButton->click();
    // Advancing the manual clock a full second and calling the timer handler directly makes each
    // step exactly one frame, however slow the machine.
    for (int frame = 0; frame < 3; ++frame) {
        clock.advance(1000);
        m_window->animationTimerUpdate();

        int first = -1;
        int end = -1;
        // end is one past the last row, so frame 0 covers rows 0 to 10 and the next frame starts
        // again at row 10.
        window->rowRange(first, end, 99999999);
        QCOMPARE(first, frame * 10);
        QCOMPARE(end, frame * 10 + 11);
        // BytesSent is 1000 + 7 i, and the address alternates with the row.
        QMap<QString, double> sums;
        for (int i = first; i < end; ++i)
            sums[i % 2 ? "10.0.0.2" : "10.0.0.1"] += 1000 + 7 * i;
        QCOMPARE(window->orderedSlices().size(), sums.size());
        for (const PieSlice& slice : window->orderedSlices())
            QCOMPARE(slice.value, sums.value(slice.label));
    }

    m_window->stopAnimationToolButton->click();
    QCOMPARE(describe(window->orderedSlices()),
        (QStringList { "10.0.0.2=170000", "10.0.0.1=169300" }));
}

void TestPieWindow::toolBarActions()
{
    PieWindow* window = open(PieQuery);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Four actions with a separator third, and Show Columns checked as the dock starts visible.
    QCOMPARE(window->mainToolBar->actions().size(), 4);
    QVERIFY(window->mainToolBar->actions().at(2)->isSeparator());
    QVERIFY(window->actionShow_Columns->isChecked());

    // Show Columns hides and shows the dock.
    window->actionShow_Columns->trigger();
    QVERIFY(!window->dockWidget->isVisible());
    window->actionShow_Columns->trigger();
    QVERIFY(window->dockWidget->isVisible());

    // Edit Tick edits the window's own definition.
    m_prompts->answerText("AutoTickCount,CHANGED");
    window->actionEdit_Tick->trigger();
    QCOMPARE(m_prompts->titles(), QStringList("Edit Postfix Tick Definition"));
    QCOMPARE(window->tickDefinition(), QString("AutoTickCount,CHANGED"));

    // Edit SQL opens a query tool on the window's query and database.
    const int before = m_window->workspace()->windowList().size();
    window->actionEdit_SQL->trigger();
    QCOMPARE(m_window->workspace()->windowList().size(), before + 1);
    auto* tool = qobject_cast<SQLQueryTool*>(m_window->workspace()->windowList().last());
    QVERIFY(tool);
    QVERIFY(tool->windowTitle().startsWith("SQL Query Tool:"));
}

void TestPieWindow::saveLoadRoundTrip()
{
    PieWindow* window = open(PieQuery);
    m_window->setNumberedWindowTitle(window, "Pie Chart", m_db);
    // Every setting is moved away from its default so the round trip proves each one is saved and
    // restored.
    window->colorColumnCombobox->setCurrentText("<AutoSelect>");
    window->labelColumnCombobox->setCurrentText("Color");
    window->valueColumnCombobox->setCurrentText("TimestampNumeric");
    window->setTickDefinition("Label,CHANGED");
    window->actionShow_Columns->setChecked(false);
    Workspace::frameOf(window)->setGeometry(30, 40, 520, 480);
    // Kept to compare with the restored window, including the generated colours.
    const Slices slices = window->orderedSlices();

    XmlStateDocument document("Layout");
    document.setCurrent(document.createChild("SaveableWindow"));
    XmlWindowStates::save(*window, document);

    // The helper checks the common header fields; it cannot end this test itself, so failure is
    // checked right after.
    TestSupport::verifyViewWindowHeader(
        document, PieWindowType, window->windowTitle(), m_db, PieQuery);
    if (QTest::currentTestFailed())
        return;
    QString text;
    // The tick definition is stored under queryString.
    document.readString("queryString", text, "missing");
    QCOMPARE(text, QString("Label,CHANGED"));
    const QStringList keys { "colorColumnCombobox", "labelColumnCombobox", "valueColumnCombobox" };
    const QStringList texts { "<AutoSelect>", "Color", "TimestampNumeric" };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(document.child(keys.at(i)).attribute("type"), QString("QComboBox"));
        QCOMPARE(document.child(keys.at(i)).attribute("value"), texts.at(i));
    }
    QVERIFY(!document.child("geo_data").attribute("value").isEmpty());
    QVERIFY(!document.child("layout_data").attribute("value").isEmpty());
    QStringList order;
    for (QDomElement e = document.current().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    // The exact order of the saved elements is part of the format checked here.
    QCOMPARE(order, (QStringList { "WindowTypeId", "WindowTitle", "VersionNumber", "databaseNames", "queries",
                        "geo_data", "layout_data", "queryString", "colorColumnCombobox",
                        "labelColumnCombobox", "valueColumnCombobox" }));

    PieWindow* restored = m_window->createPieWindow(QStringList(), QStringList());
    // Waiting for exposure and a short pause lets the paints from creating the window pass before
    // counting.
    QVERIFY(QTest::qWaitForWindowExposed(restored));
    QTest::qWait(20);
    PaintCounter paints(restored->pieWidget());
    // Loading must set all three combos without a repaint for each, drawing the pie once with the
    // final choice.
    XmlWindowStates::load(*restored, document);
    // The saved columns are chosen quietly and the pie is drawn once, with all of them.
    QCOMPARE(paints.count, 1);
    QCOMPARE(restored->databaseName(), m_db);
    QCOMPARE(restored->queryText(), QString(PieQuery));
    QCOMPARE(restored->tickDefinition(), QString("Label,CHANGED"));
    QVERIFY(restored->tickDefinitionValid);
    QCOMPARE(restored->colorColumnCombobox->currentText(), QString("<AutoSelect>"));
    QCOMPARE(restored->labelColumnCombobox->currentText(), QString("Color"));
    QCOMPARE(restored->valueColumnCombobox->currentText(), QString("TimestampNumeric"));
    QCOMPARE(Workspace::frameOf(restored)->geometry(), QRect(30, 40, 520, 480));
    QVERIFY(!restored->dockWidget->isVisible());
    QVERIFY(!restored->actionShow_Columns->isChecked());
    QCOMPARE(describe(restored->orderedSlices()), describe(slices));
    for (int i = 0; i < slices.size(); ++i)
        QCOMPARE(restored->orderedSlices().at(i).color, slices.at(i).color);
}

void TestPieWindow::layoutCreatorRestoresPie()
{
    // Creators are registered on the main window here, so only this test uses WindowFactories.
    m_window->registerWindowFactories();
    QVERIFY(WindowFactories::hasCreator(PieWindowType));
    XmlStateDocument document("SaveableWindow");
    document.writeStringList("databaseNames", QStringList(m_db));
    document.writeStringList("queries", QStringList(PieQuery));

    // The factory window starts empty and already sits last in the workspace.
    ISaveableWindow* created = WindowFactories::create(PieWindowType);
    auto* window = dynamic_cast<PieWindow*>(created);
    QVERIFY(window);
    QCOMPARE(m_window->workspace()->windowList().last(), window);
    QVERIFY(window->orderedSlices().isEmpty());
    // The saved state has no combo texts, so the column defaults of the query result stay.
    XmlWindowStates::load(*window, document);
    QCOMPARE(WindowFactories::titleSuffix(PieWindowType, created), m_db);
    // Saved state without combo texts keeps the defaults of the result.
    QCOMPARE(window->colorColumnCombobox->currentText(), QString("Color"));
    QCOMPARE(describe(window->orderedSlices()), (QStringList { "A=5", "B=3", "D=2" }));
    QVERIFY(window->actionShow_Columns->isChecked());
}

void TestPieWindow::layoutRoundTrip()
{
    PieWindow* window = open(PieQuery);
    m_window->setNumberedWindowTitle(window, "Pie Chart", m_db);
    window->labelColumnCombobox->setCurrentText("Color");
    const QStringList slices = describe(window->orderedSlices());

    XmlStateDocument document("Layout");
    // The whole workspace is written, closed and loaded back, so the window must be recreated from
    // the layout alone.
    m_window->writeLayout(document);
    m_window->closeAllWorkspaceWindows();
    QVERIFY(m_window->workspace()->windowList().isEmpty());
    QVERIFY(m_window->loadLayout(document));

    QCOMPARE(m_window->workspace()->windowList().size(), 1);
    auto* restored = qobject_cast<PieWindow*>(m_window->workspace()->windowList().first());
    QVERIFY(restored);
    QVERIFY(restored->windowTitle().startsWith("Pie Chart:"));
    QVERIFY(restored->windowTitle().endsWith(" " + m_db));
    QCOMPARE(restored->labelColumnCombobox->currentText(), QString("Color"));
    QCOMPARE(describe(restored->orderedSlices()), slices);
}

// Opens a pie chart as a user would, checks what the widget shows and (when
// LV_SCREENSHOT_DIR is set) keeps screenshots of it at rest and while playing.
void TestPieWindow::userWalkthrough()
{
    // AutoTickCount % 7 gives exactly seven host labels.
    PieWindow* window = open("SELECT 'Host ' || (AutoTickCount % 7) AS Host, BytesSent, "
                             "TimestampNumeric FROM defaultNetworkStatisticsTable");
    m_window->setNumberedWindowTitle(window, "Pie Chart", m_db);
    Workspace::frameOf(window)->resize(900, 760);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->orderedSlices().size(), 7);

    PieWidget* pie = window->pieWidget();
    // A grab of the live widget, checked with the same layout and slice geometry used on the
    // rendered images.
    QImage image = pie->grab().toImage();
    QCOMPARE(image.size(), pie->size());
    const PieWidget::Layout layout = PieWidget::layoutFor(pie->size(), fontHeightOn(pie), 7);
    QVERIFY(layout.paints);
    for (int i = 0; i < 7; ++i)
        VERIFY_PIXEL(image, pointInSlice(layout, window->orderedSlices(), i, layout.radius / 2.0),
            window->orderedSlices().at(i).color);

    const QString folder = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/piewindow.png");

    // Frames driven by a manual clock, so the number of frames does not depend on the load.
    ManualClock clock;
    Clock::setInstance(&clock);
    // 40 ms frames at 0.8 time units per ms: about three rows a frame.
    m_window->timestampIntervalSpinBox->setValue(20);
    m_window->playbackFPSSpinBox->setValue(25);
    m_window->playAnimationToolButton->click();
    for (int frame = 0; frame < 5; ++frame) {
        clock.advance(40);
        m_window->animationTimerUpdate();
    }
    // Reset by hand here, before the assertions below can return early.
    Clock::setInstance(nullptr);
    // After five short frames playback is still running and only part of the rows has been summed,
    // so fewer than seven hosts show.
    QVERIFY(window->animating);
    QVERIFY(window->orderedSlices().size() < 7);
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/piewindow-playing.png");
    m_window->stopAnimationToolButton->click();
    QCOMPARE(window->orderedSlices().size(), 7);

    // 200 labels: the first 50 are collected, and as many as the legend lists are drawn.
    PieWindow* many = open("SELECT FunctionCallFriendlyText, SourceLine FROM functionCalls");
    m_window->setNumberedWindowTitle(many, "Pie Chart", m_db);
    // Only the first 50 labels are kept, with Update49 as the first slice.
    QCOMPARE(many->orderedSlices().size(), 50);
    QCOMPARE(many->orderedSlices().first().label, QString("Update49"));
    if (!folder.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(many));
        m_window->grab().save(folder + "/piewindow-many.png");
    }
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file.
LV_TEST_MAIN(TestPieWindow)
#include "test_piewindow.moc"
