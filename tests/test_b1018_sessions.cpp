// lumivane-build-1018 in two processes, one after the other, in a folder that starts empty:
// the first makes windows of every kind through the menus, saves a layout and a project and
// quits; the second opens the project from its Recent Projects menu and the layout through
// Load Layout, and shows the same windows. The program's own main window runs in each process
// (this program, started with --lumivane-session, is that process), and each leaves a screenshot.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "core/DdsImagePlugin.h"
#include "core/SqliteDriver.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "views/plot2d/QwtWindowTab.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "widgets/StartupTips.h"

namespace {

// Each window as a line: its kind, title base, database and query, and what it shows.
QStringList describeWindows(Lumivane& main)
{
    QStringList result;
    for (QWidget* window : main.workspace()->windowList()) {
        QString line = window->windowTitle().section(':', 0, 0) + " | ";
        const QWidget* frame = Workspace::frameOf(window);
        line += main.workspace()->viewport()->rect().contains(frame ? frame->geometry() : QRect())
            ? "inside | "
            : "outside | ";
        if (auto* plot = dynamic_cast<ContainerQwtWindow*>(window)) {
            line += QString("2D %1 | %2 | %3 tabs | %4 rows | page %5")
                        .arg(plot->databaseName(), plot->queryText())
                        .arg(plot->tabs().size())
                        .arg(rowCountFetchAll(plot->model()))
                        .arg(plot->tabs().value(0) ? plot->tabs().first()->tabWidget->currentIndex() : -1);
        } else if (auto* scatter = dynamic_cast<ContainerScatterPlotWindow*>(window)) {
            line += QString("3D %1 | %2 | %3 tabs | %4 rows | page %5")
                        .arg(scatter->databaseName(), scatter->queryText())
                        .arg(scatter->tabs().size())
                        .arg(rowCountFetchAll(scatter->model()))
                        .arg(scatter->tabs().value(0) ? scatter->tabs().first()->tabWidget->currentIndex() : -1);
        } else if (auto* table = dynamic_cast<ContainerTableWindow*>(window)) {
            line += QString("table %1 | %2 | %3 rows")
                        .arg(table->databaseName(), table->queryText())
                        .arg(rowCountFetchAll(table->model()));
        } else if (auto* pie = dynamic_cast<ContainerPieWindow*>(window)) {
            line += QString("pie %1 | %2 | %3").arg(pie->databaseName(), pie->queryText(),
                pie->labelColumnCombobox->currentText());
        } else if (auto* tool = qobject_cast<earlier::SQLQueryTool*>(window)) {
            line += QString("tool %1 | %2").arg(tool->plainTextEdit->toPlainText(),
                tool->currentDatabaseFile());
        } else if (auto* viewer = qobject_cast<ImageViewer*>(window)) {
            line += "viewer " + viewer->fileName();
        } else {
            line += "other";
        }
        result << line;
    }
    return result;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream(&file) << lines.join('\n') << '\n';
    return true;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return { "<missing " + path + ">" };
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void screenshot(const QString& path)
{
    QCoreApplication::processEvents();
    QProcess::execute("import", { "-window", "root", path });
}

// Lets the windows show and lay themselves out, as they have by the time a user acts again.
void settle(int ms = 400)
{
    QTest::qWait(ms);
}

QAction* toolAction(earlier::SQLQueryTool* tool, const char* name)
{
    return tool->findChild<QAction*>(name);
}

// --- The two sessions, run inside the program's event loop ---

// Makes one window of each kind through the menus and the SQL query tool, saves a layout and
// a project, writes what the windows show, and quits.
void makeWindows(Lumivane& main, ScriptedPrompts& prompts, const QString& database,
    const QString& image, const QString& out)
{
    QStringList log;
    log << "title " + main.windowTitle();
    for (StartupTips* tips : main.findChildren<StartupTips*>())
        tips->close();
    prompts.answerText(database);
    main.actionLoad_Database->trigger();
    main.actionSQL_Query->trigger();
    auto* tool = qobject_cast<earlier::SQLQueryTool*>(main.workspace()->activeWindow());
    if (!tool) {
        for (QWidget* window : main.workspace()->windowList())
            if (!tool)
                tool = qobject_cast<earlier::SQLQueryTool*>(window);
    }
    if (!tool) {
        writeLines(out + "/make.txt", log << "no SQL query tool");
        QApplication::exit(2);
        return;
    }
    tool->setQueryText("SELECT id, TimestampNumeric, X, Y, Z, name FROM t;");
    if (QAction* execute = toolAction(tool, "actionQuery"))
        execute->trigger();
    settle(100);
    for (const char* action : { "actionTable", "actionPie_Chart", "actionLine_Graph",
             "actionHistogram", "actionScatter_Plot", "actionHeat_Map" }) {
        if (QAction* a = toolAction(tool, action))
            a->trigger();
        else
            log << QString("no action %1").arg(action);
        settle(100);
    }
    prompts.answerText(image);
    main.actionImage_Viewer->trigger();
    settle();

    prompts.answerText(QDir::current().absoluteFilePath("session"));
    main.actionSave_Layout->trigger();
    prompts.answerText(QDir::current().absoluteFilePath("session"));
    main.actionSave_Project_As->trigger();
    log << "windows " + QString::number(main.workspace()->windowList().size());
    log << describeWindows(main);
    log << "prompts " + prompts.titles().join(" / ");
    writeLines(out + "/make.txt", log);
    screenshot(out + "/before.png");
    prompts.answerButton(QMessageBox::No); // in case the project asks to be saved
    main.actionQuit->trigger();
}

// Opens the project from the Recent Projects menu, then the layout through Load Layout.
void openWindows(Lumivane& main, ScriptedPrompts& prompts, const QString& out)
{
    QStringList log;
    log << "title " + main.windowTitle();
    log << "tips " + QString(main.showTipsOnStartup() ? "on" : "off");
    for (StartupTips* tips : main.findChildren<StartupTips*>())
        tips->close();
    const QList<QAction*> recent = main.menu_Recent_Projects->actions();
    log << "recent " + QString::number(recent.size());
    if (!recent.isEmpty())
        recent.first()->trigger();
    settle();
    log << "project windows " + QString::number(main.workspace()->windowList().size());
    log << describeWindows(main);
    screenshot(out + "/after-project.png");

    prompts.answerText(QDir::current().absoluteFilePath("session.lvt"));
    prompts.answerButton(QMessageBox::Yes); // close existing windows
    prompts.answerButton(QMessageBox::Ok);  // layout loaded
    main.actionLoad_Layout->trigger();
    settle();
    log << "layout windows " + QString::number(main.workspace()->windowList().size());
    log << describeWindows(main);
    log << "prompts " + prompts.titles().join(" / ");
    writeLines(out + "/open.txt", log);
    screenshot(out + "/after-layout.png");
    prompts.answerButton(QMessageBox::No); // the loaded layout changed the project
    main.actionQuit->trigger();
}

// The program's main as lumivane-build-1018 has it, with a script run once the window shows.
int runSession(int argc, char** argv)
{
    QApplication app(argc, argv);
    Build1018::install();
    DdsImagePlugin::registerReader();
    const QStringList args = app.arguments();
    const int at = args.indexOf("--lumivane-session");
    const QString kind = args.value(at + 1);
    const QString out = args.value(at + 2);
    const QString database = args.value(at + 3);
    const QString image = args.value(at + 4);
    ScriptedPrompts prompts;
    // The main window is named once its constructor (which may show the startup tips) returns.
    QTimer start;
    start.setInterval(50);
    QObject::connect(&start, &QTimer::timeout, [&]() {
        Lumivane* main = g_mainWindow;
        if (!main || !main->isVisible())
            return;
        start.stop();
        main->resize(1200, 950);
        main->move(0, 0);
        settle();
        if (kind == "make")
            makeWindows(*main, prompts, database, image, out);
        else
            openWindows(*main, prompts, out);
    });
    start.start();
    return runMainWindow();
}

}

class TestB1018Sessions : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndProjectReopenInASecondProcess();
};

void TestB1018Sessions::layoutAndProjectReopenInASecondProcess()
{
    QTemporaryDir work;
    QTemporaryDir data;
    QVERIFY(work.isValid() && data.isValid());
    const QString database = data.filePath("points.db");
    QVERIFY(TestSupport::execOnDatabase(database,
        { "CREATE TABLE t (id INTEGER, TimestampNumeric REAL, X REAL, Y REAL, Z REAL, name TEXT)",
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500) "
            "INSERT INTO t SELECT x, x * 10, x % 17, (x * x) % 23, x % 29, 'n' || (x % 5) FROM c" }));
    const QString image = data.filePath("red.png");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(image));
    QString shots = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    if (shots.isEmpty())
        shots = data.path();

    for (const QString& kind : { QString("make"), QString("open") }) {
        QProcess session;
        session.setWorkingDirectory(work.path());
        session.setProcessChannelMode(QProcess::ForwardedChannels);
        session.start(QCoreApplication::applicationFilePath(),
            { "--lumivane-session", kind, shots, database, image });
        QVERIFY(session.waitForFinished(180000));
        QCOMPARE(session.exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.exitCode(), 0);
    }

    const QStringList made = readLines(shots + "/make.txt");
    const QStringList opened = readLines(shots + "/open.txt");
    QVERIFY2(made.size() > 3, qPrintable(made.join('\n')));
    QCOMPARE(made.first(), QString("title Lumivane Beta 1"));
    QVERIFY2(made.contains("windows 8"), qPrintable(made.join('\n')));
    QVERIFY2(made.last().startsWith("prompts ") && made.last().endsWith(" / Save layout / Save project"),
        qPrintable(made.last()));
    const QStringList windows = made.mid(2, 8);
    const int kinds = windows.filter(QRegularExpression("\\| (2D|3D|table|pie|tool|viewer) ")).size();
    QCOMPARE(kinds, 8);
    // Every window opened inside the workspace.
    QCOMPARE(windows.filter(" | inside | ").size(), 8);

    // The second process found the recent project the first one saved.
    QVERIFY2(opened.contains("recent 1"), qPrintable(opened.join('\n')));
    const int project = opened.indexOf("project windows 8");
    const int layout = opened.indexOf("layout windows 8");
    QVERIFY2(project > 0 && layout > project, qPrintable(opened.join('\n')));
    QCOMPARE(opened.mid(project + 1, 8), windows);
    QCOMPARE(opened.mid(layout + 1, 8), windows);

    // The files of the folder: the stream files only.
    QStringList files = QDir(work.path()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, QStringList({ "AppSettings.dat", "RecentProjects.dat", "session.lvproj", "session.lvt" }));
    QCOMPARE(QDir(work.path()).entryList({ "*.xml" }, QDir::Files | QDir::Hidden), QStringList());
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--lumivane-session")
            return runSession(argc, argv);
    QApplication app(argc, argv);
    TestSupport::installStrictMessageHandler();
    TestSupport::installBuild();
    TestB1018Sessions tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_b1018_sessions.moc"
