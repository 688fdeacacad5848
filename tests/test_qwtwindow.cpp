// The 2D plot window in the main window's workspace: opening it from the SQL query tool, its
// tabs, zoom and scroll bars, legend, timeline markers, label columns, background, and saving
// it in layouts.
#include "support/TabNameCases.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/plot2d/HistogramItem.h"
#include "views/plot2d/QwtModelScaleDraw.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindow.h"
#include "views/plot2d/QwtWindowTab.h"
#include "views/plot2d/ScrollBar.h"
#include "views/plot2d/Zoomer.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/QueryInputTab.h"
#include "widgets/QtColorComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>

namespace {

// A click on a check box's indicator.
void clickCheckBox(QCheckBox* box)
{
    // Clicks 6 pixels from the left edge at mid-height, where the indicator sits in a
    // left-to-right layout. A real mouse click goes through the widget's own handling and emits
    // clicked(), which setChecked() would not.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// The default query for most tests. The alias Y is what the column combo boxes show, and it makes
// the curve's default title "Y=f(TimestampNumeric)".
const char* const PositionsQuery
    = "SELECT TimestampNumeric, PositionY AS Y, Magnitude, Name FROM positions";

// Returns the tag names of the element's direct children in document order, keeping duplicates, so
// tests can check both order and counts. An element without children gives an empty list.
QStringList domKeys(const QDomElement& element)
{
    // Filled in sibling order. A null element yields no children, so the list stays empty.
    QStringList keys;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        keys << e.tagName();
    return keys;
}

}

// Each test function runs against a fresh working directory, a freshly started main window and a
// newly filled positions database, all set up in init() and torn down in cleanup().
class TestQwtWindow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, including each data row of data-driven tests.
    void init();
    // QtTest calls this after every test function, even when a check has failed.
    void cleanup();

    void opensFromTheQueryTool_data();
    void opensFromTheQueryTool();
    void tabsColoursCloneAndClose();
    void curveAndHistogramFromTheRows();
    void settingChangesDoNotReadTheResultAgain();
    void symbolSizesFromMagnitudes();
    void autoscaleZoomAndScrollBars();
    void legendClickSelectsTheTab();
    void timelineMovesMarkersWithOneReplot();
    void twoTabsSurviveALayout();
    void labelColumnsFollowTheFirstTab();
    void windowWithoutTabsIsSafe();
    void backgroundImage();
    void fixedScales_data();
    void fixedScales();
    void scaleCombosListEachColumnOnce();
    void loadedTabKeepsPageAndLabel_data();
    void loadedTabKeepsPageAndLabel();
    void tabNamesFromALayoutAreCut_data();
    void tabNamesFromALayoutAreCut();
    void optionsLeaveOutProfileFeatures();
    void nonFiniteValuesAreSkippedLikeNulls();
    void zoomBeyondTheBaseKeepsSlidersInRange();

private:
    // Opens a plot window over the test database with one database entry per query and gives it a
    // numbered title.
    QwtWindow* open(const QStringList& queries, int plotType = 0);

    // Owned here: created in init() and deleted in cleanup() after the working directory has been
    // moved out of it.
    QTemporaryDir* m_dir = nullptr;
    Lumivane* m_main = nullptr;
    // Scripted answers for dialogs. cleanup() fails the test if any scripted answer was never
    // asked for.
    ScriptedPrompts* m_prompts = nullptr;
    // Path of the SQLite file created inside m_dir by init().
    QString m_db;
};

void TestQwtWindow::init()
{
    // The database file and every saved layout below are written inside this directory.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    m_main = MainWindowFixture::start();
    m_main->resize(1200, 950);
    m_main->registerWindowFactories();
    m_db = m_dir->filePath("positions.sqlite");
    // Column names match PositionsQuery, which renames PositionY to Y.
    QStringList statements { "CREATE TABLE positions (TimestampNumeric REAL, PositionY REAL, "
                             "Magnitude REAL, Name TEXT)" };
    // Twenty rows. TimestampNumeric is 10*i (0..190), PositionY is i%5+1 (1..5) except row 7,
    // which is NULL, Magnitude is 2*i (0..38) and Name is n0..n19. Row 7 would otherwise have had
    // y = 7%5+1 = 3.
    for (int i = 0; i < 20; ++i) {
        statements << QString("INSERT INTO positions VALUES (%1, %2, %3, 'n%4')")
                          .arg(10 * i)
                          .arg(i == 7 ? QString("NULL") : QString::number(i % 5 + 1))
                          .arg(i * 2)
                          .arg(i);
    }
    // A failed QVERIFY in init() fails the current test function before its body runs.
    QVERIFY(TestSupport::execOnDatabase(m_db, statements));
    QVERIFY(m_main->loadDatabase(m_db));
}

void TestQwtWindow::cleanup()
{
    // Windows are closed while the main window still exists, before the fixture stops it.
    m_main->closeAllWorkspaceWindows();
    MainWindowFixture::stop(m_main);
    // Every answer scripted with answerText or answerButton must have been taken by a dialog.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // The working directory is moved out before the temporary directory it points into is deleted.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

// createQwtWindow pairs queries with databases by position, so the list repeats m_db once per
// query. windowWithoutTabsIsSafe shows that unmatched entries make no tab.
QwtWindow* TestQwtWindow::open(const QStringList& queries, int plotType)
{
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << m_db;
    QwtWindow* window = m_main->createQwtWindow(queries, databases, plotType);
    // The title base is "Line Graph" whatever the plot type, which is unlike the windows opened
    // from the query tool.
    m_main->setNumberedWindowTitle(window, "Line Graph", window->databaseName());
    return window;
}

// Each row gives the query tool's action object name, the expected title prefix and the inner page
// the single tab should show: 0 line, 1 histogram, 2 symbol.
void TestQwtWindow::opensFromTheQueryTool_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("page");
    QTest::newRow("Line Graph") << "actionLine_Graph" << "Line Graph" << 0;
    QTest::newRow("Histogram") << "actionHistogram" << "Histogram" << 1;
    QTest::newRow("Symbol Chart") << "actionBubble_Chart" << "Symbol Chart" << 2;
}

void TestQwtWindow::opensFromTheQueryTool()
{
    QFETCH(QString, action);
    QFETCH(QString, base);
    QFETCH(int, page);
    // The tool starts with no queries and a single database. The query text is put into its first
    // input tab below.
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList(m_db));
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    inputs.first()->replaceText(PositionsQuery);
    // The action is found by its object name and triggered as if chosen from the menu.
    tool->findChild<QAction*>(action)->trigger();

    // The newly created window is the last one in the workspace list.
    auto* window = qobject_cast<QwtWindow*>(m_main->workspace()->windowList().last());
    QVERIFY(window);
    // The title has the form "<base>:<number> <database path>".
    QVERIFY(window->windowTitle().startsWith(base + ":"));
    QVERIFY(window->windowTitle().endsWith(" " + m_db));
    QCOMPARE(window->tabs().size(), 1);
    QwtWindowTab* tab = window->tabs().first();
    QCOMPARE(tab->tabWidget->currentIndex(), page);
    QCOMPARE(window->tabWidget->tabText(0), QString("P1"));
    // Exactly one of the tab's items is on the plot.
    QCOMPARE(tab->histogram()->plot() == window->plot(), page == 1);
    QCOMPARE(tab->curve()->plot() == window->plot(), page != 1);
    // The x and y combo boxes default to the first and second columns of the result.
    QCOMPARE(tab->xColumnComboBox->currentText(), QString("TimestampNumeric"));
    QCOMPARE(tab->yColumnComboBox->currentText(), QString("Y"));
    // The window has room for its plot in the workspace.
    QMdiSubWindow* frame = Workspace::frameOf(window);
    QVERIFY(frame);
    QVERIFY(window->plot()->width() > 200 && window->plot()->height() > 200);
}

void TestQwtWindow::tabsColoursCloneAndClose()
{
    // Three queries give three tabs, each taking the colour index equal to its position.
    QwtWindow* window = open({ PositionsQuery, PositionsQuery, PositionsQuery });
    QCOMPARE(window->tabs().size(), 3);
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        texts << window->tabWidget->tabText(i);
        QCOMPARE(window->tabs()[i]->colorComboBox->currentIndex(), i);
    }
    QCOMPARE(texts, (QStringList { "P1", "P2", "P3" }));

    // Clone the second tab: P4, same query, default styles.
    window->tabs()[1]->linePenWidthSpinBox->setValue(5);
    // The Add button clones the current tab, so the second tab is selected first.
    window->tabWidget->setCurrentIndex(1);
    QTest::mouseClick(window->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(window->tabs().size(), 4);
    QCOMPARE(window->tabWidget->tabText(3), QString("P4"));
    QCOMPARE(window->tabs()[3]->rows().queryText(), QString(PositionsQuery));
    // The clone keeps the query but not the source tab's pen width of 5.
    QCOMPARE(window->tabs()[3]->linePenWidthSpinBox->value(), 1);

    // Closing P2 with its close button deletes its page and tab; the next clone is P5.
    QPointer<QWidget> page = window->tabWidget->widget(1);
    QPointer<QwtWindowTab> closed = window->tabs()[1];
    QWidget* closeButton = window->tabWidget->tabBar()->tabButton(1, QTabBar::RightSide);
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(window->tabs().size(), 3);
    QTRY_VERIFY(!page && !closed);
    // Numbering continues after P4 and does not reuse the freed P2.
    QTest::mouseClick(window->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(window->tabWidget->tabText(window->tabWidget->count() - 1), QString("P5"));

    // An emptied label becomes "P" and the page's position.
    QwtWindowTab* third = window->tabs()[1]; // was P3, now second
    // The label is committed with Return, which also sets the legend entry through the curve
    // title.
    third->windowTabLineEdit->setFocus();
    third->windowTabLineEdit->setText("Speed");
    QTest::keyClick(third->windowTabLineEdit, Qt::Key_Return);
    QCOMPARE(window->tabWidget->tabText(1), QString("Speed"));
    QCOMPARE(third->curve()->title().text(), QString("Speed"));
    third->windowTabLineEdit->clear();
    QTest::keyClick(third->windowTabLineEdit, Qt::Key_Return);
    // The fallback name uses the page's new position, index 1 gives "P2", and the curve title
    // falls back to the y=f(x) form.
    QCOMPARE(window->tabWidget->tabText(1), QString("P2"));
    QCOMPARE(third->curve()->title().text(), QString("Y=f(TimestampNumeric)"));

    // The last tab cannot be closed.
    while (window->tabWidget->count() > 1)
        window->on_tabWidget_tabCloseRequested(0);
    window->on_tabWidget_tabCloseRequested(0);
    QCOMPARE(window->tabWidget->count(), 1);
    QCOMPARE(window->tabs().size(), 1);
}

void TestQwtWindow::curveAndHistogramFromTheRows()
{
    QwtWindow* window = open({ PositionsQuery }, QwtWindow::Histogram);
    QwtWindowTab* tab = window->tabs().first();
    // The row with a NULL y is left out.
    QCOMPARE(int(tab->curve()->dataSize()), 19);
    // Ten bars over 0..190, standing over the x values they sum.
    QCOMPARE(tab->binCount(), 10);
    QCOMPARE(tab->histogram()->sample(0).interval.minValue(), 0.0);
    QCOMPARE(tab->histogram()->sample(9).interval.maxValue(), 190.0);
    // The default width is the x range over ten bins: (190 - 0) / 10 = 19.
    QCOMPARE(tab->histogramIntervalDoubleSpinBox->value(), 19.0);
    double total = 0;
    for (int j = 0; j < tab->binCount(); ++j)
        total += tab->histogram()->sample(j).value;
    // Each y value 1..5 occurs four times, summing to 60. Row 7's would-be 3 is missing, which
    // leaves 57.
    QCOMPARE(total, 4 * (1.0 + 2 + 3 + 4 + 5) - (7 % 5 + 1)); // every y but the NULL row

    // An interval of 50 gives three bars; the division count follows.
    tab->histogramIntervalDoubleSpinBox->setValue(50);
    // With 190 / 50 = 3.8, the tab settles on three bars and writes that count back to the
    // division spin box.
    QCOMPARE(tab->binCount(), 3);
    QCOMPARE(tab->divisionCountSpinBox->value(), 3);
    // Intervals that give no sound bin count keep the bars.
    for (double bad : { 0.0, -5.0 }) {
        tab->histogramIntervalDoubleSpinBox->setValue(bad);
        QCOMPARE(tab->binCount(), 3);
    }
    // Far below the range: clamped, not millions of bins.
    tab->histogramIntervalDoubleSpinBox->setValue(0.000001);
    // Unclamped, 190 / 0.000001 would be 190,000,000 bins.
    QVERIFY(tab->binCount() > 3 && tab->binCount() <= 100000);
    // Setting the division count directly gives exactly that many bars.
    tab->divisionCountSpinBox->setValue(4);
    QCOMPARE(tab->binCount(), 4);
}

void TestQwtWindow::settingChangesDoNotReadTheResultAgain()
{
    QwtWindow* window = open({ PositionsQuery });
    QwtWindowTab* tab = window->tabs().first();
    // Counts column reads from the query result. Opening already read at least the x and y
    // columns.
    const int reads = tab->columnCache().columnReads();
    QVERIFY(reads >= 2);
    tab->curveStyleComboBox->setCurrentIndex(2);
    // setCurrentIndex does not emit activated(), which Qt only sends for user choices, so the
    // signal is emitted by hand to reach the tab's handler.
    emit tab->curveStyleComboBox->activated(2);
    tab->tabWidget->setCurrentIndex(QwtWindowTab::HistogramPage);
    tab->tabWidget->setCurrentIndex(QwtWindowTab::LinePage);
    tab->divisionCountSpinBox->setValue(3);
    // Re-choosing the same x column must be served from the cache.
    emit tab->xColumnComboBox->activated(tab->xColumnComboBox->currentText());
    QCOMPARE(tab->columnCache().columnReads(), reads);
    // The symbol page needs the magnitudes once.
    tab->tabWidget->setCurrentIndex(QwtWindowTab::SymbolPage);
    tab->tabWidget->setCurrentIndex(QwtWindowTab::LinePage);
    tab->tabWidget->setCurrentIndex(QwtWindowTab::SymbolPage);
    // Visiting the symbol page twice costs a single extra read: the magnitudes are cached after
    // the first visit.
    QCOMPARE(tab->columnCache().columnReads(), reads + 1);
}

void TestQwtWindow::symbolSizesFromMagnitudes()
{
    QwtWindow* window = open({ PositionsQuery }, QwtWindow::SymbolChart);
    QwtWindowTab* tab = window->tabs().first();
    // The magnitude combo box picks the column named Magnitude.
    QCOMPARE(tab->symbolMagnitudeComboBox->currentText(), QString("Magnitude"));
    tab->symbolSizeAlgorithmComboBox->setCurrentIndex(1); // Diameter
    emit tab->symbolSizeAlgorithmComboBox->activated(1);
    // Base = smallest magnitude (0); the NULL-y row is skipped with its magnitude.
    QVector<double> expected;
    for (int i = 0; i < 20; ++i)
        if (i != 7)
            expected << 2.0 * i;
    QCOMPARE(tab->curve()->sizes(), expected);
    // A baseline above every magnitude: no per-point sizes, the fixed size is used.
    clickCheckBox(tab->absoluteBaselineCheckbox);
    tab->baselineSymbolDoubleSpinBox->setValue(1000);
    QVERIFY(tab->curve()->sizes().isEmpty());
    // Line page: never per-point sizes.
    tab->baselineSymbolDoubleSpinBox->setValue(0);
    QVERIFY(!tab->curve()->sizes().isEmpty());
    tab->tabWidget->setCurrentIndex(QwtWindowTab::LinePage);
    QVERIFY(tab->curve()->sizes().isEmpty());
}

void TestQwtWindow::autoscaleZoomAndScrollBars()
{
    QwtWindow* window = open({ PositionsQuery });
    // The canvas needs its real geometry before mouse positions and scroll bar placement can be
    // checked.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QwtPlot* plot = window->plot();
    QWidget* canvas = plot->canvas();
    // The margins are taken before any zoom so the space the scroll bars take can be measured and
    // later checked as returned.
    const int marginH = plot->plotLayout()->canvasMargin(QwtPlot::xTop);
    const int marginV = plot->plotLayout()->canvasMargin(QwtPlot::yRight);

    // Unchecking Autoscale copies the scales shown into the spin boxes.
    window->dockWidget_2->show();
    clickCheckBox(window->autoscaleAxes);
    QVERIFY(!window->autoscaleAxes->isChecked());
    QVERIFY(window->xAxisMinSpinBox->isEnabled());
    const QwtScaleDiv bottom = plot->axisScaleDiv(QwtPlot::xBottom);
    QCOMPARE(window->xAxisMinSpinBox->value(), bottom.lowerBound());
    QCOMPARE(window->xAxisMaxSpinBox->value(), bottom.upperBound());
    // The spin boxes step by a tenth of the shown range.
    QCOMPARE(window->xAxisMinSpinBox->singleStep(), (bottom.upperBound() - bottom.lowerBound()) / 10);
    // Checking it again autoscales.
    clickCheckBox(window->autoscaleAxes);
    QVERIFY(plot->axisAutoScale(QwtPlot::xBottom) && plot->axisAutoScale(QwtPlot::yLeft));

    // A rubber band over the middle of the canvas zooms in.
    const QPoint from(canvas->width() / 4, canvas->height() / 4);
    const QPoint to(canvas->width() / 2, canvas->height() / 2);
    QSignalSpy zoomed(window->zoomer(), SIGNAL(zoomed(QRectF)));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(zoomed.count(), 1);
    // Zooming turns autoscale off, since the axes now follow the zoom rectangle.
    QVERIFY(!window->autoscaleAxes->isChecked());
    const QRectF zoom = window->zoomer()->zoomRect();
    // The spin box holds the zoom's left edge rounded to four decimals, so 47.123456 shows as
    // qRound(471234.56) / 10000 = 47.1235.
    QCOMPARE(window->xAxisMinSpinBox->value(), qRound(zoom.left() * 10000) / 10000.0);
    QVERIFY(window->xAxisMinSpinBox->value() < window->xAxisMaxSpinBox->value());
    ScrollBar* hBar = window->zoomer()->horizontalScrollBar();
    ScrollBar* vBar = window->zoomer()->verticalScrollBar();
    QVERIFY(hBar && vBar);
    QVERIFY(hBar->isVisible() && vBar->isVisible());
    QVERIFY(window->zoomer()->cornerWidget() && window->zoomer()->cornerWidget()->isVisible());
    // The horizontal bar lies along the top, the vertical one along the right.
    QVERIFY(hBar->geometry().top() < canvas->height() / 2);
    QVERIFY(vBar->geometry().left() > canvas->width() / 2);
    // This is the extra top margin the horizontal scroll bar takes from the plot layout.
    const int takenH = plot->plotLayout()->canvasMargin(QwtPlot::xTop) - marginH;
    QVERIFY(takenH > 0);

    // Hiding and showing the window does not let the margins creep.
    window->hide();
    window->zoomer()->updateScrollBars();
    window->show();
    window->zoomer()->updateScrollBars();
    QCOMPARE(plot->plotLayout()->canvasMargin(QwtPlot::xTop) - marginH, takenH);

    // Dragging the horizontal bar pans on x only and is seen as a zoom.
    const QRectF before = window->zoomer()->zoomRect();
    // Moving the bar by half a page shifts the zoom rectangle to the right without touching y.
    hBar->setValue(hBar->value() + hBar->pageStep() / 2);
    QCOMPARE(zoomed.count(), 2);
    const QRectF after = window->zoomer()->zoomRect();
    QVERIFY(after.left() > before.left());
    QCOMPARE(after.top(), before.top());
    QCOMPARE(window->xAxisMinSpinBox->value(), qRound(after.left() * 10000) / 10000.0);

    // Right click: one step back to the base; bars, corner and margins go.
    QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, to);
    // One right click reaches index 0, so panning replaced the zoom level rather than pushing a
    // new one.
    QCOMPARE(int(window->zoomer()->zoomRectIndex()), 0);
    QVERIFY(!hBar->isVisible() && !vBar->isVisible());
    QVERIFY(!window->zoomer()->cornerWidget()->isVisible());
    // Both margins return exactly to their values from before the zoom.
    QCOMPARE(plot->plotLayout()->canvasMargin(QwtPlot::xTop), marginH);
    QCOMPARE(plot->plotLayout()->canvasMargin(QwtPlot::yRight), marginV);
}

void TestQwtWindow::legendClickSelectsTheTab()
{
    QwtWindow* window = open({ PositionsQuery, PositionsQuery });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->legend());
    // Starting from the first tab makes the switch to the second one visible.
    window->tabWidget->setCurrentIndex(0);
    QwtWindowTab* second = window->tabs()[1];
    // Looks up the legend widget drawn for the second tab's curve.
    QWidget* entry = window->legend()->legendWidget(window->plot()->itemToInfo(second->curve()));
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    QCOMPARE(window->tabWidget->currentIndex(), 1);

    // Unchecking "Display Legend" removes it; checking brings it back at the bottom.
    window->dockWidget_2->show();
    // Removing the legend clears both the window's legend and the one attached to the plot.
    clickCheckBox(window->displayLegendCheckBox);
    QVERIFY(!window->legend());
    QVERIFY(!window->plot()->legend());
    clickCheckBox(window->displayLegendCheckBox);
    QVERIFY(window->legend());
    QCOMPARE(window->plot()->plotLayout()->legendPosition(), QwtPlot::BottomLegend);
}

void TestQwtWindow::timelineMovesMarkersWithOneReplot()
{
    QwtWindow* window = open({ PositionsQuery, PositionsQuery, PositionsQuery, PositionsQuery });
    // Lets queued setup work finish so it is not counted as a replot below.
    QCoreApplication::processEvents();
    m_main->timestampColumnComboBox->setCurrentText("TimestampNumeric");
    m_main->recomputeTimelineRange();
    QCoreApplication::processEvents();
    // The column reads summed over all tabs, taken before the slider moves.
    int reads = 0;
    for (QwtWindowTab* tab : window->tabs())
        reads += tab->columnCache().columnReads();
    const int replots = window->replotCount();

    m_main->timelineSlider->setValue(100);
    m_main->syncModelsToSlider();
    // Syncing to the slider only schedules a replot. Nothing is drawn before the event loop runs.
    QCOMPARE(window->replotCount(), replots); // deferred ...
    QCoreApplication::processEvents();
    QCOMPARE(window->replotCount(), replots + 1); // ... and once for all four tabs
    QVERIFY(window->firstTimeMarker().isVisible());
    // Both time markers move to the slider's value of 100.
    QCOMPARE(window->firstTimeMarker().xValue(), 100.0);
    QCOMPARE(window->lastTimeMarker().xValue(), 100.0);
    int readsAfter = 0;
    for (QwtWindowTab* tab : window->tabs())
        readsAfter += tab->columnCache().columnReads();
    // Moving markers uses the cached columns and reads nothing new.
    QCOMPARE(readsAfter, reads);
    QCOMPARE(window->modelCount(), 4);
    // Timestamps are 10*i, so 100 belongs to row 10.
    QCOMPARE(window->modelAt(3)->animLastRow, 10);
}

void TestQwtWindow::twoTabsSurviveALayout()
{
    QwtWindow* window = open({ PositionsQuery, PositionsQuery });
    window->graphTitleLineEdit->setText("Positions");
    window->xAxisLineEdit->setText("Time");
    window->displayGrid->setChecked(false);
    window->xAxisMajorTicksSpinbox->setValue(7);
    QwtWindowTab* first = window->tabs()[0];
    QwtWindowTab* second = window->tabs()[1];
    first->linePenWidthSpinBox->setValue(3);
    first->curveStyleComboBox->setCurrentIndex(2);
    emit first->curveStyleComboBox->activated(2);
    second->tabWidget->setCurrentIndex(QwtWindowTab::HistogramPage);
    second->divisionCountSpinBox->setValue(4);
    second->baselineDoubleSpinBox->setValue(1.5);
    // Names the second tab through the window rather than through its label field.
    window->setTabName("Speed", second);
    window->bottomScaleComboBox->setCurrentText("Name");
    // Applies the chosen label column to the bottom axis so it is part of the captured state.
    window->applyBottomScaleColumn();
    const QwtWindowState saved = window->captureState();
    QCOMPARE(saved.tabs.size(), 2);

    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    // Each saved window is a SaveableWindow element under the layout's current element.
    const QDomElement element = document.current().firstChildElement("SaveableWindow");
    const QStringList keys = domKeys(element);
    // The first five children are the window header in a fixed order, ahead of the window's own
    // settings.
    QCOMPARE(keys.mid(0, 5), (QStringList { "WindowTypeId", "WindowTitle", "VersionNumber",
                                 "geo_data", "layout_data" }));
    // One WindowTabs element per tab, all placed right after the legend check box and before the
    // closing bottom scale entry.
    QCOMPARE(keys.count("WindowTabs"), 2);
    QCOMPARE(keys.indexOf("WindowTabs"), keys.indexOf("displayLegendCheckBox") + 1);
    QCOMPARE(keys.last(), QString("bottomScaleComboBoxText"));
    // Children of the first tab's element: the query comes first and the tab name last.
    const QStringList tabKeys = domKeys(element.firstChildElement("WindowTabs"));
    QCOMPARE(tabKeys.count("histogramAlignmentComboBox"), 2);
    QCOMPARE(tabKeys.first(), QString("queryString"));
    QCOMPARE(tabKeys.last(), QString("TabName"));

    m_main->closeAllWorkspaceWindows();
    // Loading recreates the window from the document alone, since every window was closed first.
    QVERIFY(m_main->loadLayout(document));
    auto* restored = qobject_cast<QwtWindow*>(m_main->workspace()->windowList().last());
    QVERIFY(restored);
    QVERIFY(restored->windowTitle().endsWith(" " + m_db));
    const QwtWindowState loaded = restored->captureState();
    QCOMPARE(loaded.tabs.size(), 2);
    QCOMPARE(loaded.graphTitle, QString("Positions"));
    QCOMPARE(loaded.xAxisTitle, QString("Time"));
    QCOMPARE(loaded.displayGrid, false);
    QCOMPARE(loaded.xMajorTicks, 7);
    QCOMPARE(loaded.bottomScaleColumn, QString("Name"));
    QCOMPARE(restored->bottomScaleDraw()->columnName(), QString("Name"));
    // The bottom scale labels read from the first tab's model after loading.
    QCOMPARE(restored->bottomScaleDraw()->model(), restored->tabs()[0]->rows().model());
    // Compares the tab settings one field at a time between the captured and the reloaded state.
    for (int i = 0; i < 2; ++i) {
        const QwtWindowTabState& a = saved.tabs[i];
        const QwtWindowTabState& b = loaded.tabs[i];
        QCOMPARE(b.query, a.query);
        QCOMPARE(b.databaseName, a.databaseName);
        QCOMPARE(b.page, a.page);
        QCOMPARE(b.penWidth, a.penWidth);
        QCOMPARE(b.curveStyle, a.curveStyle);
        QCOMPARE(b.divisionCount, a.divisionCount);
        QCOMPARE(b.baseline, a.baseline);
        QCOMPARE(b.colorIndex, a.colorIndex);
        QCOMPARE(b.xColumn, a.xColumn);
    }
    QCOMPARE(restored->tabWidget->tabText(1), QString("Speed"));
    // The reloaded histogram tab keeps its four bins and baseline and is attached to the new plot.
    QCOMPARE(restored->tabs()[1]->binCount(), 4);
    QCOMPARE(restored->tabs()[1]->histogram()->baseline(), 1.5);
    QCOMPARE(restored->tabs()[1]->histogram()->plot(), restored->plot());
    QCOMPARE(restored->tabs()[0]->curve()->style(), QwtPlotCurve::Sticks);
    // Autoscale was checked: both axes autoscale after loading.
    QVERIFY(restored->autoscaleAxes->isChecked());
    QVERIFY(restored->plot()->axisAutoScale(QwtPlot::xBottom));
    QVERIFY(restored->plot()->axisAutoScale(QwtPlot::yLeft));
}

void TestQwtWindow::labelColumnsFollowTheFirstTab()
{
    QwtWindow* window = open({ PositionsQuery, PositionsQuery });
    // Index 0 is the "<Default>" entry, and column names follow it.
    QCOMPARE(window->bottomScaleComboBox->itemText(0), QString("<Default>"));
    QVERIFY(window->bottomScaleComboBox->findText("Name") > 0);
    window->bottomScaleComboBox->setCurrentText("Name");
    // The activated(QString) signal is what applies the chosen column, so it is emitted by hand
    // after setting the text.
    emit window->bottomScaleComboBox->activated(QString("Name"));
    QCOMPARE(window->bottomScaleDraw()->model(), window->tabs()[0]->rows().model());
    const QwtScaleDiv div = window->plot()->axisScaleDiv(QwtPlot::xBottom);
    // The autoscaled x axis starts at the first row's timestamp of 0, whose Name is "n0".
    QCOMPARE(window->bottomScaleDraw()->label(div.lowerBound()).text(), QString("n0"));

    // Closing the first tab: the labels come from the new first tab.
    window->on_tabWidget_tabCloseRequested(0);
    QCOMPARE(window->bottomScaleDraw()->model(), window->tabs()[0]->rows().model());
    // Lets queued events and deferred deletions run before checking that the scale draw still has
    // a model.
    QTest::qWait(150);
    QVERIFY(window->bottomScaleDraw()->model());
}

void TestQwtWindow::windowWithoutTabsIsSafe()
{
    // More databases than queries: only complete pairs make tabs.
    QwtWindow* window = m_main->createQwtWindow({ PositionsQuery }, { m_db, m_db }, 0);
    QCOMPARE(window->tabs().size(), 1);
    // With no queries the window has no tabs, and each call below must return on it without
    // failing.
    QwtWindow* empty = m_main->createQwtWindow(QStringList(), QStringList(), 0);
    QCOMPARE(empty->modelCount(), 0);
    // An index past the end gives a null model.
    QCOMPARE(empty->modelAt(0), nullptr);
    QCOMPARE(empty->databaseName(), QString());
    empty->actionEdit_Tick->trigger();
    empty->applyLeftScaleColumn();
    empty->on_addPlotPushButton_released();
    empty->setTimeMarkers(0, 0, 1, 2);
    QCoreApplication::processEvents();
    XmlStateDocument document("Layout");
    // A round trip through the document keeps the window at zero models.
    QVERIFY(XmlWindowStates::save(*empty, document));
    QVERIFY(XmlWindowStates::load(*empty, document));
    QCOMPARE(empty->modelCount(), 0);
}

void TestQwtWindow::backgroundImage()
{
    QwtWindow* window = open({ PositionsQuery });
    window->dockWidget_2->show();
    // A file that is no image changes nothing and says nothing.
    QFile bogus(m_dir->filePath("bogus.png"));
    QVERIFY(bogus.open(QIODevice::WriteOnly));
    bogus.write("not an image");
    bogus.close();
    // The next file dialog returns this path.
    m_prompts->answerText(bogus.fileName());
    QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    // The file dialog was opened once, and no message box followed the failed load.
    QCOMPARE(m_prompts->titles(), QStringList("Open Image"));
    // No watermark is attached to the plot, and clearing stays disabled.
    QVERIFY(!window->watermark().plot());
    QVERIFY(!window->clearBackgroundButton->isEnabled());

    // A solid 8x8 image, so any pixel of the stretched background shows its colour.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QString good = m_dir->filePath("green.png");
    QVERIFY(picture.save(good));
    m_prompts->answerText(good);
    QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    QCOMPARE(window->watermark().plot(), window->plot());
    QCOMPARE(window->backgroundFilename(), good);
    QVERIFY(window->clearBackgroundButton->isEnabled());
    // Samples one pixel of the grabbed canvas at x = 5, a third of the way down.
    const auto greenCanvas = [&]() {
        const QImage canvas = window->plot()->canvas()->grab().toImage();
        return QColor(canvas.pixel(5, canvas.height() / 3)) == QColor(0, 200, 0);
    };
    QVERIFY(greenCanvas());

    // Over a background, a file that does not load keeps it, silently.
    m_prompts->answerText(bogus.fileName());
    QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    // Titles pile up over the whole test: three file dialogs and nothing else.
    QCOMPARE(m_prompts->titles(), (QStringList { "Open Image", "Open Image", "Open Image" }));
    QCOMPARE(window->watermark().plot(), window->plot());
    QCOMPARE(window->backgroundFilename(), good);
    QVERIFY(window->clearBackgroundButton->isEnabled());
    QVERIFY(greenCanvas());

    // A cleared background is not brought back by a file that does not load.
    QTest::mouseClick(window->clearBackgroundButton, Qt::LeftButton);
    QVERIFY(!window->watermark().plot());
    QCOMPARE(window->backgroundFilename(), QString());
    m_prompts->answerText(bogus.fileName());
    QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    QVERIFY(!window->watermark().plot());
    QVERIFY(!window->clearBackgroundButton->isEnabled());
    QVERIFY(!greenCanvas());
}

void TestQwtWindow::fixedScales_data()
{
    // Each row gives the minimum and maximum typed for the x axis and whether the pair is taken.
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("applied");
    QTest::newRow("ascending") << 20.0 << 150.0 << true;
    // Qwt draws the axis inverted, from 150 on the left to 20 on the right.
    QTest::newRow("inverted") << 150.0 << 20.0 << true;
    // Equal bounds would give an empty range.
    QTest::newRow("equal") << 60.0 << 60.0 << false;
}

void TestQwtWindow::fixedScales()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, applied);
    QwtWindow* window = open({ PositionsQuery });
    window->dockWidget_2->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Unchecking autoscale freezes the current scale, which is kept to compare against later.
    clickCheckBox(window->autoscaleAxes);
    QVERIFY(!window->autoscaleAxes->isChecked());
    const QwtScaleDiv frozen = window->plot()->axisScaleDiv(QwtPlot::xBottom);
    // Typed into the spin boxes, min first, each ended with Return (one value per entry).
    for (const auto& entry : { qMakePair(window->xAxisMinSpinBox, min), qMakePair(window->xAxisMaxSpinBox, max) }) {
        // With keyboard tracking off, the value is taken only when Return is pressed, so each
        // entry sends one value rather than one per digit.
        entry.first->setKeyboardTracking(false);
        entry.first->setFocus();
        entry.first->selectAll();
        QTest::keyClicks(entry.first, QString::number(entry.second));
        QTest::keyClick(entry.first, Qt::Key_Return);
    }
    QCOMPARE(window->xAxisMinSpinBox->value(), min);
    QCOMPARE(window->xAxisMaxSpinBox->value(), max);
    const QwtScaleDiv shown = window->plot()->axisScaleDiv(QwtPlot::xBottom);
    // Refused: the axis keeps the range of the new min with the frozen max.
    QCOMPARE(shown.lowerBound(), min);
    QCOMPARE(shown.upperBound(), applied ? max : frozen.upperBound());

    // A saved window loads the same range.
    XmlStateDocument document("Window");
    QVERIFY(XmlWindowStates::save(*window, document));
    // The second window is opened fresh, so its range can only come from the document.
    QwtWindow* other = open({ PositionsQuery });
    QVERIFY(XmlWindowStates::load(*other, document));
    QVERIFY(!other->autoscaleAxes->isChecked());
    const QwtScaleDiv loaded = other->plot()->axisScaleDiv(QwtPlot::xBottom);
    // Refused ranges are not compared after loading.
    if (applied) {
        QCOMPARE(loaded.lowerBound(), min);
        QCOMPARE(loaded.upperBound(), max);
    }
}

void TestQwtWindow::scaleCombosListEachColumnOnce()
{
    // The result repeats the names Y and Name, including a renamed Magnitude column.
    QwtWindow* window = open({ "SELECT TimestampNumeric, PositionY AS Y, Name, Name, "
                               "Magnitude AS Name, PositionY AS Y FROM positions" });
    // Each name appears once, in order of first appearance, after "<Default>".
    const QStringList expected { "<Default>", "TimestampNumeric", "Y", "Name" };
    for (QComboBox* box : { window->leftScaleComboBox, window->bottomScaleComboBox }) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, expected);
    }
}

void TestQwtWindow::loadedTabKeepsPageAndLabel_data()
{
    // The page number written into the saved tab before loading.
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("page"); // the window's plot type gives a new tab the Histogram page
    QTest::newRow("Symbol") << 2 << 2;
    QTest::newRow("Line") << 0 << 0;
    // Pages past the last one or below zero fall back to page 1, which the histogram window gives
    // a new tab.
    QTest::newRow("past the last page") << 3 << 1;
    QTest::newRow("far past") << 7 << 1;
    QTest::newRow("negative") << -1 << 1;
}

void TestQwtWindow::loadedTabKeepsPageAndLabel()
{
    QFETCH(int, saved);
    QFETCH(int, page);
    QwtWindow* window = open({ PositionsQuery });
    // Names the tab without touching its Label field.
    window->setTabName("Speed", window->tabs()[0]);
    XmlStateDocument document("Window");
    QVERIFY(XmlWindowStates::save(*window, document));
    // The WindowTabs element under the document's current element.
    QDomElement tab = document.child("WindowTabs");
    QVERIFY(!tab.isNull());
    // Overwrites the saved page index on the tab's tabWidget element.
    tab.firstChildElement("tabWidget").setAttribute("value", QString::number(saved));

    // Plot type 1 opens the window on the histogram page.
    QwtWindow* histogram = open({ PositionsQuery }, 1);
    QVERIFY(XmlWindowStates::load(*histogram, document));
    // Loading replaces the window's tab instead of adding a second one.
    QCOMPARE(histogram->tabs().size(), 1);
    QwtWindowTab* loaded = histogram->tabs()[0];
    QCOMPARE(loaded->tabWidget->currentIndex(), page);
    // The name is the page's text and the legend's title; the Label field stays empty.
    QCOMPARE(histogram->tabWidget->tabText(0), QString("Speed"));
    QCOMPARE(loaded->windowTabLineEdit->text(), QString());
}

void TestQwtWindow::tabNamesFromALayoutAreCut_data()
{
    TabNameCases::rows();
}

// Each tab name is measured on every layout of the tab bar and the legend: a layout's names are
// cut at 200 characters, as its window titles are, so that many tabs of 100,000 characters
// each load at once. Loaded with Load Layout, as a user does.
void TestQwtWindow::tabNamesFromALayoutAreCut()
{
    // "saved" is the name written into the layout file, and "shown" is what each loaded tab must
    // report.
    QFETCH(QString, saved);
    QFETCH(QString, shown);
    const int tabs = TabNameCases::ManyTabs;
    QwtWindow* window = open(QStringList(PositionsQuery));
    // Clones the single tab until the window holds ManyTabs tabs.
    for (int i = 1; i < tabs; ++i)
        window->cloneCurrentTab();
    QCOMPARE(window->tabs().size(), tabs);
    // The placeholder "NAME" marks where each tab's name is written, so it can be found and
    // swapped in the file text.
    for (QwtWindowTab* tab : window->tabs())
        window->setTabName("NAME", tab);
    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    const QString path = m_dir->filePath("tabs.lvt");
    QVERIFY(document.saveFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    // Each tab writes its name exactly once as a value attribute.
    QCOMPARE(xml.count("value=\"NAME\""), tabs);
    xml.replace("value=\"NAME\"", "value=\"" + saved.toUtf8() + "\"");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is truncated and fully rewritten with the test name in every tab.
    QCOMPARE(file.write(xml), qint64(xml.size()));
    file.close();
    m_main->closeAllWorkspaceWindows();
    QCoreApplication::processEvents();

    // Answers the layout file dialog with this path and the confirmation message with OK.
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    QElapsedTimer timer;
    timer.start();
    // Loads through the menu action, with the same dialogs a user sees.
    m_main->actionLoad_Layout->trigger();
    // value(0) gives null on an empty list, so a failed load fails the check below rather than
    // crashing.
    auto* loaded = qobject_cast<QwtWindow*>(m_main->workspace()->windowList().value(0));
    QVERIFY(loaded);
    loaded->show();
    QCoreApplication::processEvents();
    // Several minutes with the whole names.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    // Exactly the file dialog and the confirmation were shown.
    QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
    QCOMPARE(loaded->tabs().size(), tabs);
    for (QwtWindowTab* tab : loaded->tabs())
        QCOMPARE(loaded->tabName(tab), shown);
}

void TestQwtWindow::optionsLeaveOutProfileFeatures()
{
    // Turns off the zoomer, the legend check box and the tab name field for a window built by
    // hand.
    QwtWindowOptions options;
    options.zoomer = false;
    options.legendCheckBox = false;
    options.tabNameEdit = false;
    auto* window = new QwtWindow(nullptr, Qt::WindowFlags(), options);
    // The window is built first and only then given its queries and databases.
    window->initialize({ PositionsQuery }, { m_db }, 0);
    QVERIFY(!window->zoomer());
    QVERIFY(window->displayLegendCheckBox->isHidden());
    QVERIFY(window->tabs().first()->windowTabLineEdit->isHidden());
    // Leaving out the features does not change which rows are plotted.
    QCOMPARE(int(window->tabs().first()->curve()->dataSize()), 19);
    // The window has no parent, so the test deletes it.
    delete window;

    // A window the main window creates takes its options from the build profile.
    static BuildProfile without;
    without = BuildProfile::current();
    without.plotZoomerAndScrollBars = false;
    without.plotLegendCheckBox = false;
    without.plotTabNameEdit = false;
    // The previous profile is restored right after opening and before any check, so a failing
    // check cannot leave the changed profile for later tests.
    const BuildProfile* const previous = &BuildProfile::current();
    BuildProfile::setCurrent(&without);
    QwtWindow* opened = open({ PositionsQuery });
    BuildProfile::setCurrent(previous);
    QVERIFY(opened);
    QVERIFY(!opened->zoomer());
    QVERIFY(opened->displayLegendCheckBox->isHidden());
    QVERIFY(opened->tabs().first()->windowTabLineEdit->isHidden());
}

void TestQwtWindow::nonFiniteValuesAreSkippedLikeNulls()
{
    // SQLite reads 1e999 as infinity. The five rows have an infinite x, an infinite y, an infinite
    // magnitude and a negative magnitude.
    QVERIFY(TestSupport::execOnDatabase(m_db, { "CREATE TABLE odd (X REAL, Y REAL, Magnitude REAL)",
        "INSERT INTO odd VALUES (1, 2, 3)", "INSERT INTO odd VALUES (1e999, 5, 1)",
        "INSERT INTO odd VALUES (2, -1e999, 1)", "INSERT INTO odd VALUES (3, 4, 1e999)",
        "INSERT INTO odd VALUES (4, 1, -7)" }));
    QwtWindow* window = open({ "SELECT X, Y, Magnitude FROM odd" }, QwtWindow::SymbolChart);
    QwtWindowTab* tab = window->tabs().first();
    // The rows with infinite x or y are dropped, which keeps (1,2), (3,4) and (4,1).
    QCOMPARE(int(tab->curve()->dataSize()), 3);
    // Histogram over the finite x values only.
    QCOMPARE(tab->histogram()->sample(0).interval.minValue(), 1.0);
    QCOMPARE(tab->histogram()->sample(tab->binCount() - 1).interval.maxValue(), 4.0);
    // Infinite and negative magnitudes give size input 0 and do not count for the range.
    tab->symbolSizeAlgorithmComboBox->setCurrentIndex(1);
    emit tab->symbolSizeAlgorithmComboBox->activated(1);
    // Only one usable magnitude: no range above the base, so the fixed size is used ...
    QVERIFY(tab->curve()->sizes().isEmpty());
    // ... until the base is the absolute baseline 0.
    clickCheckBox(tab->absoluteBaselineCheckbox);
    // Against base 0, magnitude 3 gives 3, while the infinite and the negative magnitudes give 0.
    QCOMPARE(tab->curve()->sizes(), (QVector<double> { 3, 0, 0 }));
    // Drawing those sizes paints nothing for them, and nothing fails.
    window->replot();
}

void TestQwtWindow::zoomBeyondTheBaseKeepsSlidersInRange()
{
    QwtWindow* window = open({ PositionsQuery });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Zoomer* zoomer = window->zoomer();
    // The unzoomed rectangle the zoomer returns to at index 0.
    const QRectF base = zoomer->zoomBase();
    // The zoomer no longer clips a zoom to its base.
    zoomer->zoom(QRectF(base.left() - base.width() / 2, base.top(), base.width() / 2 + base.width() / 4,
        base.height() / 2));
    QVERIFY(zoomer->zoomRect().left() < base.left());
    ScrollBar* bar = zoomer->horizontalScrollBar();
    QVERIFY(bar && bar->isVisible());
    // The slider stays within its own limits even though the zoom extends past the base.
    QVERIFY(bar->sliderPosition() >= bar->minimum() && bar->sliderPosition() <= bar->maximum());
    // The page step stays bounded despite the range reaching outside the base.
    QVERIFY(bar->pageStep() <= 1000000);
    // Zooming to index 0 returns to the base and hides the bar.
    zoomer->zoom(0);
    QVERIFY(!bar->isVisible());
}

LV_TEST_MAIN(TestQwtWindow)
#include "test_qwtwindow.moc"
