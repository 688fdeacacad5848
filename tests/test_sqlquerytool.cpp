/*
 * Drives the SQL query tool through a main window loaded with SQLite files built in a per-test
 * temporary directory. The tool has one input tab and one tree item per loaded database, and each
 * tree item holds its tables and their columns. Clicks on tree items generate a SELECT into the
 * input tab of that database and run it. A run splits each input text into statements and writes
 * the text back normalised. On success it replaces the result pages that sit before a final
 * Messages page; on failure it keeps the previous pages and adds a message. The tests also cover
 * unloading, missing files, saving and restoring window state, and the main window actions that
 * open the tool.
 */
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include <QMdiSubWindow>

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/query/QueryInputTab.h"
#include "views/query/QueryOutputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/SQLQueryToolOutputTab.h"

#include <QPointer>
#include <QSqlQueryModel>

namespace {

// One tree item to click, named by its table and column texts.
struct Click
{
    QString table;  // empty: the database item
    QString column; // empty: the table item
};
}
// Lets QList<Click> serve as a QFETCH data column; the macro stands at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(QList<Click>)

namespace {

// Walks down from the database item at the given index by exact text; returns null if any named
// level is missing, and clickItem then fails on it.
QTreeWidgetItem* findItem(SQLQueryTool* tool, int database, const Click& click)
{
    QTreeWidgetItem* item = tool->treeWidget->topLevelItem(database);
    if (!item || click.table.isEmpty())
        return item;
    QTreeWidgetItem* found = nullptr;
    for (int t = 0; t < item->childCount() && !found; ++t) {
        if (item->child(t)->text(0) == click.table)
            found = item->child(t);
    }
    if (!found || click.column.isEmpty())
        return found;
    for (int c = 0; c < found->childCount(); ++c) {
        if (found->child(c)->text(0) == click.column)
            return found->child(c);
    }
    return nullptr;
}

// What a mouse click on a tree item does: the multi-selection view toggles the item first.
void clickItem(SQLQueryTool* tool, QTreeWidgetItem* item)
{
    // A null item fails the test here, before the slot could receive it.
    QVERIFY(item);
    item->setSelected(!item->isSelected());
    // Column 0 is passed, as a click on the name column would pass it.
    tool->on_treeWidget_itemClicked(item, 0);
}

QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QStringList tabTexts(QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Null when the page at that index is not a QueryOutputTab.
QueryOutputTab* resultPage(SQLQueryTool* tool, int index)
{
    return dynamic_cast<QueryOutputTab*>(tool->tabWidget->widget(index));
}

int resultRows(SQLQueryTool* tool, int index)
{
    QueryOutputTab* page = resultPage(tool, index);
    // -1 marks a page that is not a result page, so a wrong tab order fails the row count check.
    return page ? page->outputTab->tableView->model()->rowCount() : -1;
}

QString lastMessage(SQLQueryTool* tool)
{
    const int n = tool->listWidget->count();
    // Empty when no message has been logged, which is what the passing execution rows expect.
    return n ? tool->listWidget->item(n - 1)->text() : QString();
}

}

class TestSQLQueryTool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void treeShowsTablesAndColumnsOfEveryDatabase();
    void columnIconsByDeclaredType_data();
    void columnIconsByDeclaredType();
    void tabTitlesAreFileNames_data();
    void tabTitlesAreFileNames();
    void clicksGenerateAndRunQueries_data();
    void clicksGenerateAndRunQueries();
    void clickingTheOnlyColumnAgainGeneratesNothing();
    void limitChangeRegenerates();
    void limitChangeThenClickOnAResultCell();
    void clickingADatabaseListsItsTables();
    void generatedQueryKeepsUndoHistory();
    void execution_data();
    void execution();
    void failedRunKeepsPreviousResults();
    void unchangedRunIsNotRepeated();
    void repeatedRunsLeaveNothingBehind();
    void unloadRemovesOnlyThatDatabasesTabs();
    void probesNeverCreateMissingFiles();
    void appendQueryTextGoesToTheLastTab();
    void saveAndLoadRestoreTabsAndSelection();
    void sqlQueryActionWithoutDatabaseWarns();
    void sqlQueryActionOpensToolOnAllDatabases();
    void predefinedQueries_data();
    void predefinedQueries();

private:
    QString newDatabase(const QString& name, const QStringList& statements);
    QString newLoggerDatabase(const QString& name);
    SQLQueryTool* openTool(const QStringList& databases);
    void runText(SQLQueryTool* tool, const QString& text);
    QList<SQLQueryTool*> tools() const;

    // Working directory shared by the whole test case.
    QTemporaryDir* m_workDir = nullptr;
    // Per-test directory holding the database files; deleted in cleanup, after the main window is
    // stopped.
    QTemporaryDir* m_dataDir = nullptr;
    Lumivane* m_main = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
};

void TestSQLQueryTool::initTestCase()
{
    // One working directory for all tests; each test gets its own data directory in init.
    m_workDir = TestSupport::enterFreshWorkingDirectory();
}

void TestSQLQueryTool::init()
{
    m_dataDir = new QTemporaryDir;
    m_prompts = new ScriptedPrompts;
    m_main = new Lumivane;
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    m_main->resize(1100, 800);
}

void TestSQLQueryTool::cleanup()
{
    // The main window is stopped before its database files go with the data directory.
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    m_prompts = nullptr;
    delete m_dataDir;
    m_dataDir = nullptr;
}

void TestSQLQueryTool::cleanupTestCase()
{
    delete m_workDir;
}

QString TestSQLQueryTool::newDatabase(const QString& name, const QStringList& statements)
{
    const QString path = m_dataDir->filePath(name);
    // An empty path on failure makes the later load fail, and with it openTool.
    if (!TestSupport::execOnDatabase(path, statements))
        return QString();
    return path;
}

QString TestSQLQueryTool::newLoggerDatabase(const QString& name)
{
    const QString path = m_dataDir->filePath(name);
    // The tests expect three tables in such a database and 20 rows in defaultPacketLogTable and
    // functionCalls.
    return TestSupport::writeLoggerDatabase(path, 20) ? path : QString();
}

SQLQueryTool* TestSQLQueryTool::openTool(const QStringList& databases)
{
    for (const QString& path : databases) {
        // Databases that are already loaded are skipped, so no path is loaded twice; any failed
        // load makes the whole call return null.
        if (!m_main->databases().contains(path) && !m_main->loadDatabase(path))
            return nullptr;
    }
    // Opens the tool on exactly these databases, with an empty first list.
    return m_main->openSQLQueryTool(QStringList(), databases);
}

void TestSQLQueryTool::runText(SQLQueryTool* tool, const QString& text)
{
    // Only the first input tab is made current and written; the action then runs the tool's query.
    tool->sqlEntryTabWidget->setCurrentIndex(0);
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    inputs.first()->replaceText(text);
    tool->actionQuery->trigger();
}

QList<SQLQueryTool*> TestSQLQueryTool::tools() const
{
    QList<SQLQueryTool*> found;
    // Collects the SQL query tools among all workspace windows, in the workspace's order.
    for (QWidget* window : m_main->workspace()->windowList()) {
        if (auto* tool = qobject_cast<SQLQueryTool*>(window))
            found << tool;
    }
    return found;
}

// ---------------------------------------------------------------------------------------------

void TestSQLQueryTool::treeShowsTablesAndColumnsOfEveryDatabase()
{
    const QString logger = newLoggerDatabase("run.sqlite");
    const QString odd = newDatabase("odd.sqlite",
        { "CREATE TABLE \"t WHERE 0\" (x INTEGER)", "CREATE TABLE \"q\"\"uote\" (y BLOB, \"z\"\"z\")" });
    SQLQueryTool* tool = openTool({ logger, odd });
    QVERIFY(tool);

    // One top-level item per database, with the full path as text and tooltip; tables are listed
    // by name and columns in declaration order.
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tool->treeWidget->topLevelItem(0);
    QCOMPARE(first->text(0), logger);
    QCOMPARE(first->toolTip(0), logger);
    QVERIFY(first->isExpanded());
    QCOMPARE(childTexts(first),
        QStringList({ "defaultNetworkStatisticsTable", "defaultPacketLogTable", "functionCalls" }));
    QVERIFY(!first->child(2)->isExpanded());
    QCOMPARE(childTexts(first->child(2)),
        QStringList({ "FunctionCallFriendlyText", "SourceFile", "SourceLine", "AutoTickCount",
            "AutoIPAddress", "TimestampNumeric" }));

    // Names that need quoting still list their columns.
    QTreeWidgetItem* second = tool->treeWidget->topLevelItem(1);
    QCOMPARE(childTexts(second), QStringList({ "q\"uote", "t WHERE 0" }));
    QCOMPARE(childTexts(second->child(0)), QStringList({ "y", "z\"z" }));
    QCOMPARE(childTexts(second->child(1)), QStringList({ "x" }));

    // One input tab per database in load order; nothing has run.
    QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList({ "run.sqlite", "odd.sqlite" }));
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Messages" }));
    // Windows are numbered, and this is the first one in a fresh main window.
    QCOMPARE(tool->windowTitle(), QString("SQL Query Tool:1"));

    // "Update" rebuilds collapsed and without selection.
    first->child(0)->setSelected(true);
    tool->updateTreeView->click();
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 2);
    QVERIFY(tool->treeWidget->selectedItems().isEmpty());
    QVERIFY(!tool->treeWidget->topLevelItem(0)->isExpanded());
}

void TestSQLQueryTool::columnIconsByDeclaredType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("icon");
    // Matching ignores case, as blob and BYTEA show; INT and float are not taken as number names
    // and fall back to text, and only an empty type is undefined.
    QTest::newRow("empty") << "" << int(SQLQueryTool::UndefinedColumn);
    QTest::newRow("blob") << "blob" << int(SQLQueryTool::ImageColumn);
    QTest::newRow("BYTEA") << "BYTEA" << int(SQLQueryTool::ImageColumn);
    QTest::newRow("INTEGER") << "INTEGER" << int(SQLQueryTool::NumberColumn);
    QTest::newRow("Double Precision") << "Double Precision" << int(SQLQueryTool::NumberColumn);
    QTest::newRow("bigserial") << "bigserial" << int(SQLQueryTool::NumberColumn);
    QTest::newRow("INT is not a number name") << "INT" << int(SQLQueryTool::TextColumn);
    QTest::newRow("float") << "float" << int(SQLQueryTool::TextColumn);
    QTest::newRow("VARCHAR(20)") << "VARCHAR(20)" << int(SQLQueryTool::TextColumn);
}

void TestSQLQueryTool::columnIconsByDeclaredType()
{
    QFETCH(QString, type);
    QFETCH(int, icon);
    QCOMPARE(int(SQLQueryTool::columnIconForType(type)), icon);
}

void TestSQLQueryTool::tabTitlesAreFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("slashes") << "C:/logs/run.sqlite" << "run.sqlite";
    QTest::newRow("backslashes") << "D:\\data\\x.sqlite" << "x.sqlite";
    QTest::newRow("slash then backslash") << "a/b\\c.sqlite" << "c.sqlite";
    QTest::newRow("backslash then slash") << "a\\b/c.sqlite" << "c.sqlite";
    QTest::newRow("no folder") << "plain" << "plain";
}

void TestSQLQueryTool::tabTitlesAreFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList());
    // Adding the same name twice and then an empty name leaves a single tab; its title is the part
    // after the last slash or backslash, and its tooltip is the whole name.
    tool->addDatabaseTab(name);
    tool->addDatabaseTab(name);
    tool->addDatabaseTab(QString());
    QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList(title));
    QCOMPARE(tool->sqlEntryTabWidget->tabToolTip(0), name);
    QCOMPARE(tool->sqlEntryTabWidget->widget(0)->toolTip(), name);
}

void TestSQLQueryTool::clicksGenerateAndRunQueries_data()
{
    QTest::addColumn<QList<Click>>("clicks");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("rows");

    // t1 has three rows and t2 one, so the joins give 3 rows and LIMIT 2 cuts t1 to 2. Names from
    // one table stay bare and names from two are qualified. A table click turns its columns into
    // *, and a later column click on a selected table keeps only that column.
    QTest::newRow("one column") << QList<Click> { { "t1", "a" } } << 1000
                                << "SELECT a FROM t1 LIMIT 1000;" << 3;
    QTest::newRow("two columns") << QList<Click> { { "t1", "a" }, { "t1", "b" } } << 2
                                 << "SELECT a, b FROM t1 LIMIT 2;" << 2;
    QTest::newRow("table then column of another table")
        << QList<Click> { { "t1", "" }, { "t2", "a" } } << 1000
        << "SELECT t1.*, t2.a FROM t1, t2 LIMIT 1000;" << 3;
    QTest::newRow("column and table, no limit")
        << QList<Click> { { "t1", "a" }, { "t2", "" } } << 0
        << "SELECT t1.a, t2.* FROM t1, t2;" << 3;
    QTest::newRow("table after its column") << QList<Click> { { "t1", "a" }, { "t1", "" } } << 1000
                                            << "SELECT * FROM t1 LIMIT 1000;" << 3;
    QTest::newRow("column after its table") << QList<Click> { { "t1", "" }, { "t1", "b" } } << 1000
                                            << "SELECT b FROM t1 LIMIT 1000;" << 3;
    // Names from the file stay names: no injected WHERE, no broken quote.
    QTest::newRow("table named like a clause") << QList<Click> { { "t WHERE 0", "" } } << 1000
                                               << "SELECT * FROM \"t WHERE 0\" LIMIT 1000;" << 2;
    // Quoted identifiers double their inner quotes; keywords and names with spaces are quoted,
    // plain names are not.
    QTest::newRow("quotes in names") << QList<Click> { { "q\"uote", "z\"z" } } << 1000
                                     << "SELECT \"z\"\"z\" FROM \"q\"\"uote\" LIMIT 1000;" << 1;
    QTest::newRow("keyword table, blank and keyword columns")
        << QList<Click> { { "order", "player stats" }, { "order", "select" } } << 1000
        << "SELECT \"player stats\", \"select\" FROM \"order\" LIMIT 1000;" << 1;
}

void TestSQLQueryTool::clicksGenerateAndRunQueries()
{
    QFETCH(QList<Click>, clicks);
    QFETCH(int, limit);
    QFETCH(QString, statement);
    QFETCH(int, rows);

    const QString path = newDatabase("gen.sqlite",
        { "CREATE TABLE t1 (a INTEGER, b TEXT)", "INSERT INTO t1 VALUES (1, 'x')",
            "INSERT INTO t1 VALUES (2, 'y')", "INSERT INTO t1 VALUES (3, 'z')",
            "CREATE TABLE t2 (a REAL)", "INSERT INTO t2 VALUES (0.5)",
            "CREATE TABLE t (k INTEGER)", "INSERT INTO t VALUES (7)",
            "CREATE TABLE \"t WHERE 0\" (x INTEGER)", "INSERT INTO \"t WHERE 0\" VALUES (1)",
            "INSERT INTO \"t WHERE 0\" VALUES (2)",
            "CREATE TABLE \"q\"\"uote\" (\"z\"\"z\" TEXT)", "INSERT INTO \"q\"\"uote\" VALUES ('v')",
            "CREATE TABLE \"order\" (\"player stats\" TEXT, \"select\" INTEGER)",
            "INSERT INTO \"order\" VALUES ('p', 1)" });
    const QString other = newLoggerDatabase("other.sqlite");
    SQLQueryTool* tool = openTool({ other, path });
    QVERIFY(tool);
    // Set before the clicks so the generated statements carry it; 0 leaves out the LIMIT clause.
    tool->limitRowsToSpinBox->setValue(limit);

    // A selection under another database is cleared by the first click here.
    clickItem(tool, findItem(tool, 0, { "functionCalls", "SourceFile" }));
    for (const Click& click : clicks)
        clickItem(tool, findItem(tool, 1, click));
    // After the clicks every selected item belongs to the second database.
    for (QTreeWidgetItem* item : tool->treeWidget->selectedItems()) {
        while (item->parent())
            item = item->parent();
        QCOMPARE(item, tool->treeWidget->topLevelItem(1));
    }

    QueryInputTab* input = tool->inputTabFor(path);
    QCOMPARE(input->editor.toPlainText(), statement);
    // The tab that received the statement becomes current.
    QCOMPARE(tool->sqlEntryTabWidget->currentWidget(), input);
    QCOMPARE(tool->lastRunQueries.last(), statement);
    QCOMPARE(tool->lastRunDatabases.last(), path);
    // Both input tabs run: the other database's last statement comes first.
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 1", "Result 2", "Messages" }));
    QCOMPARE(resultPage(tool, 1)->query, statement);
    QCOMPARE(resultPage(tool, 1)->databaseName, path);
    QCOMPARE(resultRows(tool, 1), rows);
    // No message means every statement ran.
    QCOMPARE(tool->listWidget->count(), 0);
}

void TestSQLQueryTool::clickingTheOnlyColumnAgainGeneratesNothing()
{
    const QString path = newLoggerDatabase("again.sqlite");
    SQLQueryTool* tool = openTool({ path });
    QTreeWidgetItem* column = findItem(tool, 0, { "functionCalls", "SourceLine" });
    clickItem(tool, column);
    const QString generated = "SELECT SourceLine FROM functionCalls LIMIT 1000;";
    QCOMPARE(tool->inputTabFor(path)->editor.toPlainText(), generated);
    // QPointer keeps the page's identity and turns null if it is deleted, so the second click can
    // be seen to replace nothing.
    QPointer<QWidget> page = tool->tabWidget->widget(0);

    clickItem(tool, column);
    // Clicking the selected column again deselects it; with nothing selected, the editor keeps its
    // text and no run replaces the result page.
    QVERIFY(tool->treeWidget->selectedItems().isEmpty());
    QCOMPARE(tool->inputTabFor(path)->editor.toPlainText(), generated);
    QCOMPARE(tool->tabWidget->widget(0), page.data());
}

void TestSQLQueryTool::limitChangeRegenerates()
{
    const QString path = newLoggerDatabase("limit.sqlite");
    SQLQueryTool* tool = openTool({ path });
    // Without a selection a limit change does nothing.
    tool->limitRowsToSpinBox->setValue(5);
    // Emitted directly, as leaving the spin box would emit it.
    emit tool->limitRowsToSpinBox->editingFinished();
    QCOMPARE(tool->inputTabFor(path)->editor.toPlainText(), QString());

    clickItem(tool, findItem(tool, 0, { "defaultPacketLogTable", "" }));
    // The value 5 set earlier is kept, so the table click generates LIMIT 5 and returns 5 of the
    // 20 rows.
    QCOMPARE(resultRows(tool, 0), 5);
    tool->limitRowsToSpinBox->setValue(0);
    emit tool->limitRowsToSpinBox->editingFinished();
    // Limit 0 drops the clause, and the rerun returns all 20 rows.
    QCOMPARE(tool->inputTabFor(path)->editor.toPlainText(),
        QString("SELECT * FROM defaultPacketLogTable;"));
    QCOMPARE(resultRows(tool, 0), 20);
}

// The limit is applied when the spin box loses the focus; here a click on a cell of the very
// result that the rerun replaces takes it.
void TestSQLQueryTool::limitChangeThenClickOnAResultCell()
{
    const QString path = newLoggerDatabase("click.sqlite");
    // Real mouse clicks and focus changes need the window shown and active.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    SQLQueryTool* tool = openTool({ path });
    QVERIFY(QTest::qWaitForWindowExposed(tool));

    QTreeWidgetItem* table = findItem(tool, 0, { "defaultPacketLogTable", "" });
    QVERIFY(table);
    tool->treeWidget->scrollToItem(table);
    QTest::mouseClick(tool->treeWidget->viewport(), Qt::LeftButton, Qt::NoModifier,
        tool->treeWidget->visualItemRect(table).center());
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(resultRows(tool, 0), 20);

    QSpinBox* limit = tool->limitRowsToSpinBox;
    // Clicks near the left edge of the spin box to give it focus; Ctrl+A then selects its text so
    // typing 5 replaces it.
    QTest::mouseClick(limit, Qt::LeftButton, Qt::NoModifier, QPoint(5, limit->height() / 2));
    QTRY_VERIFY(limit->hasFocus());
    QTest::keyClick(limit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(limit, "5");
    QCOMPARE(limit->value(), 5);

    QTableView* view = resultPage(tool, 0)->outputTab->tableView;
    QPointer<QWidget> oldPage = tool->tabWidget->widget(0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->visualRect(view->model()->index(1, 0)).center());
    // The focus moved to the table view, and that triggered the regeneration with the new limit.
    QVERIFY(!limit->hasFocus());
    QCOMPARE(tool->inputTabFor(path)->editor.toPlainText(),
        QString("SELECT * FROM defaultPacketLogTable LIMIT 5;"));
    // The result page is replaced, not added to.
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(resultRows(tool, 0), 5);
    // The replaced page goes once the click has been handled.
    QTRY_VERIFY(oldPage.isNull());
}

void TestSQLQueryTool::clickingADatabaseListsItsTables()
{
    const QString first = newLoggerDatabase("a.sqlite");
    const QString second = newLoggerDatabase("b.sqlite");
    SQLQueryTool* tool = openTool({ first });
    // A database loaded after the tool opened gets its own input tab.
    QVERIFY(m_main->loadDatabase(second));
    QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList({ "a.sqlite", "b.sqlite" }));

    clickItem(tool, findItem(tool, 0, { "functionCalls", "" }));
    clickItem(tool, findItem(tool, 1, {}));
    // Clicking a database item clears the selection under the other database, leaving only itself
    // selected.
    QCOMPARE(tool->treeWidget->selectedItems(),
        QList<QTreeWidgetItem*>({ tool->treeWidget->topLevelItem(1) }));
    const QString listing = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";
    QCOMPARE(tool->inputTabFor(second)->editor.toPlainText(), listing);
    QCOMPARE(tool->lastRunQueries, QStringList(listing));
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 1", "Messages" }));
    // Only the table listing ran, and the logger database has three tables.
    QCOMPARE(resultRows(tool, 0), 3);
}

void TestSQLQueryTool::generatedQueryKeepsUndoHistory()
{
    const QString path = newLoggerDatabase("undo.sqlite");
    SQLQueryTool* tool = openTool({ path });
    QPlainTextEdit& editor = tool->inputTabFor(path)->editor;
    editor.insertPlainText("SELECT 42");
    // Generating into a non-empty editor replaces the text as one undoable step, so a single undo
    // brings back what was typed.
    clickItem(tool, findItem(tool, 0, { "functionCalls", "" }));
    QVERIFY(editor.toPlainText().startsWith("SELECT * FROM"));
    editor.undo();
    QCOMPARE(editor.toPlainText(), QString("SELECT 42"));
}

void TestSQLQueryTool::execution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("writtenBack");

    const QStringList none { "Messages" };
    const QStringList one { "Result 1", "Messages" };
    // Each row gives the input, the expected tab titles, the last message and the text written
    // back. Comments stay, a missing final ; is added on a line of its own, and a statement after
    // a comment starts a new line. A trailing line break goes, except in text of only white space,
    // which stays as it was.
    QTest::newRow("two statements") << "SELECT 1;\nSELECT 2;"
                                    << QStringList({ "Result 1", "Result 2", "Messages" })
                                    << "" << "SELECT 1;\nSELECT 2;";
    QTest::newRow("line break after the last ;") << "SELECT 1;\n" << one << "" << "SELECT 1;";
    QTest::newRow("comment after the last ;") << "SELECT 1; -- the end" << one << ""
                                              << "SELECT 1; -- the end";
    QTest::newRow("comments around statements")
        << "-- first\nSELECT 1; -- why\n/* note */\n" << one << ""
        << "-- first\nSELECT 1; -- why\n/* note */";
    QTest::newRow("comment between statements")
        << "SELECT 1; /* x */; SELECT 2;" << QStringList({ "Result 1", "Result 2", "Messages" })
        << "" << "SELECT 1; /* x */;\nSELECT 2;";
    QTest::newRow("comments only") << "-- nothing to run\n/* yet */" << none << ""
                                   << "-- nothing to run\n/* yet */";
    QTest::newRow("without final ;") << "SELECT 1" << one << "" << "SELECT 1\n;";
    QTest::newRow("nothing but space") << "  \n " << none << "" << "  \n ";
    // A lone failure shows SQLite's message; in a run of several, the message is prefixed with the
    // statement number. Any failure adds no result pages.
    QTest::newRow("one failing") << "SELECT * FROM missing;" << none
                                 << "no such table: missing" << "SELECT * FROM missing;";
    QTest::newRow("second of three failing")
        << "SELECT 1;\nSELECT * FROM missing;\nSELECT 3;" << none
        << "Query 2: no such table: missing" << "SELECT 1;\nSELECT * FROM missing;\nSELECT 3;";
}

void TestSQLQueryTool::execution()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tabs);
    QFETCH(QString, message);
    QFETCH(QString, writtenBack);

    // Each row gets a fresh logger database, so earlier rows leave no results behind.
    SQLQueryTool* tool = openTool({ newLoggerDatabase("exec.sqlite") });
    runText(tool, text);
    QCOMPARE(tabTexts(tool->tabWidget), tabs);
    QCOMPARE(lastMessage(tool), message);
    QCOMPARE(tool->sqlEntryTabWidget->widget(0)->findChild<QPlainTextEdit*>()->toPlainText(),
        writtenBack);
    if (!message.isEmpty()) {
        // On failure the Messages page and the new message become current, and nothing counts as
        // the last run.
        QCOMPARE(tool->tabWidget->currentIndex(), tool->tabWidget->count() - 1);
        QCOMPARE(tool->listWidget->currentRow(), tool->listWidget->count() - 1);
        QVERIFY(tool->lastRunQueries.isEmpty());
    } else if (tabs.size() > 1) {
        // On success the first result is current, and each page's label shows its statement.
        QCOMPARE(tool->tabWidget->currentIndex(), 0);
        for (int i = 0; i < tabs.size() - 1; ++i) {
            QCOMPARE(resultRows(tool, i), 1);
            QCOMPARE(resultPage(tool, i)->outputTab->queryLabel->text(),
                "Query: " + tool->lastRunQueries.at(i));
            QCOMPARE(resultPage(tool, i)->whatsThis(),
                QString("Result of the currently executed SQL query. Read-only."));
        }
    }
}

void TestSQLQueryTool::failedRunKeepsPreviousResults()
{
    SQLQueryTool* tool = openTool({ newLoggerDatabase("keep.sqlite") });
    runText(tool, "SELECT 1;");
    QPointer<QWidget> page = tool->tabWidget->widget(0);
    // Counts the models after one successful run, to compare with the count after the failed run.
    const int modelsBefore = tool->findChildren<QSqlQueryModel*>().size();

    runText(tool, "SELECT 2;\nSELECT 3;\nSELECT * FROM missing;");
    QCOMPARE(lastMessage(tool), QString("Query 3: no such table: missing"));
    QCOMPARE(tool->tabWidget->widget(0), page.data());
    // The failed run replaces neither the page nor the record of the last run.
    QCOMPARE(tool->lastRunQueries, QStringList("SELECT 1;"));
    // The two models that ran before the failure are gone.
    QCOMPARE(tool->findChildren<QSqlQueryModel*>().size(), modelsBefore);

    // The last successful run again: nothing changes.
    runText(tool, "SELECT 1;");
    QCOMPARE(tool->tabWidget->widget(0), page.data());
    // Skipped, so no page is replaced and the one failure message stays the only one.
    QCOMPARE(tool->listWidget->count(), 1);
}

void TestSQLQueryTool::unchangedRunIsNotRepeated()
{
    SQLQueryTool* tool = openTool({ newLoggerDatabase("repeat.sqlite") });
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    inputs.first()->replaceText("SELECT 1");
    // Runs SELECT 1 once; triggering again without an edit must not run it a second time.
    tool->actionQuery->trigger();
    QPointer<QWidget> page = tool->tabWidget->widget(0);
    QVERIFY(page);
    // The written-back text (with its ";" paragraph) is the same run.
    tool->actionQuery->trigger();
    QCOMPARE(tool->tabWidget->widget(0), page.data());

    // Ctrl+Return in the editor runs a changed text, and an unchanged one not again.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    inputs.first()->editor.setFocus();
    inputs.first()->replaceText("SELECT 2;");
    // Ctrl+Return in the editor runs the tool; the old page goes later, once deferred deletes run.
    QTest::keyClick(&inputs.first()->editor, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(tool->tabWidget->widget(0) != page.data());
    QTRY_VERIFY(!page);
    QCOMPARE(tool->lastRunQueries, QStringList("SELECT 2;"));
    page = tool->tabWidget->widget(0);
    QTest::keyClick(&inputs.first()->editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(tool->tabWidget->widget(0), page.data());
    QCOMPARE(inputs.first()->editor.toPlainText(), QString("SELECT 2;"));
}

void TestSQLQueryTool::repeatedRunsLeaveNothingBehind()
{
    SQLQueryTool* tool = openTool({ newLoggerDatabase("leak.sqlite") });
    for (int i = 0; i < 100; ++i) {
        // Every run replaces both result pages, so the count stays at two results plus Messages.
        runText(tool, QString("SELECT %1;\nSELECT * FROM functionCalls;").arg(i));
        QCOMPARE(tool->tabWidget->count(), 3);
    }
    // Failing runs create models too, and those have to go as well.
    for (int i = 0; i < 20; ++i)
        runText(tool, QString("SELECT %1;\nSELECT * FROM missing;").arg(i));
    // Replaced pages are deleted once the event loop runs again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the two pages of the last successful run remain, each with one model and one table
    // view.
    QCOMPARE(tool->findChildren<QSqlQueryModel*>().size(), 2);
    QCOMPARE(tool->findChildren<QTableView*>().size(), 2);
}

void TestSQLQueryTool::unloadRemovesOnlyThatDatabasesTabs()
{
    const QString first = newLoggerDatabase("u1.sqlite");
    const QString second = newLoggerDatabase("u2.sqlite");
    SQLQueryTool* tool = openTool({ first, second });
    tool->inputTabFor(first)->replaceText("SELECT 1;");
    tool->inputTabFor(second)->replaceText("SELECT 2;\nSELECT 3;");
    // Runs every input tab: one statement on the first database and two on the second, giving
    // three results and Messages.
    tool->execute(true);
    QCOMPARE(tool->tabWidget->count(), 4);
    // A failing run adds one message and keeps the three results.
    runText(tool, "SELECT * FROM missing;");
    const QStringList lastRun = tool->lastRunQueries;

    m_main->unloadDatabase(first);
    QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList("u2.sqlite"));
    // Unloading removes the first database's input tab, tree item and result. The other results
    // keep their old titles, and the message and the last-run list stay. A second removal finds
    // nothing and returns false.
    QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 2", "Result 3", "Messages" }));
    QCOMPARE(resultPage(tool, 0)->databaseName, second);
    QCOMPARE(tool->listWidget->count(), 1);
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 1);
    QCOMPARE(tool->lastRunQueries, lastRun);
    QVERIFY(!tool->removeDatabaseTabs(first));
}

void TestSQLQueryTool::probesNeverCreateMissingFiles()
{
    const QString kept = newLoggerDatabase("kept.sqlite");
    const QString gone = newLoggerDatabase("gone.sqlite");
    SQLQueryTool* tool = openTool({ gone, kept });
    // The file is deleted while it is still loaded.
    QVERIFY(QFile::remove(gone));

    tool->rebuildDatabaseTree();
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 2);
    // The missing file gets a tree item with no tables, and listing it does not create the file.
    QCOMPARE(tool->treeWidget->topLevelItem(0)->childCount(), 0);
    QCOMPARE(tool->treeWidget->topLevelItem(1)->childCount(), 3);
    QVERIFY(!QFile::exists(gone));

    // Running on it reports the file instead of creating it.
    tool->inputTabFor(gone)->replaceText("SELECT 1;");
    tool->execute(true);
    // SQLite's open error is reported, and no empty database is made.
    QCOMPARE(lastMessage(tool), QString("unable to open database file"));
    QVERIFY(!QFile::exists(gone));

    // A predefined query opens a second tool and runs only on the database that still exists.
    m_main->runPredefinedQuery("SELECT * FROM functionCalls");
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(tools().size(), 2);
    QCOMPARE(tools().last()->lastRunDatabases, QStringList(kept));
}

void TestSQLQueryTool::appendQueryTextGoesToTheLastTab()
{
    SQLQueryTool* empty = m_main->openSQLQueryTool(QStringList(), QStringList());
    // With no input tab, the text is dropped.
    empty->appendQueryText("SELECT 1;");
    QCOMPARE(empty->sqlEntryTabWidget->count(), 0);

    const QString first = newLoggerDatabase("p1.sqlite");
    const QString second = newLoggerDatabase("p2.sqlite");
    SQLQueryTool* tool = openTool({ first, second });
    tool->inputTabFor(second)->replaceText("SELECT 1;");
    tool->sqlEntryTabWidget->setCurrentIndex(0);
    // The text goes to the last input tab even when the first is current, joined to its text by a
    // line break.
    tool->appendQueryText("SELECT 2;");
    QCOMPARE(tool->inputTabFor(second)->editor.toPlainText(), QString("SELECT 1;\nSELECT 2;"));
    QCOMPARE(tool->inputTabFor(first)->editor.toPlainText(), QString());
}

void TestSQLQueryTool::saveAndLoadRestoreTabsAndSelection()
{
    const QString first = newLoggerDatabase("s1.sqlite");
    const QString second = newLoggerDatabase("s2.sqlite");
    SQLQueryTool* tool = openTool({ first, second });
    tool->limitRowsToSpinBox->setValue(7);
    clickItem(tool, findItem(tool, 1, { "functionCalls", "SourceFile" }));
    clickItem(tool, findItem(tool, 1, { "functionCalls", "SourceLine" }));
    // The geometry is set on the workspace frame, which is what the restore compares.
    const QRect placed(37, 41, 610, 470);
    Workspace::frameOf(tool)->setGeometry(placed);

    XmlStateDocument document("Layout");
    document.setCurrent(document.createChild("SaveableWindow"));
    // Saves under a SaveableWindow element, including the database list in load order.
    XmlWindowStates::save(*tool, document);
    QStringList databases;
    document.readStringList("databases", databases, false);
    QCOMPARE(databases, QStringList({ first, second }));

    SQLQueryTool* restored = m_main->openSQLQueryTool(QStringList(), QStringList());
    // Loading into an empty tool rebuilds its input tabs, texts, limit, selection and frame
    // geometry, and runs the restored inputs once.
    XmlWindowStates::load(*restored, document);
    QCOMPARE(tabTexts(restored->sqlEntryTabWidget), QStringList({ "s1.sqlite", "s2.sqlite" }));
    QCOMPARE(restored->inputTabFor(first)->editor.toPlainText(), QString());
    QCOMPARE(restored->inputTabFor(second)->editor.toPlainText(),
        tool->inputTabFor(second)->editor.toPlainText());
    QCOMPARE(restored->limitRowsToSpinBox->value(), 7);
    QStringList selected;
    for (QTreeWidgetItem* item : restored->treeWidget->selectedItems())
        selected << item->text(0);
    selected.sort();
    QCOMPARE(selected, QStringList({ "SourceFile", "SourceLine" }));
    QCOMPARE(tabTexts(restored->tabWidget), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(Workspace::frameOf(restored)->geometry(), placed);
}

void TestSQLQueryTool::sqlQueryActionWithoutDatabaseWarns()
{
    // With no database, the action first asks for a file; cancelling that leads to the warning,
    // which is answered with Ok.
    m_prompts->answerText(QString(), false); // the open dialog is cancelled
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionSQL_Query->trigger();
    QCOMPARE(m_prompts->asked.size(), 2);
    QCOMPARE(m_prompts->asked.at(0).kind, QString("open"));
    QCOMPARE(m_prompts->asked.at(1).title, QString("Cannot open SQL Query Tool without a database"));
    QCOMPARE(m_prompts->asked.at(1).text,
        QString("No sqlite databases are loaded. Open one with file / load database first. See "
                "the manual on how to generate databases from code, or use one created by a "
                "third party application."));
    QCOMPARE(m_prompts->asked.at(1).icon, QMessageBox::Warning);
    // No tool window is left open.
    QVERIFY(m_main->workspace()->windowList().isEmpty());
}

void TestSQLQueryTool::sqlQueryActionOpensToolOnAllDatabases()
{
    const QString first = newLoggerDatabase("q1.sqlite");
    const QString second = newLoggerDatabase("q2.sqlite");
    QVERIFY(m_main->loadDatabase(first));
    QVERIFY(m_main->loadDatabase(second));
    QWidget counted;
    // Numbers are shared across titles: two Other windows take 1 and 2, so the tool gets 3 and the
    // next Other 4, and with an empty third argument the title ends in a space.
    m_main->setNumberedWindowTitle(&counted, "Other", "");
    m_main->setNumberedWindowTitle(&counted, "Other", "");

    m_main->actionSQL_Query->trigger();
    QCOMPARE(tools().size(), 1);
    SQLQueryTool* tool = tools().first();
    QCOMPARE(tool->windowTitle(), QString("SQL Query Tool:3"));
    QVERIFY(!tool->isHidden());
    QVERIFY(tool->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList({ "q1.sqlite", "q2.sqlite" }));
    QCOMPARE(tabTexts(tool->tabWidget), QStringList("Messages"));
    QVERIFY(m_prompts->asked.isEmpty());
    m_main->setNumberedWindowTitle(&counted, "Other", "");
    QCOMPARE(counted.windowTitle(), QString("Other:4 "));
}

void TestSQLQueryTool::predefinedQueries_data()
{
    QTest::addColumn<QList<bool>>("hasTable"); // per loaded database: has "functionCalls"
    QTest::addColumn<int>("toolDatabase");     // -1: no tool
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("no database") << QList<bool>() << -1 << false;
    QTest::newRow("one with the table") << QList<bool> { true } << 0 << true;
    QTest::newRow("one without the table") << QList<bool> { false } << 0 << false;
    QTest::newRow("only the second has it") << QList<bool> { false, true } << 1 << true;
    QTest::newRow("both have it") << QList<bool> { true, true } << 0 << true;
    QTest::newRow("neither has it") << QList<bool> { false, false } << 0 << false;
}

void TestSQLQueryTool::predefinedQueries()
{
    QFETCH(QList<bool>, hasTable);
    QFETCH(int, toolDatabase);
    QFETCH(bool, succeeds);

    QStringList paths;
    for (int i = 0; i < hasTable.size(); ++i) {
        const QString name = QString("pre%1.sqlite").arg(i);
        // A database without functionCalls holds only a table named other.
        const QString path = hasTable.at(i) ? newLoggerDatabase(name)
                                            : newDatabase(name, { "CREATE TABLE other (a)" });
        QVERIFY(m_main->loadDatabase(path));
        paths << path;
    }

    // The action runs the function call query from the settings without any prompt; with no
    // database, nothing opens.
    m_main->actionFunction_Calls->trigger();
    QVERIFY(m_prompts->asked.isEmpty());
    if (toolDatabase < 0) {
        QVERIFY(tools().isEmpty());
        return;
    }
    QCOMPARE(tools().size(), 1);
    SQLQueryTool* tool = tools().first();
    const QString query = m_main->settings().functionCallQuery;
    QCOMPARE(tool->treeWidget->topLevelItemCount(), paths.size());
    // On success the query ran on the first database that has functionCalls, that database is the
    // tool's only input tab, and with several databases its tree item is selected.
    if (succeeds) {
        QCOMPARE(tabTexts(tool->tabWidget), QStringList({ "Result 1", "Messages" }));
        QCOMPARE(resultPage(tool, 0)->databaseName, paths.at(toolDatabase));
        QCOMPARE(resultRows(tool, 0), 20);
        QCOMPARE(tabTexts(tool->sqlEntryTabWidget), QStringList(QFileInfo(paths.at(toolDatabase)).fileName()));
        if (paths.size() > 1) {
            QCOMPARE(tool->treeWidget->selectedItems(),
                QList<QTreeWidgetItem*>({ tool->treeWidget->topLevelItem(toolDatabase) }));
        }
    } else {
        // When no database holds the table, the tool runs on the first one, shows SQLite's error
        // and keeps every input tab.
        QCOMPARE(tabTexts(tool->tabWidget), QStringList("Messages"));
        QCOMPARE(lastMessage(tool), QString("no such table: functionCalls"));
        QCOMPARE(tool->sqlEntryTabWidget->count(), paths.size());
    }
    // The query has no ";": the write-back adds it as a paragraph of its own.
    QCOMPARE(tool->inputTabFor(paths.at(toolDatabase))->editor.toPlainText(), query + "\n;");
}

LV_TEST_MAIN(TestSQLQueryTool)
#include "test_sqlquerytool.moc"
