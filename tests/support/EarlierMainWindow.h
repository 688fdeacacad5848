#pragma once
// Shared set-up of tests that drive the earlier programs' main window (build 1018's parts over
// either earlier program's profile and stream files). Header only: it needs the whole program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "app/Lumivane.h"
#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "builds/stream/StreamProfile.h"
#include "widgets/StartupTips.h"
#include "support/HandConditions.h"
#include "support/HandLayout.h"
#include "support/TestSupport.h"

namespace EarlierMainWindow {

enum Program { B1018, B1012 };

// Installs the program's build before its main window starts.
inline void install(Program program)
{
    if (program == B1018)
        Build1018::install();
    else
        Build1012::install();
}

// A shown main window of the installed build without its startup tips, set as the window host;
// `size`, when valid, is set before it shows.
inline Lumivane* start(const QSize& size = QSize())
{
    auto* main = new Lumivane;
    g_mainWindow = main;
    WindowHost::setInstance(main);
    for (StartupTips* tips : main->findChildren<StartupTips*>())
        delete tips;
    if (size.isValid())
        main->resize(size);
    main->show();
    TestSupport::verifyExposed(main);
    main->activateWindow();
    return main;
}

// Unloads the databases first, so that no window outlives its connection, then deletes the window.
inline void stop(Lumivane*& main)
{
    if (main) {
        for (const QString& path : QStringList(main->databases()))
            main->unloadDatabase(path);
    }
    delete main;
    main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
}

// A fresh working folder and scripted prompts for one test function.
inline void enterFolder(QTemporaryDir*& dir, ScriptedPrompts*& prompts)
{
    dir = TestSupport::enterFreshWorkingDirectory();
    prompts = new ScriptedPrompts;
}

// Ends the prompts, leaves and removes the folder; returns how many scripted answers were left.
inline int leaveFolder(QTemporaryDir*& dir, ScriptedPrompts*& prompts)
{
    const int unanswered = prompts ? prompts->unanswered : 0;
    delete prompts;
    prompts = nullptr;
    QDir::setCurrent(QDir::tempPath());
    delete dir;
    dir = nullptr;
    return unanswered;
}

// A fresh folder, prompts and a main window of build 1018's file handling; false when the window
// is not exposed or has no such handling.
inline bool startInFreshFolder(QTemporaryDir*& dir, ScriptedPrompts*& prompts, Lumivane*& main,
    MainWindowFiles1018*& files, const QSize& size = QSize())
{
    enterFolder(dir, prompts);
    main = start(size);
    if (!QTest::qWaitForWindowExposed(main))
        return false;
    files = MainWindowFiles1018::of(*main);
    return files != nullptr;
}

// Stops the main window and leaves the folder; returns how many scripted answers were left.
inline int stopAndLeaveFolder(QTemporaryDir*& dir, ScriptedPrompts*& prompts, Lumivane*& main)
{
    stop(main);
    return leaveFolder(dir, prompts);
}

// A table (default "t") of `rows` rows: id, TimestampNumeric (id × 10) and name ("n0" to "n4").
inline bool writeNumbers(const QString& path, int rows, const QString& table = "t")
{
    return TestSupport::execOnDatabase(path,
        { QString("CREATE TABLE %1 (id INTEGER, TimestampNumeric REAL, name TEXT)").arg(table),
            QString("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                    "INSERT INTO %2 SELECT x, x * 10, 'n' || (x % 5) FROM c")
                .arg(rows)
                .arg(table) });
}

// The rows of table "t" read through a connection of its own; -1 when it cannot be read.
inline int countRows(const QString& path)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count-rows");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT COUNT(*) FROM t") && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("count-rows");
    return rows;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What each window shows, in creation order, for comparing a workspace before and after.
inline QStringList describeWindows(Lumivane* main)
{
    QStringList result;
    for (QWidget* window : main->workspace()->windowList()) {
        const QString base = window->windowTitle().section(':', 0, 0);
        if (auto* table = dynamic_cast<ContainerTableWindow*>(window)) {
            result << QString("table %1 | %2 | %3 | %4 rows | %5")
                          .arg(base, table->databaseName(), table->queryText())
                          .arg(rowCountFetchAll(table->model()))
                          .arg(table->postfixTickDefinitionLineEdit->text());
        } else if (auto* pie = dynamic_cast<ContainerPieWindow*>(window)) {
            result << QString("pie %1 | %2 | %3 | %4 | %5 | %6 | %7")
                          .arg(base, pie->databaseName(), pie->queryText(),
                              pie->colorColumnCombobox->currentText(),
                              pie->labelColumnCombobox->currentText(),
                              pie->valueColumnCombobox->currentText(), pie->tickDefinition());
        } else if (auto* tool = qobject_cast<earlier::SQLQueryTool*>(window)) {
            result << QString("tool %1 | %2 | %3 | limit %4")
                          .arg(base, tool->currentDatabaseFile(),
                              tool->plainTextEdit->toPlainText())
                          .arg(tool->limitRowsToSpinBox->value());
        } else if (auto* viewer = qobject_cast<ImageViewer*>(window)) {
            result << QString("viewer %1 | %2").arg(base, viewer->fileName());
        } else {
            result << QString("other %1").arg(base);
        }
    }
    return result;
}

// Everything a refused file must leave as it was: windows, databases, settings, clipboard,
// title, project and recent list, and the files of the working folder.
inline QStringList describeProgram(Lumivane* main, MainWindowFiles1018* files)
{
    QStringList result = describeWindows(main);
    result << "databases " + main->databases().join(',');
    const ProjectSettings& settings = main->settings();
    for (const QStringList& list : settings.columnLists)
        result << "list " + list.join(',');
    result << "tick " + settings.postfixTickDefinition;
    QStringList clipboard;
    for (int row = 0; row < main->queryClipboard->count(); ++row)
        clipboard << main->queryClipboard->item(row)->text();
    result << "clipboard " + clipboard.join('|');
    result << "title " + main->windowTitle();
    result << "project " + files->projectPath();
    result << "recent " + files->recentProjects().join(',');
    result << "modified " + QString::number(main->isModified());
    result << "files " + QDir::current().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).join(',');
    return result;
}

// The conditions a hand-written layout is loaded under, and the titles of the messages that
// loading it shows between the open dialog and "Layout Loaded". Build 1012's point tabs name
// no heat-map textures.
inline void handWrittenLayoutRows(bool build1012)
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("messages");
    const QStringList notRun("Cannot run queries");
    QTest::newRow("missing") << "missing" << notRun;
    QTest::newRow("not a database") << "not a database" << notRun;
    QTest::newRow("truncated") << "truncated" << notRun;
    QTest::newRow("present") << "present" << QStringList();
    QTest::newRow("query fails") << "column renamed" << notRun;
    QTest::newRow("empty table") << "empty table" << QStringList();
    // Each point tab tells of each texture that did not load, the viewer of its image.
    QStringList imagesGone;
    for (int i = 0; i < (build1012 ? 2 : 6); ++i)
        imagesGone << "Texture load failed";
    QTest::newRow("images gone") << "images gone" << imagesGone + QStringList("Image Viewer");
}

// Loads a layout written by hand (a window of every kind on one database) through Load Layout
// with its files as `condition` has them (HandConditions), saves it again through Save Layout
// and compares each record's database file, query and choices with the hand-written ones. The
// caller returns when the test has failed.
inline void checkHandWrittenLayoutRoundTrip(Lumivane* main, ScriptedPrompts* prompts,
    const StreamProfile& profile, const QString& condition, const QStringList& messages)
{
    const QString db = QDir::current().absoluteFilePath("log.db");
    QVERIFY(HandConditions::writeDatabase(db, condition == "images gone" ? "present" : condition));
    const QString imageFile = QDir::current().absoluteFilePath("snap.png");
    QVERIFY(HandConditions::writeImages({ imageFile }, condition));
    // The file's title reaches the title bar cut to 200 characters.
    const QString tableTitle = QString(100000, QLatin1Char('T')) + ":8";
    const QString hand = QDir::current().absoluteFilePath("hand.lvt");
    const bool build1012 = !profile.layoutHasVersionName;
    QVERIFY(writeBytes(hand, HandLayout::sixWindows(build1012, db, imageFile, tableTitle)));

    prompts->answerText(hand);
    main->actionLoad_Layout->trigger();
    QCOMPARE(prompts->titles(), QStringList("Load layout") + messages + QStringList("Layout Loaded"));
    QStringList bases;
    for (QWidget* window : main->workspace()->windowList())
        bases << window->windowTitle().section(':', 0, 0);
    QCOMPARE(bases, QStringList({ "SQL Query Tool", "Pie Chart", "Line Graph", "Scatter Plot",
                        QString(200, QLatin1Char('T')), "Snapshot" }));

    const QString again = QDir::current().absoluteFilePath("again.lvt");
    prompts->answerText(again);
    main->actionSave_Layout->trigger();
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    LayoutFile original;
    LayoutFile saved;
    QVERIFY(StreamLayout::loadLayoutFile(hand, profile, codecs, original).ok());
    QVERIFY(StreamLayout::loadLayoutFile(again, profile, codecs, saved).ok());
    QCOMPARE(HandLayout::describe(saved), HandLayout::describe(original));
    // A database that has gone is never made again.
    if (condition == "missing")
        QVERIFY(!QFile::exists(db));
}

}
