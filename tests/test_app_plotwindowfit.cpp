// Plot windows of the earlier programs open whole: opened from their SQL query tool in the
// workspace of a main window at its form size, each kind shows all the controls of its docks
// without scroll bars and a square plot area.
#include "support/EarlierMainWindow.h"
#include "support/PlotWindowFit.h"

#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"

#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMessageBox>

// Every row opens one plot window from a fresh folder: init enters the folder, openAs installs a
// build and starts the main window, and cleanup stops that window and leaves the folder, so
// nothing of one row reaches the next.
class TestAppPlotWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWhole_data();
    void opensWhole();
    void everyDockCombinationKeepsControlsWhole_data();
    void everyDockCombinationKeepsControlsWhole();
    void restoredWindowKeepsItsPlace_data();
    void restoredWindowKeepsItsPlace();

private:
    QMainWindow* openAs(bool earliest, const QString& action);

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    // Null until openAs starts a main window; cleanup passes whatever it holds to
    // EarlierMainWindow::stop.
    Lumivane* m_main = nullptr;
};

void TestAppPlotWindowFit::init()
{
    EarlierMainWindow::enterFolder(m_dir, m_prompts);
}

void TestAppPlotWindowFit::cleanup()
{
    EarlierMainWindow::stop(m_main);
    // Deletes the objects queued with deleteLater now, so the stopped windows are gone before
    // leaveFolder runs and its result must be zero.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(EarlierMainWindow::leaveFolder(m_dir, m_prompts), 0);
}

void TestAppPlotWindowFit::opensWhole_data()
{
    QTest::addColumn<bool>("earliest");
    QTest::addColumn<QString>("action");
    // Two programs times five plot kinds give ten rows, tagged like "1012 actionHeat_Map", each
    // carrying the build choice and the action's object name.
    for (bool earliest : { false, true }) {
        const char* program = earliest ? "1012" : "1018";
        for (const char* action : { "actionLine_Graph", "actionHistogram", "actionBubble_Chart",
                 "actionScatter_Plot", "actionHeat_Map" })
            QTest::addRow("%s %s", program, action) << earliest << QString(action);
    }
}

// A main window of the program at its form size, and in it the window that `action` of its SQL
// query tool opens; null when either is missing.
QMainWindow* TestAppPlotWindowFit::openAs(bool earliest, const QString& action)
{
    // The build is installed first, ahead of the database and the main window this row makes.
    if (earliest)
        Build1012::install();
    else
        Build1018::install();
    const QString database = m_dir->filePath("run.sqlite");
    if (!TestSupport::writeLoggerDatabase(database, 40))
        return nullptr;
    // The main window keeps the size of its form.
    m_main = EarlierMainWindow::start();
    // Waiting for exposure lets the main window reach its shown size before the query tool opens
    // in its workspace.
    if (!QTest::qWaitForWindowExposed(m_main))
        return nullptr;

    QWidget* tool = m_main->openSQLQueryTool(
        "SELECT SourceLine, AutoTickCount, TimestampNumeric, AutoIPAddress FROM functionCalls",
        database);
    if (!tool)
        return nullptr;
    PlotWindowFit::settle();
    const int before = m_main->workspace()->windowList().size();
    PlotWindowFit::press(tool->findChild<QAction*>(action));
    PlotWindowFit::settle();
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    // With the count taken before the press, exactly one new window must appear and it must be the
    // workspace's last: with 2 before, a list of 3 returns its last entry, while 2 or 4 return
    // null, as does a last entry that is not a QMainWindow.
    return windows.size() == before + 1 ? qobject_cast<QMainWindow*>(windows.last()) : nullptr;
}

void TestAppPlotWindowFit::opensWhole()
{
    QFETCH(bool, earliest);
    QFETCH(QString, action);
    QMainWindow* window = openAs(earliest, action);
    QVERIFY(window);
    // The screenshot is named after the row's data tag, so each of the ten rows leaves its own
    // image.
    PlotWindowFit::screenshot(QString("lumivane-build-") + QTest::currentDataTag());
    // Each entry is one problem found with the window in the main window; joining them with "; "
    // puts all of them in one failure message.
    const QStringList problems = PlotWindowFit::problems(m_main, window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestAppPlotWindowFit::everyDockCombinationKeepsControlsWhole_data()
{
    QTest::addColumn<bool>("earliest");
    QTest::addColumn<QString>("action");
    // The window's dock buttons and those of them a user has pressed down.
    QTest::addColumn<QStringList>("docks");
    QTest::addColumn<QStringList>("shown");
    const QStringList docks2d = PlotWindowFit::docks2d();
    const QStringList docks3d = PlotWindowFit::docks3d();
    for (bool earliest : { false, true }) {
        const char* program = earliest ? "1012" : "1018";
        // Four line graph rows: no dock pressed, Points alone, Background alone, and every 2D
        // dock.
        const QList<QStringList> shown2d { {}, { "actionPoints" }, { "actionBackground" }, docks2d };
        for (const QStringList& shown : shown2d)
            QTest::addRow("%s line graph %s", program, qPrintable(PlotWindowFit::docksTag(shown)))
                << earliest << "actionLine_Graph" << docks2d << shown;
        // Five scatter plot rows; with the heat map row below, each program gives ten rows and the
        // table twenty.
        const QList<QStringList> shown3d { {}, { "actionBackground" }, { "actionPlanes", "actionCamera" },
            { "actionPoints", "actionPlanes", "actionCamera" }, docks3d };
        for (const QStringList& shown : shown3d)
            QTest::addRow("%s scatter plot %s", program, qPrintable(PlotWindowFit::docksTag(shown)))
                << earliest << "actionScatter_Plot" << docks3d << shown;
        QTest::addRow("%s heat map all", program) << earliest << "actionHeat_Map" << docks3d << docks3d;
    }
}

void TestAppPlotWindowFit::everyDockCombinationKeepsControlsWhole()
{
    QFETCH(bool, earliest);
    QFETCH(QString, action);
    QFETCH(QStringList, docks);
    QFETCH(QStringList, shown);
    QMainWindow* window = openAs(earliest, action);
    QVERIFY(window);
    const QStringList problems = PlotWindowFit::problemsWithDocks(m_main->workspace(), window,
        docks, shown, QString("lumivane-build-docks-") + QTest::currentDataTag());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestAppPlotWindowFit::restoredWindowKeepsItsPlace_data()
{
    QTest::addColumn<bool>("earliest");
    QTest::addColumn<QString>("action");
    // Object names of the tool bar actions and check boxes a user presses, in order.
    QTest::addColumn<QStringList>("presses");
    for (bool earliest : { false, true }) {
        const char* program = earliest ? "1012" : "1018";
        QTest::addRow("%s line graph as opened", program) << earliest << "actionLine_Graph" << QStringList();
        QTest::addRow("%s line graph: Graph Properties in place of Points", program)
            << earliest << "actionLine_Graph" << QStringList { "actionBackground", "actionPoints" };
        QTest::addRow("%s scatter plot: Planes and Camera in place of Background", program)
            << earliest << "actionScatter_Plot"
            << QStringList { "actionPlanes", "actionCamera", "actionBackground" };
    }
}

void TestAppPlotWindowFit::restoredWindowKeepsItsPlace()
{
    QFETCH(bool, earliest);
    QFETCH(QString, action);
    QFETCH(QStringList, presses);
    QMainWindow* window = openAs(earliest, action);
    QVERIFY(window);
    // The presses are made in the row's order after the window is activated; a false result fails
    // the row before any layout is saved.
    QVERIFY(PlotWindowFit::activateAndPress(m_main->workspace(), window, presses));
    // Moved and sized by the user.
    const QRect place(70, 50, 700, 560);
    // The frame inside the workspace is placed, not the window, since it is the frame's geometry
    // that must come back unchanged below.
    Workspace::frameOf(window)->setGeometry(place);
    PlotWindowFit::settle();
    // Class name and shown docks are read before saving, because the load makes new windows and
    // the restored one is found by its class alone.
    const QString className = window->metaObject()->className();
    const QStringList shown = PlotWindowFit::shownDocks(window);

    const QString path = m_dir->filePath("place");
    // Answers are queued in the order the prompts come: the Save file name without extension, then
    // the Load file name with ".lvt", Yes to closing the existing windows, and Ok to the loaded
    // notice.
    m_prompts->answerText(path);
    m_main->actionSave_Layout->trigger();
    m_prompts->answerText(path + ".lvt");
    m_prompts->answerButton(QMessageBox::Yes);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
    PlotWindowFit::settle();

    // With the existing windows closed by the Yes answer, the last window of the class is the one
    // the load made.
    QMainWindow* restored = PlotWindowFit::lastWindowOfClass(m_main->workspace(), className);
    QVERIFY(restored);
    QCOMPARE(Workspace::frameOf(restored)->geometry(), place);
    QCOMPARE(PlotWindowFit::shownDocks(restored), shown);
}

LV_TEST_MAIN(TestAppPlotWindowFit)
#include "test_app_plotwindowfit.moc"
