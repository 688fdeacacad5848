// lumivane-build-1018's main window with its stream files and its windows over per-window
// query containers: rows kept across windows, statements typed into a table window, missing
// databases, layouts and projects saved and opened through the actions, refused files and a
// full disk.
#include "support/EarlierMainWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamPlotRecords.h"
#include "builds/stream/StreamProfile.h"
#include "builds/stream/StreamWindowRecords.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "views/image/ImageViewerState.h"
#include "views/plot2d/QwtWindowTab.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "support/BoundedChild.h"
#include "support/FileSizeLimit.h"
#include "support/HandBytes.h"
#include "widgets/StartupTips.h"

using namespace EarlierMainWindow;

// Each test starts a main window of build 1018 in a fresh folder holding a.db and b.db, each with
// a table t of 1000 rows; cleanup requires stopAndLeaveFolder to return zero.
class TestB1018Files : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowsKeepTheirRowsWhenAnotherOpens();
    void insertTypedIntoTableQueryLineAddsOneRow();
    void resultsOpenAsWindowsOverTheirOwnContainers();
    void missingDatabaseIsNotCreatedAndToldOnce();
    void layoutRoundTripThroughTheActions();
    void projectRoundTripThroughTheActions();
    void queryToolAndImageViewerComeBack();
    void missingDatabasesOfALayoutToldInOneMessage();
    void handWrittenLayoutSavedAgainKeepsEveryChoice_data();
    void handWrittenLayoutSavedAgainKeepsEveryChoice();
    void editedQueryReplacesTheColumnsRead();
    void unopenedDatabaseToldWithItsCause_data();
    void unopenedDatabaseToldWithItsCause();
    void vanishedRecentProjectLeavesTheMenu();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void fullDiskKeepsTheOldFile();
    void settingsFileWrittenAtExit();
    void neverEndingPieQueryIsToldWhenLoaded();
    void layoutOfManyWindowsLoadsWithItsWindowMenu();

private:
    ContainerTableWindow* openTable(const QString& db, const QString& query = "SELECT * FROM t");
    ContainerPieWindow* openPie(const QString& db);
    // Names are resolved against the current directory, which init made the fresh folder, so every
    // path the tests compare is absolute.
    QString dbPath(const QString& name) const { return QDir::current().absoluteFilePath(name); }

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

void TestB1018Files::init()
{
    // 1000 rows each: the first window test counts exactly this many back through every
    // connection.
    QVERIFY(startInFreshFolder(m_dir, m_prompts, m_main, m_files));
    QVERIFY(writeNumbers(dbPath("a.db"), 1000));
    QVERIFY(writeNumbers(dbPath("b.db"), 1000));
}

void TestB1018Files::cleanup()
{
    QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

ContainerTableWindow* TestB1018Files::openTable(const QString& db, const QString& query)
{
    return m_files->createTableWindow("Table", query, db);
}

ContainerPieWindow* TestB1018Files::openPie(const QString& db)
{
    // Every pie reads only the rows with id up to 20.
    return m_files->createPieWindow("Pie Chart", "SELECT name, id FROM t WHERE id <= 20", db);
}

void TestB1018Files::windowsKeepTheirRowsWhenAnotherOpens()
{
    ContainerTableWindow* first = openTable(dbPath("a.db"));
    ContainerTableWindow* second = openTable(dbPath("b.db"), "SELECT * FROM t WHERE id > 0");
    // Each has fetched only its first rows so far; a third connection must not cut them short.
    openPie(dbPath("a.db"));
    // rowCountFetchAll fetches to the end, so 1000 shows no window lost rows when the pie's
    // connection opened.
    QCOMPARE(rowCountFetchAll(first->model()), 1000);
    QCOMPARE(rowCountFetchAll(second->model()), 1000);
    // Separate connection names are what lets one window's connection be removed below without
    // touching the other.
    QVERIFY(first->connectionName() != second->connectionName());
    QCOMPARE(first->databaseName(), dbPath("a.db"));
    QVERIFY(first->lastError().isEmpty());

    // The timeline reaches all three, in the order they were made.
    QVector<AnimatedRowSet*> rowSets;
    m_main->allRowSets(rowSets);
    QCOMPARE(rowSets.size(), 3);
    QCOMPARE(rowSets.first(), static_cast<AnimatedRowSet*>(first));

    // A closed window's connection goes with it.
    const QString connection = first->connectionName();
    delete first;
    // Deleting the window removes its connection from Qt's registry of named connections, while
    // the second window keeps all 1000 rows.
    QVERIFY(!QSqlDatabase::contains(connection));
    QCOMPARE(rowCountFetchAll(second->model()), 1000);
}

void TestB1018Files::insertTypedIntoTableQueryLineAddsOneRow()
{
    // A window on b.db opens first, so the insert must reach only the database of the window it
    // was typed in: a.db grows to 1001 rows, b.db stays at 1000.
    openTable(dbPath("b.db"));
    ContainerTableWindow* table = openTable(dbPath("a.db"));
    QVERIFY(QTest::qWaitForWindowExposed(table));
    table->sqlQueryLineEdit->clear();
    table->sqlQueryLineEdit->setFocus();
    QTest::keyClicks(table->sqlQueryLineEdit, "INSERT INTO t VALUES (5000, 1, 'x')");
    QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    QCOMPARE(countRows(dbPath("b.db")), 1000);

    // Saved as the window's query, the statement is not run again by loading the layout: the
    // window shows it for the user to run.
    const QString path = dbPath("insert.lvt");
    QVERIFY(m_files->saveLayout(path));
    m_files->closeAllWorkspaceWindows();
    // Two Ok answers for the two notices the load shows, named in the check below.
    m_prompts->answerButton(QMessageBox::Ok);
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(m_files->loadLayout(path));
    QCOMPARE(m_prompts->titles(), QStringList({ "Cannot run queries", "Layout Loaded" }));
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    ContainerTableWindow* held = nullptr;
    // The window on a.db is found by its database, since the load also restores the one on b.db.
    for (QWidget* window : m_main->workspace()->windowList()) {
        auto* candidate = dynamic_cast<ContainerTableWindow*>(window);
        if (candidate && candidate->databaseName() == dbPath("a.db"))
            held = candidate;
    }
    QVERIFY(held);
    QCOMPARE(held->sqlQueryLineEdit->text(), QString("INSERT INTO t VALUES (5000, 1, 'x')"));
}

void TestB1018Files::resultsOpenAsWindowsOverTheirOwnContainers()
{
    QVERIFY(m_main->hasResultView(WindowHost::TableResult));
    QVERIFY(m_main->hasResultView(WindowHost::PieChartResult));
    // The string starts non-empty so the check below proves openResultView wrote to it.
    QString databaseName = "unchanged";
    // Two query and database pairs are given; the window ends up with the second, all 1000 rows of
    // a.db, not the five ids of b.db.
    QWidget* table = m_main->openResultView(WindowHost::TableResult,
        { "SELECT id FROM t WHERE id < 5", "SELECT * FROM t" }, { dbPath("b.db"), dbPath("a.db") },
        databaseName);
    auto* typed = dynamic_cast<ContainerTableWindow*>(table);
    QVERIFY(typed);
    // The window holds one result: the last pair's.
    QCOMPARE(typed->databaseName(), dbPath("a.db"));
    QCOMPARE(rowCountFetchAll(typed->model()), 1000);
    QVERIFY(databaseName.isEmpty());
    QVERIFY(Workspace::frameOf(table));
    QWidget* pie = m_main->openResultView(WindowHost::PieChartResult,
        { "SELECT name, id FROM t" }, { dbPath("b.db") }, databaseName);
    QVERIFY(dynamic_cast<ContainerPieWindow*>(pie));
}

void TestB1018Files::missingDatabaseIsNotCreatedAndToldOnce()
{
    const QString missing = dbPath("gone/missing.db");
    // One Ok is queued: the missing file must bring exactly one prompt.
    m_prompts->answerButton(QMessageBox::Ok);
    ContainerTableWindow* table = openTable(missing);
    QVERIFY(table);
    // Opening must not create the file, and the window stays with zero rows.
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(m_prompts->asked.size(), 1);
    QVERIFY2(m_prompts->asked.first().text.contains(missing), qPrintable(m_prompts->asked.first().text));
    QCOMPARE(rowCountFetchAll(table->model()), 0);

    // A plain file name with URI characters in it opens as that file.
    const QString odd = dbPath("odd?name#1%20.db");
    QVERIFY(writeNumbers(odd, 3));
    ContainerTableWindow* oddTable = openTable(odd);
    QVERIFY2(oddTable->lastError().isEmpty(), qPrintable(oddTable->lastError()));
    // Three rows written and three read back show the very file was opened.
    QCOMPARE(rowCountFetchAll(oddTable->model()), 3);
}

void TestB1018Files::layoutRoundTripThroughTheActions()
{
    ContainerTableWindow* table = openTable(dbPath("a.db"));
    // The changed tick definition is applied so the saved table record carries it, checked below
    // as the first window's body.
    table->postfixTickDefinitionLineEdit->setText("id,CHANGED");
    table->updateTickDefinition();
    ContainerPieWindow* pie = openPie(dbPath("b.db"));
    pie->labelColumnCombobox->setCurrentText("name");
    openTable(dbPath("b.db"), "SELECT id FROM t WHERE id < 10");
    const QStringList before = describeWindows(m_main);

    const QString path = dbPath("three");
    // The save prompt is answered without an extension and the file appears with ".lvt" added; the
    // load prompt is then given the full name.
    m_prompts->answerText(path);
    m_main->actionSave_Layout->trigger();
    QVERIFY(QFile::exists(path + ".lvt"));
    const QByteArray saved = fileBytes(path + ".lvt");

    m_prompts->answerText(path + ".lvt");
    m_prompts->answerButton(QMessageBox::Yes); // close existing windows
    m_prompts->answerButton(QMessageBox::Ok);  // layout loaded
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(m_prompts->titles(),
        QStringList({ "Save layout", "Load layout", "Close existing windows?", "Layout Loaded" }));
    QCOMPARE(describeWindows(m_main), before);
    // The most recent layout path is the folder, not the file.
    QCOMPARE(m_files->mostRecentLayoutPath(), QDir::currentPath());

    // Saved again, the records are the same (geometry aside, which the workspace decides).
    QVERIFY(m_files->saveLayout(path + "2.lvt"));
    LayoutFile first;
    LayoutFile second;
    // Both files are read back with the same profile and codecs, so any difference is in the saved
    // data itself.
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(StreamProfile::build1018());
    QVERIFY(StreamLayout::loadLayoutFile(path + ".lvt", StreamProfile::build1018(), codecs, first).ok());
    QVERIFY(StreamLayout::loadLayoutFile(path + "2.lvt", StreamProfile::build1018(), codecs, second).ok());
    QCOMPARE(first.windows.size(), 3);
    QCOMPARE(second.windows.size(), 3);
    // Records are compared in order, so the load must recreate the windows in the order they were
    // saved.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(second.windows[i].head.typeId, first.windows[i].head.typeId);
        QCOMPARE(second.windows[i].head.titleBase(), first.windows[i].head.titleBase());
        QCOMPARE(second.windows[i].head.query, first.windows[i].head.query);
        QCOMPARE(second.windows[i].head.databaseFile, first.windows[i].head.databaseFile);
    }
    // Window 0 is the table and window 1 the pie, the order in which they were opened.
    QCOMPARE(std::any_cast<TableWindowRecord>(first.windows[0].body).tickDefinition,
        QString("id,CHANGED"));
    QCOMPARE(std::any_cast<PieWindowRecord>(second.windows[1].body).labelColumn, QString("name"));
    QVERIFY(!saved.isEmpty());
}

void TestB1018Files::projectRoundTripThroughTheActions()
{
    // Loading a.db puts it in the project's database list, which must come back alone after
    // reopening.
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    openTable(dbPath("a.db"));
    openPie(dbPath("b.db"));
    m_main->queryClipboard->addItem("SELECT 1");
    m_main->queryClipboard->addItem("SELECT 2");
    const QStringList before = describeWindows(m_main);

    // As with layouts, the answer has no extension and the file is saved as proj.lvproj.
    m_prompts->answerText(dbPath("proj"));
    m_main->actionSave_Project_As->trigger();
    const QString path = dbPath("proj.lvproj");
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_files->projectPath(), path);
    // A saved project puts its path in the title, becomes the only recent project and writes the
    // recent list to a file in the working directory.
    QCOMPARE(m_main->windowTitle(), path + " - Lumivane");
    QCOMPARE(m_files->recentProjects(), QStringList(path));
    QVERIFY(QFile::exists("RecentProjects.dat"));

    // New Project empties the workspace and the database list, so the checks after opening can
    // only pass if the file brought them back.
    m_main->actionNew_Project->trigger();
    QCOMPARE(m_main->workspace()->windowList().size(), 0);
    QVERIFY(m_main->databases().isEmpty());

    m_prompts->answerText(path);
    m_main->actionOpen_Project->trigger();
    QCOMPARE(describeWindows(m_main), before);
    QCOMPARE(m_main->databases(), QStringList(dbPath("a.db")));
    QCOMPARE(m_main->queryClipboard->count(), 2);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), QString("SELECT 1"));
    QCOMPARE(m_main->windowTitle(), path + " - Lumivane");
    // A project just opened counts as unmodified.
    QVERIFY(!m_main->isModified());
}

void TestB1018Files::queryToolAndImageViewerComeBack()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    auto* tool = dynamic_cast<earlier::SQLQueryTool*>(
        m_main->openSQLQueryTool(QString("SELECT id FROM t"), dbPath("a.db")));
    QVERIFY(tool);
    // A row limit set by hand, which the layout must carry back.
    tool->limitRowsToSpinBox->setValue(77);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString imageFile = dbPath("red.png");
    QVERIFY(image.save(imageFile));
    ImageViewer* viewer = m_main->createImageViewer();
    QVERIFY(viewer->loadFile(imageFile));

    const QString path = dbPath("tools.lvt");
    QVERIFY(m_files->saveLayout(path));
    m_files->closeAllWorkspaceWindows();
    QCOMPARE(m_main->workspace()->windowList().size(), 0);
    m_prompts->answerButton(QMessageBox::Ok); // layout loaded
    QVERIFY(m_files->loadLayout(path));

    earlier::SQLQueryTool* newTool = nullptr;
    ImageViewer* newViewer = nullptr;
    // The first query tool and the first image viewer in the workspace are taken.
    for (QWidget* window : m_main->workspace()->windowList()) {
        if (!newTool)
            newTool = qobject_cast<earlier::SQLQueryTool*>(window);
        if (!newViewer)
            newViewer = qobject_cast<ImageViewer*>(window);
    }
    QVERIFY(newTool);
    QVERIFY(newViewer);
    QCOMPARE(newTool->limitRowsToSpinBox->value(), 77);
    QCOMPARE(newTool->plainTextEdit->toPlainText(), QString("SELECT id FROM t"));
    QCOMPARE(newTool->currentDatabaseFile(), dbPath("a.db"));
    // Only the part before the first ':' is compared, leaving out whatever the title carries after
    // it.
    QCOMPARE(newTool->windowTitle().section(':', 0, 0), QString("SQL Query Tool"));
    QCOMPARE(newViewer->fileName(), imageFile);
}

void TestB1018Files::missingDatabasesOfALayoutToldInOneMessage()
{
    openTable(dbPath("a.db"));
    openPie(dbPath("b.db"));
    const QString path = dbPath("gone.lvt");
    QVERIFY(m_files->saveLayout(path));
    m_files->closeAllWorkspaceWindows();
    // The databases are removed after the save, so the load finds both missing.
    QVERIFY(QFile::remove(dbPath("a.db")));
    QVERIFY(QFile::remove(dbPath("b.db")));

    m_prompts->answerButton(QMessageBox::Ok);
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(m_files->loadLayout(path));
    QCOMPARE(m_prompts->titles(), QStringList({ "Cannot run queries", "Layout Loaded" }));
    const QString text = m_prompts->asked.first().text;
    // Both missing files are named in the one message, not one message each.
    QVERIFY2(text.contains(dbPath("a.db")) && text.contains(dbPath("b.db")), qPrintable(text));
    // The windows are made all the same, and no database file is created.
    QCOMPARE(m_main->workspace()->windowList().size(), 2);
    QVERIFY(!QFile::exists(dbPath("a.db")));
    QVERIFY(!QFile::exists(dbPath("b.db")));
}

void TestB1018Files::handWrittenLayoutSavedAgainKeepsEveryChoice_data()
{
    // Rows and their check are shared helpers; this file passes false to the rows and the 1018
    // stream profile to the check.
    handWrittenLayoutRows(false);
}

void TestB1018Files::handWrittenLayoutSavedAgainKeepsEveryChoice()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, messages);
    checkHandWrittenLayoutRoundTrip(m_main, m_prompts, StreamProfile::build1018(), condition, messages);
}

// A plot window whose query failed keeps the columns its file named; once the user's own query
// runs through Edit Query, the window saves the columns it shows for it.
void TestB1018Files::editedQueryReplacesTheColumnsRead()
{
    const QString db = dbPath("log.db");
    const QString imageFile = dbPath("snap.png");
    // The database and the image are written under the "column renamed" condition, and the
    // hand-made layout of six windows names them; window 2 of it is the plot window checked below.
    QVERIFY(HandConditions::writeDatabase(db, "column renamed"));
    QVERIFY(HandConditions::writeImages({ imageFile }, "column renamed"));
    const QString hand = dbPath("hand.lvt");
    QVERIFY(writeBytes(hand, HandLayout::sixWindows(false, db, imageFile, "Table:8")));
    m_prompts->answerText(hand);
    m_main->actionLoad_Layout->trigger();
    // Loading shows the failed queries once, between the file prompt and the loaded notice.
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Cannot run queries", "Layout Loaded" }));
    auto* graph = dynamic_cast<ContainerQwtWindow*>(m_main->workspace()->windowList().value(2));
    QVERIFY(graph);
    QCOMPARE(graph->tabs().size(), 2);

    const QString query = "SELECT ident, TimestampNumeric FROM t";
    // Edit Query asks for the text; the queued answer becomes the window's query.
    m_prompts->answerText(query);
    graph->actionEditSQL->trigger();
    QCOMPARE(graph->queryText(), query);
    const QString again = dbPath("again.lvt");
    // This answer already ends in ".lvt", and the file is read back under exactly that name, so no
    // second extension is added.
    m_prompts->answerText(again);
    m_main->actionSave_Layout->trigger();

    const StreamProfile profile = StreamProfile::build1018();
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    LayoutFile saved;
    QVERIFY(StreamLayout::loadLayoutFile(again, profile, codecs, saved).ok());
    QCOMPARE(saved.windows.size(), 6);
    QCOMPARE(saved.windows[2].head.query, query);
    const auto* plot = std::any_cast<QwtWindowRecord>(&saved.windows[2].body);
    QVERIFY(plot);
    QCOMPARE(plot->tabs.size(), 2);
    QStringList shown;
    QStringList written;
    // For each of the two tabs, the x, y and symbol magnitude columns shown in the combo boxes are
    // lined up with those saved.
    for (int i = 0; i < 2; ++i) {
        const QwtWindowTab* tab = graph->tabs()[i];
        shown << tab->xColumnComboBox->currentText() << tab->yColumnComboBox->currentText()
              << tab->symbolMagnitudeComboBox->currentText();
        written << plot->tabs[i].xColumn << plot->tabs[i].yColumn << plot->tabs[i].symbolMagnitudeColumn;
    }
    QCOMPARE(written, shown);
    QVERIFY(!written.contains("id"));
    // The pie, whose query was not touched, keeps what it read.
    const auto* pie = std::any_cast<PieWindowRecord>(&saved.windows[1].body);
    QVERIFY(pie);
    QCOMPARE(QStringList({ pie->colorColumn, pie->labelColumn, pie->valueColumn }),
        QStringList({ "name", "name", "id" }));
}

void TestB1018Files::unopenedDatabaseToldWithItsCause_data()
{
    QTest::addColumn<bool>("pie");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cause");
    // Two window kinds times four causes give eight rows.
    for (const bool pie : { false, true }) {
        const char* kind = pie ? "pie " : "table ";
        QTest::newRow(QByteArray(kind).append("missing").constData())
            << pie << "missing.db" << ": No such file or directory";
        QTest::newRow(QByteArray(kind).append("folder").constData())
            << pie << "folder.db" << ": it is not a regular file";
        QTest::newRow(QByteArray(kind).append("fifo").constData())
            << pie << "fifo.db" << ": it is not a regular file";
        QTest::newRow(QByteArray(kind).append("text").constData())
            << pie << "text.db" << "file is not a database";
    }
}

void TestB1018Files::unopenedDatabaseToldWithItsCause()
{
    QFETCH(bool, pie);
    QFETCH(QString, file);
    QFETCH(QString, cause);
    // All three odd files exist in every row; only the one named by the row is opened.
    QVERIFY(QDir::current().mkdir("folder.db"));
    // A FIFO with mode 0600; like the folder, it must be told as not a regular file.
    QCOMPARE(mkfifo(QFile::encodeName(dbPath("fifo.db")).constData(), 0600), 0);
    // 500 copies of a 12-byte line make a 6000-byte text file, whose cause must read "file is not
    // a database".
    QVERIFY(writeBytes(dbPath("text.db"), QByteArray("no database\n").repeated(500)));

    const QString db = dbPath(file);
    m_prompts->answerButton(QMessageBox::Ok);
    AnimatedModelContainer* window = nullptr;
    if (pie)
        window = m_files->createPieWindow("Pie Chart", "SELECT * FROM t", db);
    else
        window = openTable(db);
    // Opening one window shows the singular title, unlike the plural one a layout load shows.
    QCOMPARE(m_prompts->titles(), QStringList("Cannot run query"));
    const QString text = m_prompts->asked.first().text;
    QVERIFY2(text.contains(db) && text.contains(cause), qPrintable(text));
    QVERIFY2(!text.contains("is not open"), qPrintable(text));
    // The window keeps the same text the user was shown.
    QCOMPARE(window->lastError(), text);
    // The window keeps its query and its database, to show them and save them again.
    QCOMPARE(window->queryText(), QString("SELECT * FROM t"));
    QCOMPARE(window->databaseName(), db);
    // The missing file is never created, in any of the eight rows.
    QVERIFY(!QFile::exists(dbPath("missing.db")));
}

void TestB1018Files::vanishedRecentProjectLeavesTheMenu()
{
    openTable(dbPath("a.db"));
    const QString path = dbPath("p.lvproj");
    m_prompts->answerText(path);
    m_main->actionSave_Project_As->trigger();
    QCOMPARE(m_main->menu_Recent_Projects->actions().size(), 1);
    QVERIFY(QFile::remove(path));

    // One Ok for the error the vanished file brings; the entry leaves both the menu and the stored
    // list.
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->menu_Recent_Projects->actions().first()->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Save project", "Error" }));
    QVERIFY(m_prompts->asked.last().text.startsWith("Failed to open " + path));
    QVERIFY(m_main->menu_Recent_Projects->actions().isEmpty());
    QVERIFY(m_files->recentProjects().isEmpty());
    // The current project stays as it was.
    QCOMPARE(m_main->workspace()->windowList().size(), 1);
}

void TestB1018Files::refusedFileChangesNothing_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("cause");
    // Damage codes picked by the switch below: 0 cuts bytes, 1 changes the version, 2 writes XML,
    // 3 changes a window type, 4 writes no file, 5 and 6 grow the file sparsely.
    QTest::newRow("truncated") << 0 << "";
    QTest::newRow("newer version") << 1 << "newer";
    QTest::newRow("newest build's XML") << 2 << "";
    QTest::newRow("unknown window type") << 3 << "";
    QTest::newRow("missing") << 4 << "Failed to open";
    // Sparse: gigabytes on paper, no blocks on disk; refused by size before a byte is read.
    QTest::newRow("1 GiB") << 5 << "more than the 16 MiB";
    QTest::newRow("40 million windows on 460 MiB") << 6 << "more than the 16 MiB";
}

void TestB1018Files::refusedFileChangesNothing()
{
    QFETCH(int, damage);
    QFETCH(QString, cause);
    openTable(dbPath("a.db"));
    openPie(dbPath("b.db"));
    QVERIFY(m_files->saveLayout(dbPath("good.lvt")));
    QVERIFY(m_files->saveProjectTo(dbPath("good.lvproj")));
    const QByteArray layoutBytes = fileBytes(dbPath("good.lvt"));
    const QByteArray projectBytes = fileBytes(dbPath("good.lvproj"));

    // Every damage is tried on a layout and a project, each copied from a good file saved above.
    for (const QString& kind : { QString("lvt"), QString("lvproj") }) {
        const QString bad = dbPath("bad." + kind);
        const QByteArray good = kind == "lvt" ? layoutBytes : projectBytes;
        QByteArray bytes = good;
        switch (damage) {
        case 0:
            // Three bytes cut from the end leave the last record short.
            bytes.chop(3);
            break;
        case 1: {
            // The version after the version name becomes 1.
            const int nameBytes = 4 + 2 * QString("Lumivane Beta 1").size();
            bytes[nameBytes + 3] = 1;
            break;
        }
        case 2:
            bytes = "<?xml version=\"1.0\"?>\n<LumivaneLayout><ProductVersionName>Lumivane Beta "
                    "1</ProductVersionName></LumivaneLayout>\n";
            break;
        case 3: {
            // The first window's type id (after the layout head) becomes 9.
            const int head = bytes.indexOf(QByteArray("\0\0\0\0\0\0\0\x02", 8));
            // A project may lack the pattern; then its last byte is cut instead.
            QVERIFY(kind == "lvproj" || head > 0);
            if (kind == "lvt")
                bytes[head + 8 + 3] = 9;
            else
                bytes.chop(1);
            break;
        }
        case 6:
            if (kind == "lvt") {
                // The window count after the version name and the version.
                const int count = 4 + 2 * QString("Lumivane Beta 1").size() + 4;
                bytes = bytes.left(count) + QByteArray("\x02\x62\x76\x2b", 4);
            }
            break;
        }
        // The missing row writes nothing, so the bad file does not exist.
        if (damage != 4)
            QVERIFY(writeBytes(bad, bytes));
        if (damage >= 5)
            QVERIFY(QFile(bad).resize(damage == 5 ? qint64(1) << 30 : qint64(460) << 20));

        const QStringList windows = describeWindows(m_main);
        const QString title = m_main->windowTitle();
        // Only this attempt's prompts are counted, and exactly one Ok is queued for it.
        m_prompts->asked.clear();
        m_prompts->answerButton(QMessageBox::Ok);
        if (kind == "lvt") {
            QVERIFY(!m_files->loadLayout(bad));
        } else {
            QVERIFY(!m_files->openProject(bad));
        }
        QCOMPARE(m_prompts->asked.size(), 1);
        const QString text = m_prompts->asked.first().text;
        // The message may name the full path or only the file name.
        QVERIFY2(text.contains(bad) || text.contains(QFileInfo(bad).fileName()), qPrintable(text));
        if (!cause.isEmpty())
            QVERIFY2(text.contains(cause), qPrintable(text));
        QCOMPARE(describeWindows(m_main), windows);
        QCOMPARE(m_main->windowTitle(), title);
        // A refused project must not become the current project or a recent one.
        QVERIFY(m_files->projectPath().isEmpty());
        QVERIFY(m_files->recentProjects().isEmpty());
    }
}

// A pie chart whose query never ends stops fetching before memory runs out (an allocation that
// fails in Qt's SQL driver would end the program): the layout loads, the message of the windows
// whose queries failed tells it, and the window keeps the rows read and saves what it read.
// A layout of many windows, loaded with Load Layout as a user does: every window comes back,
// and the Window menu lists each once, in creation order under its new title, below the fixed
// entries, with the active one marked.
void TestB1018Files::layoutOfManyWindowsLoadsWithItsWindowMenu()
{
    // 300 image viewers, each of which must get its own entry in the Window menu after loading.
    const int windows = 300;
    for (int i = 0; i < windows; ++i)
        m_main->createImageViewer();
    const QString path = dbPath("many.lvt");
    QVERIFY(m_files->saveLayout(path));
    m_files->closeAllWorkspaceWindows();
    // Pending events are handled before the remaining entries are counted as the fixed ones.
    QCoreApplication::processEvents();
    const int fixedEntries = m_main->menuWindows->actions().size();

    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Layout Loaded" }));
    const QList<QWidget*> loaded = m_main->workspace()->windowList();
    QCOMPARE(loaded.size(), windows);
    const QList<QAction*> actions = m_main->menuWindows->actions();
    // The fixed entries, one separator and then one entry per window: with 300 windows,
    // fixedEntries + 301 actions.
    QCOMPARE(actions.size(), fixedEntries + 1 + windows);
    QVERIFY(actions.at(fixedEntries)->isSeparator());
    QWidget* active = m_main->workspace()->activeWindow();
    int marked = 0;
    for (int i = 0; i < windows; ++i) {
        QAction* entry = actions.at(fixedEntries + 1 + i);
        QCOMPARE(entry->text(), loaded.at(i)->windowTitle());
        // An icon marks the entry of the active window, and exactly one entry may have it.
        if (!entry->icon().isNull()) {
            ++marked;
            QCOMPARE(loaded.at(i), active);
        }
    }
    QCOMPARE(marked, 1);
    // The loaded windows are not all given one title: the first and last differ.
    QVERIFY(loaded.first()->windowTitle() != loaded.last()->windowTitle());
}

void TestB1018Files::neverEndingPieQueryIsToldWhenLoaded()
{
    if (!addressSpaceLimitWorks())
        QSKIP("Stops only at the address-space limit, which the sanitizers cannot have.");
    // The recursive query never ends and names its rows after x % 7, so only seven names repeat
    // over and over.
    const QString query = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                          "SELECT 'slice ' || (x % 7) AS name, x AS id FROM c";
    const StreamProfile profile = StreamProfile::build1018();
    LayoutFile layout;
    WindowRecord pie;
    // Type id 1 goes with the PieWindowRecord body set below.
    pie.head.typeId = 1;
    pie.head.title = "Pie Chart:1";
    pie.head.databaseFile = dbPath("a.db");
    pie.head.query = query;
    PieWindowRecord body;
    body.labelColumn = "name";
    body.valueColumn = "id";
    pie.body = body;
    layout.windows.append(pie);
    const QString path = dbPath("endless.lvt");
    // An empty result from saveLayoutFile means the file was written.
    QVERIFY(StreamLayout::saveLayoutFile(path, layout, profile, standardWindowRecordCodecs(profile))
                .isEmpty());

    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    m_prompts->answerButton(QMessageBox::Ok);
    {
        // The limit of 256 << 20 = 268435456 bytes is an object that lives only in this block,
        // around the load itself.
        AddressSpaceLimit limit(rlim_t(256) << 20);
        QVERIFY(limit.active());
        m_main->actionLoad_Layout->trigger();
    }
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Cannot run queries", "Layout Loaded" }));
    // The second prompt, after the file name, is the failed-query message.
    const QString text = m_prompts->asked.value(1).text;
    QVERIFY2(text.contains(query) && text.contains("out of memory"), qPrintable(text));

    auto* window = dynamic_cast<ContainerPieWindow*>(m_main->workspace()->windowList().value(0));
    QVERIFY(window);
    // More than 1000 rows were kept, and no more can be fetched after the error.
    QVERIFY(window->model()->rowCount() > 1000);
    QVERIFY(!window->model()->canFetchMore());
    QVERIFY(fetchError(window->model()).databaseText().startsWith("out of memory"));
    QCOMPARE(window->queryText(), query);
    LayoutFile saved;
    // Saving again writes the query and the columns read, despite the failed fetch.
    QVERIFY(m_files->saveLayout(dbPath("again.lvt")));
    QVERIFY(StreamLayout::loadLayoutFile(dbPath("again.lvt"), profile,
        standardWindowRecordCodecs(profile), saved).ok());
    QCOMPARE(saved.windows.size(), 1);
    QCOMPARE(saved.windows[0].head.query, query);
    const auto* savedPie = std::any_cast<PieWindowRecord>(&saved.windows[0].body);
    QVERIFY(savedPie);
    QCOMPARE(savedPie->labelColumn, QString("name"));
    QCOMPARE(savedPie->valueColumn, QString("id"));
}

void TestB1018Files::fullDiskKeepsTheOldFile()
{
    openTable(dbPath("a.db"));
    const QString path = dbPath("kept.lvt");
    QVERIFY(m_files->saveLayout(path));
    const QByteArray old = fileBytes(path);
    // Four more pies make the new layout bigger, so it cannot fit in the old size plus the 16
    // bytes the limit allows.
    for (int i = 0; i < 4; ++i)
        openPie(dbPath("b.db"));
    m_prompts->answerButton(QMessageBox::Ok);
    {
        FileSizeLimit limit(old.size() + 16);
        QVERIFY(!m_files->saveLayout(path));
    }
    // A failed save leaves the old file byte for byte and names the path in its one message.
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(m_prompts->asked.size(), 1);
    QVERIFY2(m_prompts->asked.first().text.contains(path), qPrintable(m_prompts->asked.first().text));

    // A project save that fails changes neither the project path nor the title.
    m_prompts->answerText(dbPath("full"));
    m_prompts->answerButton(QMessageBox::Ok);
    const QString title = m_main->windowTitle();
    {
        // A 64-byte limit makes the project write fail.
        FileSizeLimit limit(64);
        m_main->actionSave_Project_As->trigger();
    }
    QVERIFY(m_files->projectPath().isEmpty());
    QCOMPARE(m_main->windowTitle(), title);
    QVERIFY(m_files->recentProjects().isEmpty());
}

void TestB1018Files::settingsFileWrittenAtExit()
{
    // The flag is changed from the window, so only the file written at stop can carry it to the
    // next window.
    m_main->setShowTipsOnStartup(false);
    stop(m_main);
    QVERIFY(QFile::exists("AppSettings.dat"));
    // No XML file is written alongside.
    QCOMPARE(QDir::current().entryList({ "*.xml" }, QDir::Files), QStringList());

    // The next main window reads the flag back.
    m_main = start();
    QVERIFY(!m_main->showTipsOnStartup());
}

LV_TEST_MAIN(TestB1018Files)
#include "test_b1018_files.moc"
