// The 2D and 3D window bodies under each program's profile, in the main window's workspace:
// which controls they have, what the mouse and the legend do, the earliest program's symbol
// chart and heat-map defaults, the 3D labels, and the form icons each program names.
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "builds/1012/Profile1012.h"
#include "builds/1018/Profile1018.h"
#include "core/BuildProfile.h"
#include "core/WindowHost.h"
#include "core/Workspace.h"
#include "views/pie/PieWindowBody.h"
#include "views/plot2d/Plot2dMath.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindow.h"
#include "views/plot2d/QwtWindowTab.h"
#include "views/plot2d/ScrollBar.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"
#include "widgets/StartupTips.h"

#include <GL/gl.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

// Lets const BuildProfile* be a QTest data column, so rows can carry a profile.
Q_DECLARE_METATYPE(const BuildProfile*)

namespace {

// The newest program's features: every one on, the newest names and formats.
const BuildProfile* newestFeatures()
{
    // Built once, on first call; rows store its address, so it must outlive every row, which a
    // function static does.
    static const BuildProfile profile;
    return &profile;
}

// Returns all six rows of positions with five numeric columns; the text column Name is left out.
const char* const PositionsQuery
    = "SELECT TimestampNumeric, PositionX, PositionY, PositionZ, Magnitude FROM positions";

void clickCheckBox(QCheckBox* box)
{
    // Clicks 6 pixels in from the left at mid-height, so the click lands near the box's indicator
    // rather than at the far end of its label.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void drag(QWidget* widget, QPoint from, QPoint to)
{
    // Press, a move to the midpoint, a move to the end, then release. This gives move handlers
    // such as a rubber band two position changes before the button comes up.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

QColor iconCentre(const QIcon& icon)
{
    // The test's images are single-colour, so the centre pixel is enough to tell which file an
    // icon came from.
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Pixels of exactly `color` in an image.
int countColor(const QImage& image, const QColor& color)
{
    // Exact comparison: edge pixels in a blended shade of the colour are not counted.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// The pie window's form alone: its icons are all this test looks at.
class FormOnlyPieWindow : public PieWindowBody
{
public:
    // Any call ends the test run, because the test reads only the form's icons and nothing may ask
    // for rows.
    AnimatedRowSet& rows() override { qFatal("the form has no rows"); }

protected:
    // Runs nothing, so building the form needs no database.
    void runQueries(const QStringList&, const QStringList&) override { }
};

}

// Each row picks a profile, starts a main window over the positions database and opens 2D or 3D
// windows in its workspace, then checks what that profile's windows show and do.
class TestAppEarlierViews : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void plotWindowFollowsProfile_data();
    void plotWindowFollowsProfile();
    void filledSymbolSizes_data();
    void filledSymbolSizes();
    void symbolChartOfTheEarliestBuild_data();
    void symbolChartOfTheEarliestBuild();
    void symbolChartStaysOneCurvePerTab();
    void scatterWindowFollowsProfile_data();
    void scatterWindowFollowsProfile();
    void scatterPlanesFollowProfile_data();
    void scatterPlanesFollowProfile();
    void formIconsFollowProfile_data();
    void formIconsFollowProfile();

private:
    // A main window of the current profile with the test database loaded.
    bool startMain();
    // One copy of the test database path per query, in the same order, then the window is added to
    // the main window's workspace.
    QwtWindow* openPlot(const QStringList& queries, int plotType);
    ScatterPlotWindow* openScatter(const QStringList& queries, bool heatMap);

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    // Created by startMain only; tests that never call it leave it null, and cleanup then skips
    // the main-window teardown.
    Lumivane* m_main = nullptr;
    QString m_db;
};

void TestAppEarlierViews::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    // Inside the temporary directory, so cleanup's delete of m_dir removes it.
    m_db = m_dir->filePath("positions.sqlite");
    // Magnitudes 2, 4, 6, 8, 10 and one NULL; positions spread on all three axes.
    QStringList statements { "CREATE TABLE positions (TimestampNumeric REAL, PositionX REAL, "
                             "PositionY REAL, PositionZ REAL, Magnitude REAL, Name TEXT)" };
    // For i = 0..5: X = 0, 10, 20, 30, 40, 50; Y = (7i mod 5) × 10 gives 0, 20, 40, 10, 30, 0; Z =
    // 50 down to 0; magnitude 2i + 2, except NULL at i = 5; name n0..n5.
    for (int i = 0; i < 6; ++i) {
        statements << QString("INSERT INTO positions VALUES (%1, %2, %3, %4, %5, 'n%1')")
                          .arg(i)
                          .arg(i * 10)
                          .arg((i * 7) % 5 * 10)
                          .arg((5 - i) * 10)
                          .arg(i == 5 ? QString("NULL") : QString::number(2 * (i + 1)));
    }
    // 300 rows: Y cycles 0..16 and magnitude 0..22, used by the two-tab symbol chart.
    statements << "CREATE TABLE many (TimestampNumeric REAL, PositionY REAL, Magnitude REAL)";
    for (int i = 0; i < 300; ++i)
        statements << QString("INSERT INTO many VALUES (%1, %2, %3)").arg(i).arg(i % 17).arg(i % 23);
    // A failure here stops init; Qt then skips the test function.
    QVERIFY(TestSupport::execOnDatabase(m_db, statements));
}

void TestAppEarlierViews::cleanup()
{
    if (m_main) {
        // Windows are closed first. Flushing DeferredDelete then runs any deleteLater queued on
        // closing, before the databases and the main window go.
        m_main->workspace()->closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Walks a copy, so unloading cannot change the list being iterated.
        for (const QString& path : QStringList(m_main->databases()))
            m_main->unloadDatabase(path);
        delete m_main;
        m_main = nullptr;
        // Both globals are cleared, so nothing later reaches the deleted window through them.
        g_mainWindow = nullptr;
        WindowHost::setInstance(nullptr);
    }
    BuildProfile::setCurrent(nullptr);
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

bool TestAppEarlierViews::startMain()
{
    // The main window is published both as g_mainWindow and as the WindowHost instance; cleanup
    // clears both.
    m_main = new Lumivane;
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    // The tips are a window of their own that would take the focus.
    for (StartupTips* tips : m_main->findChildren<StartupTips*>())
        delete tips;
    // A fixed size keeps the canvas geometry behind the drags and pixel reads the same from run to
    // run.
    m_main->resize(1250, 1000);
    m_main->show();
    // Each step runs only if the one before succeeded: exposure, then loading the database, then
    // the file connection.
    return QTest::qWaitForWindowExposed(m_main) && m_main->loadDatabase(m_db)
        && TestSupport::openFileConnection(m_db);
}

QwtWindow* TestAppEarlierViews::openPlot(const QStringList& queries, int plotType)
{
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << m_db;
    auto* window = new QwtWindow(m_main, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases, plotType);
    m_main->addWorkspaceWindow(window);
    return window;
}

ScatterPlotWindow* TestAppEarlierViews::openScatter(const QStringList& queries, bool heatMap)
{
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << m_db;
    auto* window = new ScatterPlotWindow(m_main, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases, heatMap);
    m_main->addWorkspaceWindow(window);
    return window;
}

void TestAppEarlierViews::plotWindowFollowsProfile_data()
{
    QTest::addColumn<const BuildProfile*>("profile");
    QTest::addColumn<bool>("zooms");
    QTest::addColumn<bool>("legendCheckBox");
    QTest::addColumn<bool>("tabNameEdit");
    // Newest has all three features; 1018 keeps the legend box and label field but has no zoomer;
    // 1012 has none of them.
    QTest::newRow("newest") << newestFeatures() << true << true << true;
    QTest::newRow("1018") << &profile1018() << false << true << true;
    QTest::newRow("1012") << &profile1012() << false << false << false;
}

void TestAppEarlierViews::plotWindowFollowsProfile()
{
    QFETCH(const BuildProfile*, profile);
    QFETCH(bool, zooms);
    QFETCH(bool, legendCheckBox);
    QFETCH(bool, tabNameEdit);
    BuildProfile::setCurrent(profile);
    QVERIFY(startMain());
    // Two tabs over the same query, so the second tab's curve has a legend entry to click.
    QwtWindow* window = openPlot({ PositionsQuery, PositionsQuery }, QwtWindow::LineGraph);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QwtPlot* plot = window->plot();
    QWidget* canvas = plot->canvas();
    QCOMPARE(window->tabs().size(), 2);
    // All six rows, including the one whose magnitude is NULL.
    QCOMPARE(int(window->tabs().first()->curve()->dataSize()), 6);

    // A rubber band drawn with the mouse zooms only where the window has a zoomer; scroll bars
    // come with the zoom.
    QCOMPARE(window->zoomer() != nullptr, zooms);
    // The x scale is read before and after the drag; a change in either bound counts as a zoom.
    const QwtScaleDiv before = plot->axisScaleDiv(QwtPlot::xBottom);
    // A band from a quarter to half of the canvas in each direction, well inside the plot.
    drag(canvas, QPoint(canvas->width() / 4, canvas->height() / 4),
        QPoint(canvas->width() / 2, canvas->height() / 2));
    // Lets queued events from the drag finish before the scale is read again.
    QCoreApplication::processEvents();
    const QwtScaleDiv after = plot->axisScaleDiv(QwtPlot::xBottom);
    QCOMPARE(after.lowerBound() != before.lowerBound() || after.upperBound() != before.upperBound(), zooms);
    bool barShown = false;
    // Any visible scroll bar counts as shown.
    for (ScrollBar* bar : window->findChildren<ScrollBar*>())
        barShown |= bar->isVisible();
    QCOMPARE(barShown, zooms);

    // The legend: a check box and clickable entries, or no legend at all, not even once the
    // hidden box is ticked.
    QCOMPARE(!window->displayLegendCheckBox->isHidden(), legendCheckBox);
    // Unticking and then ticking drives the box's handlers even where the box is hidden. Without a
    // legend feature no legend may appear even then.
    window->displayLegendCheckBox->setChecked(false);
    window->displayLegendCheckBox->setChecked(true);
    QCOMPARE(window->legend() != nullptr, legendCheckBox);
    QCOMPARE(plot->legend() != nullptr, legendCheckBox);
    QCOMPARE(window->findChildren<QwtLegend*>().isEmpty(), !legendCheckBox);
    if (legendCheckBox) {
        // With tab 0 current, clicking the second curve's legend entry must make tab 1 current.
        window->tabWidget->setCurrentIndex(0);
        QWidget* entry = window->legend()->legendWidget(plot->itemToInfo(window->tabs().at(1)->curve()));
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QCOMPARE(window->tabWidget->currentIndex(), 1);
    }

    // The tab's label: typed in, it names the tab; without the field the tab keeps its name
    // and the Points dock shows no caption for it.
    QwtWindowTab* first = window->tabs().first();
    QCOMPARE(!first->windowTabLineEdit->isHidden(), tabNameEdit);
    // Only visible labels count, so a hidden "Label" caption reads as absent.
    QStringList captions;
    for (QLabel* label : first->findChildren<QLabel*>())
        if (!label->isHidden())
            captions << label->text();
    QCOMPARE(captions.contains("Label"), tabNameEdit);
    QVERIFY(captions.contains("X Column"));
    // The first tab's default name, whatever the profile.
    QCOMPARE(window->tabWidget->tabText(0), QString("P1"));
    if (tabNameEdit) {
        window->tabWidget->setCurrentIndex(0);
        first->windowTabLineEdit->setFocus();
        // Typing the name and pressing Return commits it as the tab's text.
        QTest::keyClicks(first->windowTabLineEdit, "Speed");
        QTest::keyClick(first->windowTabLineEdit, Qt::Key_Return);
        QCOMPARE(window->tabWidget->tabText(0), QString("Speed"));
    } else {
        // Without the feature the field still exists but is hidden and disabled.
        QVERIFY(!first->windowTabLineEdit->isEnabled());
    }
}

void TestAppEarlierViews::filledSymbolSizes_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<double>("base");
    QTest::addColumn<QVector<double>>("magnitudes");
    QTest::addColumn<QVector<double>>("sizes");
    using V = QVector<double>;
    // Rows expect size = magnitude − base, scaled per algorithm: base 1 turns 3 into 2 and 6 into
    // 5. A magnitude at or below the base gets 1. Radius doubles, so 2 becomes 4. Square area
    // takes a root: 9 − 5 = 4 gives 2. When the largest magnitude is not above the base, every
    // size is 0.
    QTest::newRow("diameter") << int(Plot2dMath::Diameter) << 1.0 << V { 1, 3, 6 } << V { 1, 2, 5 };
    QTest::newRow("radius below one pixel") << int(Plot2dMath::Radius) << 0.0 << V { 0.2, 2 } << V { 1, 4 };
    QTest::newRow("root of a row below the base") << int(Plot2dMath::SquareArea) << 5.0 << V { 1, 9 } << V { 1, 2 };
    QTest::newRow("none above the base") << int(Plot2dMath::Diameter) << 10.0 << V { 3, 10 } << V { 0, 0 };
    QTest::newRow("all at the base") << int(Plot2dMath::Radius) << 4.0 << V { 4, 4 } << V { 0, 0 };
    QTest::newRow("fractions kept") << int(Plot2dMath::Diameter) << 0.0 << V { 2.5 } << V { 2.5 };
}

void TestAppEarlierViews::filledSymbolSizes()
{
    QFETCH(int, algorithm);
    QFETCH(double, base);
    QFETCH(QVector<double>, magnitudes);
    QFETCH(QVector<double>, sizes);
    // The largest magnitude is passed separately from the values; here it is taken from the row
    // itself.
    const double largest = *std::max_element(magnitudes.begin(), magnitudes.end());
    // filledSymbolSizes rewrites the vector in place, so it gets a copy of the magnitudes.
    QVector<double> out = magnitudes;
    Plot2dMath::filledSymbolSizes(algorithm, base, largest, out);
    QCOMPARE(out, sizes);
}

void TestAppEarlierViews::symbolChartOfTheEarliestBuild_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<double>("baseline");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QVector<double>>("sizes");
    // Magnitudes 2, 4, 6, 8, 10 and NULL (taken as 0).
    using V = QVector<double>;
    // Expected sizes assume a base of the smallest non-NULL magnitude, 2, plus the spin box. Spin
    // box 0 gives 2 − 2 → 1, 4 − 2 = 2 … 10 − 2 = 8. Spin box 3 gives base 5, so 8 → 3 and 10 → 5.
    // Absolute 9 gives 10 − 9 = 1, with the rest at 1. A base of 10 or more gives all zeros.
    QTest::newRow("smallest magnitude as base") << false << 0.0 << int(Plot2dMath::Diameter) << V { 1, 2, 4, 6, 8, 1 };
    QTest::newRow("smallest plus the spin box") << false << 3.0 << int(Plot2dMath::Diameter) << V { 1, 1, 1, 3, 5, 1 };
    QTest::newRow("radius") << false << 0.0 << int(Plot2dMath::Radius) << V { 1, 4, 8, 12, 16, 1 };
    QTest::newRow("absolute base") << true << 9.0 << int(Plot2dMath::Diameter) << V { 1, 1, 1, 1, 1, 1 };
    QTest::newRow("absolute base at the largest") << true << 10.0 << int(Plot2dMath::Diameter) << V { 0, 0, 0, 0, 0, 0 };
    QTest::newRow("nothing above the raised base") << false << 8.0 << int(Plot2dMath::Diameter) << V { 0, 0, 0, 0, 0, 0 };
}

void TestAppEarlierViews::symbolChartOfTheEarliestBuild()
{
    QFETCH(bool, absolute);
    QFETCH(double, baseline);
    QFETCH(int, algorithm);
    QFETCH(QVector<double>, sizes);
    BuildProfile::setCurrent(&profile1012());
    QVERIFY(startMain());
    QwtWindow* window = openPlot({ PositionsQuery }, QwtWindow::SymbolChart);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QwtWindowTab* tab = window->tabs().first();
    QCOMPARE(tab->tabWidget->currentIndex(), int(QwtWindow::SymbolChart));
    // The magnitude column is chosen by default on the symbol page.
    QCOMPARE(tab->symbolMagnitudeComboBox->currentText(), QString("Magnitude"));
    if (absolute)
        clickCheckBox(tab->absoluteBaselineCheckbox);
    QCOMPARE(tab->absoluteBaselineCheckbox->isChecked(), absolute);
    tab->baselineSymbolDoubleSpinBox->setValue(baseline);
    tab->symbolSizeAlgorithmComboBox->setCurrentIndex(algorithm);
    // setCurrentIndex does not emit activated, which QComboBox sends only on user choice, so the
    // test emits it to reach the tab's handler.
    emit tab->symbolSizeAlgorithmComboBox->activated(algorithm);

    // One curve, one symbol per row at its own size.
    QwtSymbolCurve* curve = tab->curve();
    // A single curve for the tab's symbols, not one per row.
    QCOMPARE(window->plot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);
    QCOMPARE(int(curve->dataSize()), 6);
    QCOMPARE(curve->sizes(), sizes);
    // NoCurve: points are not joined by a line.
    QCOMPARE(curve->style(), QwtPlotCurve::NoCurve);

    // Filled with the tab's colour inside a black outline, in the tab's symbol style, and not
    // in the legend. Colour and style follow their boxes as the user steps through them.
    tab->colorComboBox->setFocus();
    // One step down from the default colour is expected to be red.
    QTest::keyClick(tab->colorComboBox, Qt::Key_Down);
    const QColor color = tab->colorComboBox->selectedColor();
    QCOMPARE(color, QColor(Qt::red));
    QVERIFY(curve->symbol());
    QCOMPARE(curve->symbol()->brush().color(), color);
    QCOMPARE(curve->symbol()->pen().color(), QColor(Qt::black));
    QCOMPARE(int(curve->symbol()->style()), int(QwtSymbol::Ellipse));
    tab->symbolStyleComboBox_2->setFocus();
    // One step down in the style box turns ellipses into rectangles; the fill colour stays.
    QTest::keyClick(tab->symbolStyleComboBox_2, Qt::Key_Down);
    QCOMPARE(int(curve->symbol()->style()), int(QwtSymbol::Rect));
    QCOMPARE(curve->symbol()->brush().color(), color);
    QVERIFY(!curve->testItemAttribute(QwtPlotItem::Legend));
    // Passes when there is no legend at all, or when there is one without an entry for this curve.
    QVERIFY(!window->legend() || !window->legend()->legendWidget(window->plot()->itemToInfo(curve)));

    // On the canvas: the largest magnitude's symbol, filled and outlined; no fill anywhere
    // without symbols.
    QwtPlot* plot = window->plot();
    plot->replot();
    const QImage canvas = plot->canvas()->grab().toImage();
    // Row 4 holds magnitude 10, the largest.
    const int largest = 4;
    const int size = Plot2dMath::symbolPixels(sizes.at(largest));
    const QPointF sample = curve->sample(largest);
    // Data coordinates mapped to canvas pixels, rounded to the nearest pixel.
    const QPoint centre(qRound(plot->transform(QwtPlot::xBottom, sample.x())),
        qRound(plot->transform(QwtPlot::yLeft, sample.y())));
    // Only a symbol of at least 4 pixels has a centre pixel distinct from its outline.
    if (size >= 4) {
        QCOMPARE(canvas.pixelColor(centre), color);
        bool outline = false;
        // Scans three pixels around the right edge, x = size/2 − 1 to size/2 + 1 from the centre,
        // for the black outline.
        for (int dx = size / 2 - 1; dx <= size / 2 + 1; ++dx)
            outline |= canvas.pixelColor(centre + QPoint(dx, 0)) == QColor(Qt::black);
        QVERIFY(outline);
    }
    // Some fill must show exactly when the largest symbol is at least 3 pixels; in the all-zero
    // rows there is none.
    QCOMPARE(countColor(canvas, color) > 0, size >= 3);

    // The line graph page keeps the plain symbols and the legend entry.
    tab->tabWidget->setCurrentIndex(QwtWindow::LineGraph);
    QVERIFY(curve->testItemAttribute(QwtPlotItem::Legend));
    // On the line graph page the same curve gets a gray brush and is listed in the legend again.
    QCOMPARE(curve->symbol()->brush().color(), QColor(Qt::gray));
}

void TestAppEarlierViews::symbolChartStaysOneCurvePerTab()
{
    BuildProfile::setCurrent(&profile1012());
    QVERIFY(startMain());
    const QString many = "SELECT TimestampNumeric, PositionY, Magnitude FROM many";
    QwtWindow* window = openPlot({ many, many }, QwtWindow::SymbolChart);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Two tabs give two curves, each holding all 300 rows with 300 sizes.
    QCOMPARE(window->plot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 2);
    for (QwtWindowTab* tab : window->tabs()) {
        QCOMPARE(int(tab->curve()->dataSize()), 300);
        QCOMPARE(tab->curve()->sizes().size(), 300);
    }
    // Adding a tab adds one curve.
    QTest::mouseClick(window->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(window->plot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 3);

    // A result without numeric columns leaves the axis boxes empty: no points, no symbols.
    QwtWindow* empty = openPlot({ "SELECT Name FROM positions" }, QwtWindow::SymbolChart);
    QVERIFY(QTest::qWaitForWindowExposed(empty));
    QwtWindowTab* tab = empty->tabs().first();
    QCOMPARE(tab->yColumnComboBox->count(), 0);
    QCOMPARE(int(tab->curve()->dataSize()), 0);
    QVERIFY(tab->curve()->sizes().isEmpty());
    // Changing the algorithm and replotting with no points must get through without failing.
    emit tab->symbolSizeAlgorithmComboBox->activated(1);
    empty->plot()->replot();
}

void TestAppEarlierViews::scatterWindowFollowsProfile_data()
{
    QTest::addColumn<const BuildProfile*>("profile");
    QTest::addColumn<bool>("heatMap");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pointTexture"); // "" none, "ScatterPlot/" the folder's first image
    QTest::addColumn<bool>("colorTextures");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("ownLabelFont");
    // Page constants of the point tab, used as the page each tab is expected to start on.
    const int pos = ScatterPlotPointTab::PositionPage;
    const int intensity = ScatterPlotPointTab::IntensityPage;
    const int formPage = ScatterPlotPointTab::RGBColumnPage;
    // Newest sorts and draws 2 decimals in its own bold label font. 1018 keeps colour textures but
    // uses 3 decimals, unsorted. 1012 has no colour textures, and its heat map starts on the RGB
    // column page with a fixed circle image.
    QTest::newRow("newest scatter") << newestFeatures() << false << pos << "" << true << true << 2 << true;
    QTest::newRow("newest heat map") << newestFeatures() << true << intensity << "ScatterPlot/" << true << true << 2 << true;
    QTest::newRow("1018 scatter") << &profile1018() << false << pos << "" << true << false << 3 << false;
    QTest::newRow("1018 heat map") << &profile1018() << true << intensity << "ScatterPlot/" << true << false << 3 << false;
    QTest::newRow("1012 scatter") << &profile1012() << false << pos << "" << false << false << 3 << false;
    QTest::newRow("1012 heat map") << &profile1012() << true << formPage << "Resources/PlotPoint_Circle.png"
                                   << false << false << 3 << false;
}

void TestAppEarlierViews::scatterWindowFollowsProfile()
{
    QFETCH(const BuildProfile*, profile);
    QFETCH(bool, heatMap);
    QFETCH(int, page);
    QFETCH(QString, pointTexture);
    QFETCH(bool, colorTextures);
    QFETCH(bool, sorted);
    QFETCH(int, decimals);
    QFETCH(bool, ownLabelFont);
    BuildProfile::setCurrent(profile);
    QVERIFY(startMain());
    ScatterPlotWindow* window = openScatter({ PositionsQuery, PositionsQuery }, heatMap);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->tabs().size(), 2);

    for (ScatterPlotPointTab* tab : window->tabs()) {
        QCOMPARE(tab->tabWidget->currentIndex(), page);
        if (pointTexture.isEmpty())
            QVERIFY(tab->currentPointTextureFilename().isEmpty());
        else
            QVERIFY2(tab->currentPointTextureFilename().startsWith(QDir::current().absoluteFilePath(pointTexture)),
                qPrintable(tab->currentPointTextureFilename()));
        QCOMPARE(!tab->heatMapColorTexture1Filename().isEmpty(), colorTextures);
        QCOMPARE(!tab->heatMapColorTexture2Filename().isEmpty(), colorTextures);
        // Only a program with colour images has buttons to change them.
        QCOMPARE(!tab->changeTexture1PushButton->isHidden(), profile->heatMapColorTextures);
        QCOMPARE(!tab->changeTexture2PushButton->isHidden(), profile->heatMapColorTextures);
        if (heatMap) {
            QCOMPARE(tab->pointRadiusSpinBox->value(), 12);
            // The heat map picks the last column for Y: Magnitude, the fifth of five.
            QCOMPARE(tab->yColumnComboBox->currentIndex(), tab->yColumnComboBox->count() - 1);
        } else {
            QCOMPARE(tab->pointRadiusSpinBox->value(), 5);
        }
    }
    ScatterPlotWidget* view = window->widget();
    QCOMPARE(window->yAxisRadioButton->isChecked(), heatMap);
    if (heatMap) {
        // The heat map starts looking straight down: height 90 and angle 0.
        QCOMPARE(view->camera().height, 90.0f);
        QCOMPARE(view->camera().angle, 0.0f);
    }

    // Both tabs as plain points on one page: sorted by depth, the two sets interleave into
    // many batches; unsorted, each set is drawn whole in tab order.
    QTRY_VERIFY(view->frameCount() > 0); // once X has mapped the view
    for (ScatterPlotPointTab* tab : window->tabs())
        tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    view->updateGL();
    const ScatterPlotWidget::FrameStats& frame = view->lastFrame();
    // Two tabs of six rows each: 12 points.
    QCOMPARE(frame.pointsDrawn, 12);
    if (!sorted)
        QCOMPARE(frame.drawCalls, 2);
    else if (!heatMap) // a heat map's tabs lie flat in Y = 0, seen from above: equal depths
        QVERIFY(frame.drawCalls > 2);

    // Axis names and tick values.
    QCOMPARE(view->axisNameFont() == QFont(), !ownLabelFont);
    QCOMPARE(view->axisNameFont().bold(), ownLabelFont);
    const QStringList labels = view->lastLabelTexts();
    QVERIFY(labels.size() > 3);
    // The first three labels are the axis names; the rest are tick values.
    QCOMPARE(labels.mid(0, 3), QStringList({ "X", "Y", "Z" }));
    // Optional minus sign, digits, a dot and exactly `decimals` digits: with 3, "10.000" matches
    // but "10.00" does not.
    const QRegularExpression tick(QString("^-?\\d+\\.\\d{%1}$").arg(decimals));
    for (const QString& label : labels.mid(3))
        QVERIFY2(tick.match(label).hasMatch(), qPrintable(label));
    if (!heatMap) // the cube starts at the origin
        QVERIFY(labels.contains(decimals == 3 ? "0.000" : "0.00"));
}

void TestAppEarlierViews::scatterPlanesFollowProfile_data()
{
    QTest::addColumn<const BuildProfile*>("profile");
    QTest::addColumn<double>("nearFactor");
    QTest::addColumn<double>("farFactor");
    QTest::addColumn<bool>("drawsEmptyView");
    // Factors of the camera distance: newest 0.001 and 1000, the earlier profiles 0.1 and 2.2.
    QTest::newRow("newest") << newestFeatures() << 0.001 << 1000.0 << false;
    QTest::newRow("1018") << &profile1018() << 0.1 << 2.2 << true;
    QTest::newRow("1012") << &profile1012() << 0.1 << 2.2 << true;
}

void TestAppEarlierViews::scatterPlanesFollowProfile()
{
    QFETCH(const BuildProfile*, profile);
    QFETCH(double, nearFactor);
    QFETCH(double, farFactor);
    QFETCH(bool, drawsEmptyView);
    BuildProfile::setCurrent(profile);
    QVERIFY(startMain());
    ScatterPlotWindow* window = openScatter({ PositionsQuery }, false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ScatterPlotWidget* view = window->widget();
    QTRY_VERIFY(view->frameCount() > 0);
    view->updateGL();

    // The planes of the projection GL holds: near = m14 / (m10 - 1), far = m14 / (m10 + 1).
    const double distance = view->camera().distance;
    // Recorded by the view, before they are checked against GL itself.
    QCOMPARE(view->lastFrame().nearPlane, distance * nearFactor);
    QCOMPARE(view->lastFrame().farPlane, distance * farFactor);
    // The view's context must be current before glGetDoublev reads its projection.
    view->makeCurrent();
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // Worked example: near 1 and far 3 give m[10] = −2 and m[14] = −3, so −3 / −3 = 1 and −3 / −1
    // = 3.
    const double nearPlane = m[14] / (m[10] - 1.0);
    const double farPlane = m[14] / (m[10] + 1.0);
    // Relative error under 0.1 percent.
    QVERIFY2(qAbs(nearPlane / (distance * nearFactor) - 1.0) < 1e-3, qPrintable(QString::number(nearPlane)));
    // Single precision leaves little of a far plane a million times the near one.
    QVERIFY2(qAbs(farPlane / (distance * farFactor) - 1.0) < 0.2, qPrintable(QString::number(farPlane)));

    // A view of no size: the earlier programs still build and draw the points, without a
    // projection; the newest stops once the view is cleared.
    const int frames = view->frameCount();
    // Zero height; the earlier profiles still count a frame.
    view->resize(view->width(), 0);
    view->updateGL();
    QCOMPARE(view->frameCount() > frames, drawsEmptyView);
    if (drawsEmptyView) {
        // One tab of six points, with a near plane of 0.
        QCOMPARE(view->lastFrame().pointsDrawn, 6);
        QCOMPARE(view->lastFrame().nearPlane, 0.0);
    }
}

void TestAppEarlierViews::formIconsFollowProfile_data()
{
    QTest::addColumn<const BuildProfile*>("profile");
    // File names the form buttons must read, in the order of the comment beside each column.
    QTest::addColumn<QStringList>("pie");   // Edit SQL, columns, Edit Tick
    QTest::addColumn<QStringList>("plot");  // points, background, Edit SQL, Edit Tick, clear
    QTest::addColumn<QStringList>("scatter"); // points, background, grid, camera, Edit SQL, Edit Tick
    QTest::newRow("1018") << &profile1018()
                          << QStringList { "edit_sql", "pie_chart_columns", "edit_tick" }
                          << QStringList { "2d_graph", "background", "edit_sql", "edit_tick", "clear_text" }
                          << QStringList { "point_graph", "background", "grid", "camera", "edit_sql", "edit_tick" };
    QTest::newRow("1012") << &profile1012()
                          << QStringList { "DW_EditSQL", "DW_PieChartColumns", "DW_EditTick" }
                          << QStringList { "DW_Points", "DW_Background", "DW_EditSQL", "DW_EditTick", "ClearTextButton" }
                          << QStringList { "DW_Points", "DW_Background", "DW_Grid", "DW_Camera", "DW_EditSQL", "DW_EditTick" };
}

void TestAppEarlierViews::formIconsFollowProfile()
{
    QFETCH(const BuildProfile*, profile);
    QFETCH(QStringList, pie);
    QFETCH(QStringList, plot);
    QFETCH(QStringList, scatter);
    BuildProfile::setCurrent(profile);
    // Every expected file in a colour of its own, so each button shows which file it read.
    QStringList files = pie + plot + scatter;
    // Names shared between windows, such as the Edit SQL icon, get a single file and colour.
    files.removeDuplicates();
    QHash<QString, QColor> colors;
    for (int i = 0; i < files.size(); ++i) {
        QImage image(16, 16, QImage::Format_RGB32);
        // Hues spread evenly by integer division: 1018's nine unique names give 0, 39, 79, and so
        // on, so no two files share a colour.
        image.fill(QColor::fromHsv(i * 359 / files.size(), 255, 200));
        QVERIFY(image.save("Resources/" + files.at(i) + ".png"));
        // Stores the pixel read back from the image, so the comparison matches whatever the RGB32
        // format keeps of the colour.
        colors.insert(files.at(i), image.pixelColor(8, 8));
    }
    const auto check = [&colors](const QIcon& icon, const QString& file) {
        return iconCentre(icon) == colors.value(file);
    };

    // The form-only subclass needs no database and runs no queries.
    FormOnlyPieWindow pieWindow;
    QVERIFY(check(pieWindow.actionEdit_SQL->icon(), pie.at(0)));
    QVERIFY(check(pieWindow.actionShow_Columns->icon(), pie.at(1)));
    QVERIFY(check(pieWindow.actionEdit_Tick->icon(), pie.at(2)));

    QwtWindow plotWindow;
    QVERIFY(check(plotWindow.actionPoints->icon(), plot.at(0)));
    QVERIFY(check(plotWindow.actionBackground->icon(), plot.at(1)));
    QVERIFY(check(plotWindow.actionEditSQL->icon(), plot.at(2)));
    QVERIFY(check(plotWindow.actionEdit_Tick->icon(), plot.at(3)));
    // Both clear buttons take their icon from the same file.
    QVERIFY(check(plotWindow.clearXAxisButton->icon(), plot.at(4)));
    QVERIFY(check(plotWindow.clearTitleButton->icon(), plot.at(4)));

    ScatterPlotWindow scatterWindow;
    QVERIFY(check(scatterWindow.actionPoints->icon(), scatter.at(0)));
    QVERIFY(check(scatterWindow.actionBackground->icon(), scatter.at(1)));
    QVERIFY(check(scatterWindow.actionPlanes->icon(), scatter.at(2)));
    QVERIFY(check(scatterWindow.actionCamera->icon(), scatter.at(3)));
    QVERIFY(check(scatterWindow.actionEdit_SQL->icon(), scatter.at(4)));
    QVERIFY(check(scatterWindow.actionEdit_Tick->icon(), scatter.at(5)));
}

LV_TEST_MAIN(TestAppEarlierViews)
#include "test_app_earlierviews.moc"
