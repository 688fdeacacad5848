// Plot windows of the earlier programs open whole: opened from their SQL query tool in the
// workspace of a main window at its form size, each kind shows all the controls of its docks
// without scroll bars and a square plot area.
#include "support/EarlierMainWindow.h"
#include "support/PlotWindowFit.h"

#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"

class TestAppPlotWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWhole_data();
    void opensWhole();

private:
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
};

void TestAppPlotWindowFit::init()
{
    EarlierMainWindow::enterFolder(m_dir, m_prompts);
}

void TestAppPlotWindowFit::cleanup()
{
    EarlierMainWindow::stop(m_main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(EarlierMainWindow::leaveFolder(m_dir, m_prompts), 0);
}

void TestAppPlotWindowFit::opensWhole_data()
{
    QTest::addColumn<bool>("earliest");
    QTest::addColumn<QString>("action");
    for (bool earliest : { false, true }) {
        const char* program = earliest ? "1012" : "1018";
        for (const char* action : { "actionLine_Graph", "actionHistogram", "actionBubble_Chart",
                 "actionScatter_Plot", "actionHeat_Map" })
            QTest::addRow("%s %s", program, action) << earliest << QString(action);
    }
}

void TestAppPlotWindowFit::opensWhole()
{
    QFETCH(bool, earliest);
    QFETCH(QString, action);
    if (earliest)
        Build1012::install();
    else
        Build1018::install();
    const QString database = m_dir->filePath("run.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(database, 40));
    // The main window keeps the size of its form.
    m_main = EarlierMainWindow::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));

    QWidget* tool = m_main->openSQLQueryTool(
        "SELECT SourceLine, AutoTickCount, TimestampNumeric, AutoIPAddress FROM functionCalls",
        database);
    QVERIFY(tool);
    PlotWindowFit::settle();
    const int before = m_main->workspace()->windowList().size();
    PlotWindowFit::press(tool->findChild<QAction*>(action));
    PlotWindowFit::settle();
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), before + 1);
    auto* window = qobject_cast<QMainWindow*>(windows.last());
    QVERIFY(window);
    PlotWindowFit::screenshot(QString("lumivane-build-") + QTest::currentDataTag());
    const QStringList problems = PlotWindowFit::problems(m_main, window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

LV_TEST_MAIN(TestAppPlotWindowFit)
#include "test_app_plotwindowfit.moc"
