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
    m_main->workspace()->setActiveWindow(window);
    PlotWindowFit::settle();
    QWidget* frame = Workspace::frameOf(window);
    const QSize before = frame->size();

    for (const QString& name : presses) {
        if (auto* box = window->findChild<QCheckBox*>(name)) {
            QVERIFY(box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        } else {
            QAction* dockAction = window->findChild<QAction*>(name);
            QVERIFY(dockAction);
            PlotWindowFit::press(dockAction);
        }
        PlotWindowFit::settle();
    }
    QVERIFY(frame->size() != before);
    if (room) {
        verifyWhole(window);
    } else {
        // Too tall for the workspace: the window takes its whole height and stays inside.
        QWidget* area = frame->parentWidget();
        QCOMPARE(frame->height(), area->height());
        QVERIFY(area->rect().contains(frame->geometry()));
    }
}

LV_TEST_MAIN(TestPlotWindowFit)
#include "test_plotwindowfit.moc"
