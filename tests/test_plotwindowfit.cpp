// Plot windows open whole: opened from the SQL query tool in the workspace of a main window at
// its form size, every kind of plot window shows all the controls of its docks without scroll
// bars and a square plot area, and stays so when a dock or the legend is switched.
#include "support/MainWindowFixture.h"
#include "support/PlotWindowFit.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "views/plot2d/QwtWindow.h"
#include "views/query/QueryInputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/scatter3d/ScatterPlotWindow.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMessageBox>

class TestPlotWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWhole_data();
    void opensWhole();
    void switchingDocksAndLegendRefits_data();
    void switchingDocksAndLegendRefits();
    void everyDockCombinationKeepsControlsWhole_data();
    void everyDockCombinationKeepsControlsWhole();
    void restoredWindowKeepsItsPlace_data();
    void restoredWindowKeepsItsPlace();

private:
    QMainWindow* openAs(const QString& action);
    void verifyWhole(QMainWindow* window);

    QTemporaryDir* m_workDir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    QString m_database;
};

void TestPlotWindowFit::init()
{
    m_workDir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    // The main window keeps the size of its form.
    m_main = MainWindowFixture::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_database = m_workDir->filePath("run.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(m_database, 40));
    QVERIFY(m_main->loadDatabase(m_database));
}

void TestPlotWindowFit::cleanup()
{
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    m_prompts = nullptr;
    QDir::setCurrent(QDir::tempPath());
    delete m_workDir;
    m_workDir = nullptr;
}

QMainWindow* TestPlotWindowFit::openAs(const QString& action)
{
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList(m_database));
    if (!tool)
        return nullptr;
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    if (inputs.isEmpty())
        return nullptr;
    inputs.first()->replaceText(
        "SELECT SourceLine, AutoTickCount, TimestampNumeric, AutoIPAddress FROM functionCalls");
    PlotWindowFit::settle();
    const int before = m_main->workspace()->windowList().size();
    PlotWindowFit::press(tool->findChild<QAction*>(action));
    PlotWindowFit::settle();
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    return windows.size() == before + 1 ? qobject_cast<QMainWindow*>(windows.last()) : nullptr;
}

void TestPlotWindowFit::verifyWhole(QMainWindow* window)
{
    const QStringList problems = PlotWindowFit::problems(m_main, window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestPlotWindowFit::opensWhole_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("line graph") << "actionLine_Graph";
    QTest::newRow("histogram") << "actionHistogram";
    QTest::newRow("symbol chart") << "actionBubble_Chart";
    QTest::newRow("scatter plot") << "actionScatter_Plot";
    QTest::newRow("heat map") << "actionHeat_Map";
}

void TestPlotWindowFit::opensWhole()
{
    QFETCH(QString, action);
    QMainWindow* window = openAs(action);
    QVERIFY(window);
    PlotWindowFit::screenshot(QString("lumivane-") + QTest::currentDataTag());
    verifyWhole(window);
    // The window asks for the room its contents need, not more than the workspace has.
    QWidget* frame = Workspace::frameOf(window);
    QVERIFY(frame->width() > 600);
    QVERIFY(frame->height() > 400);
}

void TestPlotWindowFit::switchingDocksAndLegendRefits_data()
{
    QTest::addColumn<QString>("action");
    // Object names of the tool bar actions and check boxes a user presses, in order.
    QTest::addColumn<QStringList>("presses");
    // Whether the docks then shown fit into the workspace of a main window at its form size;
    // those that do not scroll inside a window as large as the workspace.
    QTest::addColumn<bool>("room");
    QTest::newRow("line graph: Points off") << "actionLine_Graph" << QStringList { "actionPoints" }
                                           << true;
    QTest::newRow("line graph: legend off")
        << "actionLine_Graph"
        << QStringList { "actionBackground", "displayLegendCheckBox", "actionBackground" } << true;
    QTest::newRow("line graph: Graph Properties on")
        << "actionLine_Graph" << QStringList { "actionBackground" } << false;
    QTest::newRow("heat map: Background off") << "actionHeat_Map" << QStringList { "actionBackground" }
                                              << true;
    QTest::newRow("scatter plot: Planes in place of Background")
        << "actionScatter_Plot" << QStringList { "actionBackground", "actionPlanes" } << true;
    QTest::newRow("scatter plot: Camera on") << "actionScatter_Plot" << QStringList { "actionCamera" }
                                             << false;
}

void TestPlotWindowFit::switchingDocksAndLegendRefits()
{
    QFETCH(QString, action);
    QFETCH(QStringList, presses);
    QFETCH(bool, room);
    QMainWindow* window = openAs(action);
    QVERIFY(window);
    QVERIFY(PlotWindowFit::activateAndPress(m_main->workspace(), window, QStringList()));
    QWidget* frame = Workspace::frameOf(window);
    const QSize before = frame->size();

    QVERIFY(PlotWindowFit::activateAndPress(m_main->workspace(), window, presses));
    QVERIFY(frame->size() != before);
    if (room) {
        verifyWhole(window);
    } else {
        // Too tall for the workspace: the window stays inside and reaches across or down it,
        // as far as a square plot area lets it.
        QWidget* area = frame->parentWidget();
        QVERIFY(frame->height() == area->height() || frame->width() == area->width());
        QVERIFY(area->rect().contains(frame->geometry()));
    }
}

void TestPlotWindowFit::everyDockCombinationKeepsControlsWhole_data()
{
    QTest::addColumn<QString>("action");
    // The window's dock buttons and those of them a user has pressed down.
    QTest::addColumn<QStringList>("docks");
    QTest::addColumn<QStringList>("shown");
    const QStringList docks2d = PlotWindowFit::docks2d();
    const QStringList docks3d = PlotWindowFit::docks3d();
    const auto subset = [](const QStringList& docks, int mask) {
        QStringList shown;
        for (int i = 0; i < docks.size(); ++i)
            if (mask & (1 << i))
                shown << docks.at(i);
        return shown;
    };
    for (int mask = 0; mask < 4; ++mask)
        QTest::addRow("line graph %s", qPrintable(PlotWindowFit::docksTag(subset(docks2d, mask))))
            << "actionLine_Graph" << docks2d << subset(docks2d, mask);
    for (const char* action : { "actionHistogram", "actionBubble_Chart" })
        QTest::addRow("%s all", action) << action << docks2d << docks2d;
    for (int mask = 0; mask < 16; ++mask)
        QTest::addRow("scatter plot %s", qPrintable(PlotWindowFit::docksTag(subset(docks3d, mask))))
            << "actionScatter_Plot" << docks3d << subset(docks3d, mask);
    QTest::addRow("heat map all") << "actionHeat_Map" << docks3d << docks3d;
}

void TestPlotWindowFit::everyDockCombinationKeepsControlsWhole()
{
    QFETCH(QString, action);
    QFETCH(QStringList, docks);
    QFETCH(QStringList, shown);
    QMainWindow* window = openAs(action);
    QVERIFY(window);
    const QStringList problems = PlotWindowFit::problemsWithDocks(m_main->workspace(), window,
        docks, shown, QString("lumivane-docks-") + QTest::currentDataTag());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestPlotWindowFit::restoredWindowKeepsItsPlace_data()
{
    QTest::addColumn<QString>("action");
    // Object names of the tool bar actions and check boxes a user presses, in order.
    QTest::addColumn<QStringList>("presses");
    QTest::newRow("line graph as opened") << "actionLine_Graph" << QStringList();
    QTest::newRow("line graph: legend off, Graph Properties in place of Points")
        << "actionLine_Graph"
        << QStringList { "actionBackground", "displayLegendCheckBox", "actionPoints" };
    QTest::newRow("scatter plot as opened") << "actionScatter_Plot" << QStringList();
    QTest::newRow("scatter plot: Planes and Camera in place of Background")
        << "actionScatter_Plot" << QStringList { "actionPlanes", "actionCamera", "actionBackground" };
}

void TestPlotWindowFit::restoredWindowKeepsItsPlace()
{
    QFETCH(QString, action);
    QFETCH(QStringList, presses);
    QMainWindow* window = openAs(action);
    QVERIFY(window);
    QVERIFY(PlotWindowFit::activateAndPress(m_main->workspace(), window, presses));
    // Moved and sized by the user.
    const QRect place(70, 50, 700, 560);
    Workspace::frameOf(window)->setGeometry(place);
    PlotWindowFit::settle();
    const QString className = window->metaObject()->className();
    const QStringList shown = PlotWindowFit::shownDocks(window);
    auto* legend = window->findChild<QCheckBox*>("displayLegendCheckBox");
    const bool legendOn = legend && legend->isChecked();

    const QString path = m_workDir->filePath("place.lvt");
    m_prompts->answerText(path);
    m_main->on_actionSave_Layout_activated();
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionLoad_Layout_activated();
    PlotWindowFit::settle();

    QMainWindow* restored = PlotWindowFit::lastWindowOfClass(m_main->workspace(), className);
    QVERIFY(restored);
    QCOMPARE(Workspace::frameOf(restored)->geometry(), place);
    QCOMPARE(PlotWindowFit::shownDocks(restored), shown);
    if (legend)
        QCOMPARE(restored->findChild<QCheckBox*>("displayLegendCheckBox")->isChecked(), legendOn);
    // The dock buttons still refit the window as the user switches a dock.
    QVERIFY(PlotWindowFit::activateAndPress(m_main->workspace(), restored, { "actionBackground" }));
    QVERIFY(Workspace::frameOf(restored)->geometry() != place);
}

LV_TEST_MAIN(TestPlotWindowFit)
#include "test_plotwindowfit.moc"
