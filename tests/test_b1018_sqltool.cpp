// lumivane-build-1018's SQL query tool in the real main window of the build: one editor on one
// database through a connection of its own, run by Ctrl+Return and by clicks in the tree, the
// clipboard filling itself, results kept whole while the tool switches databases, databases
// that fail to open, the SQL Query action and the predefined queries, open-as, Clone, unloads
// and layouts.
#include "support/EarlierMainWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "widgets/StartupTips.h"

using namespace EarlierMainWindow;

namespace {

QStringList clipboardOf(Lumivane* main)
{
    QStringList entries;
    for (int row = 0; row < main->queryClipboard->count(); ++row)
        entries << main->queryClipboard->item(row)->text();
    return entries;
}

QList<earlier::SQLQueryTool*> toolsOf(Lumivane* main)
{
    QList<earlier::SQLQueryTool*> tools;
    for (QWidget* window : main->workspace()->windowList()) {
        if (auto* tool = dynamic_cast<earlier::SQLQueryTool*>(window))
            tools << tool;
    }
    return tools;
}

QStringList tabTexts(earlier::SQLQueryTool* tool)
{
    QStringList texts;
    for (int i = 0; i < tool->tabWidget->count(); ++i)
        texts << tool->tabWidget->tabText(i);
    return texts;
}

QStringList messagesOf(earlier::SQLQueryTool* tool)
{
    QStringList lines;
    for (int row = 0; row < tool->listWidget->count(); ++row)
        lines << tool->listWidget->item(row)->text();
    return lines;
}

QTreeWidgetItem* treeItem(earlier::SQLQueryTool* tool, const QString& database,
    const QString& table = QString(), const QString& column = QString())
{
    QTreeWidget* tree = tool->treeWidget;
    for (int d = 0; d < tree->topLevelItemCount(); ++d) {
        QTreeWidgetItem* item = tree->topLevelItem(d);
        if (item->text(0) != database)
            continue;
        if (table.isEmpty())
            return item;
        for (int t = 0; t < item->childCount(); ++t) {
            QTreeWidgetItem* tableItem = item->child(t);
            if (tableItem->text(0) != table)
                continue;
            if (column.isEmpty())
                return tableItem;
            for (int c = 0; c < tableItem->childCount(); ++c) {
                if (tableItem->child(c)->text(0) == column)
                    return tableItem->child(c);
            }
        }
    }
    return nullptr;
}

// A click where the user sees the item.
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    bool expanding = false;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        expanding = expanding || !up->isExpanded();
        up->setExpanded(true);
    }
    tree->scrollToItem(item);
    // The tree animates what it expands; a click before the end of it lands nowhere.
    if (expanding)
        QTest::qWait(400);
    QVERIFY(tree->visualItemRect(item).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
        tree->visualItemRect(item).center());
}

// Types the text into the editor and presses Ctrl+Return there.
void typeAndRun(earlier::SQLQueryTool* tool, const QString& text)
{
    tool->plainTextEdit->setFocus();
    tool->plainTextEdit->selectAll();
    QTest::keyClick(tool->plainTextEdit, Qt::Key_Delete);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(tool->plainTextEdit, Qt::Key_Return);
        QTest::keyClicks(tool->plainTextEdit, lines.at(i));
    }
    QTest::keyClick(tool->plainTextEdit, Qt::Key_Return, Qt::ControlModifier);
}

// Warnings of QSqlDatabase about a connection removed while still in use.
QStringList g_sqlWarnings;
QtMessageHandler g_previousHandler = nullptr;

void recordSqlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains("still in use") || message.contains("duplicate connection name"))
        g_sqlWarnings << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

}

class TestB1018SqlTool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sqlQueryActionOpensOneToolInTheWorkspace();
    void ctrlReturnRunsAndFillsTheClipboardOnce();
    void failingStatementKeepsTheResults_data();
    void failingStatementKeepsTheResults();
    void treeClicksGenerateAndRun();
    void switchingDatabasesKeepsShownResultsWhole();
    void databaseThatFailsToOpenIsToldInMessages();
    void unloadingReopensOnTheFirstLoadedDatabase();
    void predefinedQueryOpensOneToolOnTheFirstDatabaseItRunsOn();
    void predefinedQueryThatChangesDataChangesNothing();
    void openAsUsesTheSelectedResult();
    void cloneAndClipboardEntryRunInATool();
    void layoutBringsTheToolBackWithoutRunningChanges();
    void screenshot();

private:
    QString dbPath(const QString& name) const { return QDir::current().absoluteFilePath(name); }
    earlier::SQLQueryTool* openTool(const QString& query, const QString& database);

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

void TestB1018SqlTool::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(recordSqlWarnings);
}

void TestB1018SqlTool::init()
{
    g_sqlWarnings.clear();
    QVERIFY(startInFreshFolder(m_dir, m_prompts, m_main, m_files, QSize(1200, 900)));
    // Ctrl+Return and F5 are shortcuts of the tool's window: they reach it only while the main
    // window is active.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(writeNumbers(dbPath("a.db"), 1000));
    QVERIFY(writeNumbers(dbPath("b.db"), 1000));
}

void TestB1018SqlTool::cleanup()
{
    stop(m_main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(g_sqlWarnings, QStringList());
    QCOMPARE(leaveFolder(m_dir, m_prompts), 0);
}

earlier::SQLQueryTool* TestB1018SqlTool::openTool(const QString& query, const QString& database)
{
    auto* tool = dynamic_cast<earlier::SQLQueryTool*>(m_main->openSQLQueryTool(query, database));
    if (tool) {
        m_main->workspace()->setActiveWindow(tool);
        TestSupport::verifyExposed(tool);
    }
    return tool;
}

void TestB1018SqlTool::sqlQueryActionOpensOneToolInTheWorkspace()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    m_main->actionSQL_Query->trigger();

    const QList<earlier::SQLQueryTool*> tools = toolsOf(m_main);
    QCOMPARE(tools.size(), 1);
    earlier::SQLQueryTool* tool = tools.first();
    QCOMPARE(tool->windowTitle(), QString("SQL Query Tool:1"));
    QCOMPARE(tool->currentDatabaseFile(), dbPath("a.db"));
    QVERIFY(tool->connectionName().startsWith("SQL Query Tool:1"));
    QVERIFY(tool->plainTextEdit->toPlainText().isEmpty());
    QCOMPARE(tabTexts(tool), QStringList("Messages"));
    // The tree shows both databases with their tables.
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 2);
    QVERIFY(tool->treeWidget->topLevelItem(1)->isExpanded());
    QCOMPARE(tool->treeWidget->topLevelItem(1)->child(0)->text(0), QString("t"));

    // In the workspace at the form's size, and the next window takes the next number.
    QMdiSubWindow* frame = Workspace::frameOf(tool);
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(tool->size(), QSize(830, 487));
    QCOMPARE(m_main->workspace()->activeWindow(), tool);
    m_main->actionSQL_Query->trigger();
    QCOMPARE(toolsOf(m_main).last()->windowTitle(), QString("SQL Query Tool:2"));
    QVERIFY(clipboardOf(m_main).isEmpty());
}

void TestB1018SqlTool::ctrlReturnRunsAndFillsTheClipboardOnce()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    m_main->actionSQL_Query->trigger();
    earlier::SQLQueryTool* tool = toolsOf(m_main).first();
    // A second tool, so that Ctrl+Return must reach the one whose editor has the focus.
    earlier::SQLQueryTool* other = openTool(QString(), dbPath("a.db"));
    m_main->workspace()->setActiveWindow(tool);

    const QString first = "SELECT id FROM t WHERE id <= 3;";
    typeAndRun(tool, first);
    QCOMPARE(tabTexts(tool), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(tool->tabWidget->currentIndex(), 0);
    QCOMPARE(rowCountFetchAll(tool->resultPage(0)->model()), 3);
    QCOMPARE(tabTexts(other), QStringList("Messages"));
    QCOMPARE(clipboardOf(m_main), QStringList(first));

    // The same statement again: still one entry, at the top.
    QTest::keyClick(tool->plainTextEdit, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clipboardOf(m_main), QStringList(first));
    QCOMPARE(m_main->queryClipboard->currentRow(), 0);

    // Two statements: a tab each, both on top of the clipboard in the order they ran.
    typeAndRun(tool, "SELECT 1;\nSELECT name FROM t WHERE id = 2;");
    QCOMPARE(tabTexts(tool), QStringList({ "Result 1", "Result 2", "Messages" }));
    QCOMPARE(tool->resultPage(1)->model()->data(tool->resultPage(1)->model()->index(0, 0)).toString(),
        QString("n2"));
    QCOMPARE(clipboardOf(m_main),
        QStringList({ "SELECT name FROM t WHERE id = 2;", "SELECT 1;", first }));
    // The first again moves up; nothing is added.
    typeAndRun(tool, first);
    QCOMPARE(clipboardOf(m_main),
        QStringList({ first, "SELECT name FROM t WHERE id = 2;", "SELECT 1;" }));
}

void TestB1018SqlTool::failingStatementKeepsTheResults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("clipboard");
    QTest::newRow("one statement") << "SELECT nosuch FROM t;" << "no such column: nosuch"
                                   << QStringList("SELECT id FROM t;");
    QTest::newRow("second of two") << "SELECT 7;\nSELECT * FROM missing;"
                                   << "Query 2: no such table: missing"
                                   << QStringList({ "SELECT 7;", "SELECT id FROM t;" });
}

void TestB1018SqlTool::failingStatementKeepsTheResults()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, clipboard);
    earlier::SQLQueryTool* tool = openTool("SELECT id FROM t;", dbPath("a.db"));
    QVERIFY(tool);
    QPointer<earlier::ResultPage> page = tool->resultPage(0);
    QVERIFY(page);

    typeAndRun(tool, text);
    QCOMPARE(messagesOf(tool), QStringList(message));
    QCOMPARE(tool->tabWidget->currentIndex(), 1);
    QCOMPARE(tool->listWidget->currentRow(), 0);
    // The run is discarded; the earlier result stays, whole. Statements that ran before the
    // failing one went to the clipboard all the same.
    QCOMPARE(tabTexts(tool), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(tool->resultPage(0), page.data());
    QCOMPARE(rowCountFetchAll(page->model()), 1000);
    QCOMPARE(clipboardOf(m_main), clipboard);
}

void TestB1018SqlTool::treeClicksGenerateAndRun()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    QVERIFY(TestSupport::execOnDatabase(dbPath("b.db"), { "UPDATE t SET name = 'b' || id" }));
    earlier::SQLQueryTool* tool = openTool(QString(), dbPath("a.db"));

    // A column of the other database: the tool moves there, writes the SELECT and runs it,
    // without the clipboard.
    clickItem(tool->treeWidget, treeItem(tool, dbPath("b.db"), "t", "name"));
    QCOMPARE(tool->plainTextEdit->toPlainText(), QString("SELECT name FROM t LIMIT 1000;"));
    QCOMPARE(tool->currentDatabaseFile(), dbPath("b.db"));
    QCOMPARE(tool->resultPage(0)->model()->data(tool->resultPage(0)->model()->index(0, 0)).toString(),
        QString("b1"));
    QVERIFY(clipboardOf(m_main).isEmpty());

    // Each step of the row limit writes and runs the SELECT again.
    tool->limitRowsToSpinBox->setFocus();
    QTest::keyClick(tool->limitRowsToSpinBox, Qt::Key_Up);
    QCOMPARE(tool->plainTextEdit->toPlainText(), QString("SELECT name FROM t LIMIT 1050;"));
    QTest::keyClick(tool->limitRowsToSpinBox, Qt::Key_Down);
    QTest::keyClick(tool->limitRowsToSpinBox, Qt::Key_Down);
    QCOMPARE(tool->plainTextEdit->toPlainText(), QString("SELECT name FROM t LIMIT 950;"));
    QCOMPARE(rowCountFetchAll(tool->resultPage(0)->model()), 950);

    // The table after its column: the whole table.
    clickItem(tool->treeWidget, treeItem(tool, dbPath("b.db"), "t"));
    QCOMPARE(tool->plainTextEdit->toPlainText(), QString("SELECT * FROM t LIMIT 950;"));

    // A database item lists the database's tables, and that statement goes to the clipboard.
    clickItem(tool->treeWidget, treeItem(tool, dbPath("a.db")));
    QCOMPARE(tool->currentDatabaseFile(), dbPath("a.db"));
    const QString listing = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";
    QCOMPARE(tool->plainTextEdit->toPlainText(), listing);
    QCOMPARE(rowCountFetchAll(tool->resultPage(0)->model()), 1);
    QCOMPARE(clipboardOf(m_main), QStringList(listing));
    QCOMPARE(tool->treeWidget->selectedItems(), QList<QTreeWidgetItem*>({ treeItem(tool, dbPath("a.db")) }));
}

void TestB1018SqlTool::switchingDatabasesKeepsShownResultsWhole()
{
    QVERIFY(writeNumbers(dbPath("c.db"), 10, "gone"));
    for (const char* name : { "a.db", "b.db", "c.db" })
        QVERIFY(m_main->loadDatabase(dbPath(name)));
    earlier::SQLQueryTool* first = openTool("SELECT * FROM t;", dbPath("a.db"));
    earlier::SQLQueryTool* second = openTool("SELECT * FROM t;", dbPath("b.db"));
    QSqlQueryModel* firstRows = first->resultPage(0)->model();
    QSqlQueryModel* secondRows = second->resultPage(0)->model();
    // Both are read lazily: only their first rows are there yet.
    QVERIFY(firstRows->rowCount() < 1000);
    QVERIFY(secondRows->rowCount() < 1000);
    const QString firstConnection = first->connectionName();

    // The table was dropped after the tree was read: the tool moves to that database, the
    // statement fails there, and the rows shown, read from the database before, stay whole.
    QVERIFY(TestSupport::execOnDatabase(dbPath("c.db"), { "DROP TABLE gone" }));
    clickItem(first->treeWidget, treeItem(first, dbPath("c.db"), "gone", "id"));
    QCOMPARE(first->currentDatabaseFile(), dbPath("c.db"));
    QCOMPARE(messagesOf(first), QStringList("no such table: gone"));
    QCOMPARE(first->resultPage(0)->model(), firstRows);
    QCOMPARE(rowCountFetchAll(firstRows), 1000);
    QCOMPARE(rowCountFetchAll(secondRows), 1000);
    QVERIFY(QSqlDatabase::contains(firstConnection));

    // Unloading the database of shown rows keeps them whole too.
    typeAndRun(second, "SELECT id FROM t;");
    QSqlQueryModel* stillShown = second->resultPage(0)->model();
    QVERIFY(stillShown->rowCount() < 1000);
    m_main->unloadDatabase(dbPath("b.db"));
    QCOMPARE(second->currentDatabaseFile(), dbPath("a.db"));
    QCOMPARE(rowCountFetchAll(stillShown), 1000);

    // Once the results of the old connection are replaced, the connection goes.
    typeAndRun(first, "SELECT 1;");
    QTRY_VERIFY(!QSqlDatabase::contains(firstConnection));

    // A closed tool leaves no connection behind, also none that only its results held.
    const QStringList before = QSqlDatabase::connectionNames();
    const QString secondConnection = second->connectionName();
    QPointer<earlier::SQLQueryTool> closing = second;
    QVERIFY(Workspace::frameOf(second)->close());
    QTRY_VERIFY(!closing);
    QStringList after = QSqlDatabase::connectionNames();
    QVERIFY(!after.contains(secondConnection));
    for (const QString& name : after)
        QVERIFY2(!name.startsWith(QLatin1String("SQL Query Tool:2")), qPrintable(name));
    QCOMPARE(after.size(), before.size() - 2);
    QCOMPARE(g_sqlWarnings, QStringList());
}

void TestB1018SqlTool::databaseThatFailsToOpenIsToldInMessages()
{
    QVERIFY(writeNumbers(dbPath("c.db"), 5));
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("c.db")));
    earlier::SQLQueryTool* tool = openTool("SELECT id FROM t;", dbPath("a.db"));
    QPointer<earlier::ResultPage> page = tool->resultPage(0);
    const QStringList clipboard = clipboardOf(m_main);
    const QStringList connections = QSqlDatabase::connectionNames();

    // Gone since it was loaded: a click on it tells so, and nothing else changes.
    QVERIFY(QFile::remove(dbPath("c.db")));
    clickItem(tool->treeWidget, treeItem(tool, dbPath("c.db")));
    QCOMPARE(messagesOf(tool),
        QStringList("Cannot open database " + dbPath("c.db") + ": No such file or directory"));
    QCOMPARE(tool->tabWidget->currentIndex(), 1);
    QCOMPARE(tabTexts(tool), QStringList({ "Result 1", "Messages" }));
    QCOMPARE(tool->resultPage(0), page.data());
    QCOMPARE(tool->currentDatabaseFile(), dbPath("a.db"));
    QCOMPARE(clipboardOf(m_main), clipboard);
    QVERIFY(!QFile::exists(dbPath("c.db")));
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    // The tool still runs on the database before.
    typeAndRun(tool, "SELECT COUNT(*) FROM t;");
    QCOMPARE(tool->resultPage(0)->model()->data(tool->resultPage(0)->model()->index(0, 0)).toInt(), 1000);

    // A new tool on a missing file: one line, no result tab, nothing in the clipboard.
    earlier::SQLQueryTool* lost = openTool("SELECT 1;", dbPath("c.db"));
    QCOMPARE(messagesOf(lost).size(), 1);
    QVERIFY(messagesOf(lost).first().contains(dbPath("c.db")));
    QCOMPARE(tabTexts(lost), QStringList("Messages"));
    QCOMPARE(lost->plainTextEdit->toPlainText(), QString("SELECT 1;"));
    QCOMPARE(clipboardOf(m_main), QStringList({ "SELECT COUNT(*) FROM t;", "SELECT id FROM t;" }));
    QVERIFY(!QFile::exists(dbPath("c.db")));
}

void TestB1018SqlTool::unloadingReopensOnTheFirstLoadedDatabase()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    earlier::SQLQueryTool* onA = openTool(QString(), dbPath("a.db"));
    earlier::SQLQueryTool* onB = openTool(QString(), dbPath("b.db"));

    m_main->unloadDatabase(dbPath("a.db"));
    QCOMPARE(onA->currentDatabaseFile(), dbPath("b.db"));
    QCOMPARE(onB->currentDatabaseFile(), dbPath("b.db"));
    QCOMPARE(onA->treeWidget->topLevelItemCount(), 1);
    QVERIFY(onA->treeWidget->topLevelItem(0)->isExpanded());

    // The last one gone: no connection; statements say so.
    m_main->unloadDatabase(dbPath("b.db"));
    QVERIFY(onA->currentDatabaseFile().isEmpty());
    QCOMPARE(onA->treeWidget->topLevelItemCount(), 0);
    typeAndRun(onA, "SELECT 1;");
    QCOMPARE(messagesOf(onA), QStringList("No database is open: click a database in the tree"));

    // Loaded again, the same file can be chosen again, and a load shows it in every tree.
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    QCOMPARE(onB->treeWidget->topLevelItemCount(), 1);
    clickItem(onA->treeWidget, treeItem(onA, dbPath("b.db")));
    QCOMPARE(onA->currentDatabaseFile(), dbPath("b.db"));
    QCOMPARE(tabTexts(onA), QStringList({ "Result 1", "Messages" }));
}

void TestB1018SqlTool::predefinedQueryOpensOneToolOnTheFirstDatabaseItRunsOn()
{
    QVERIFY(writeNumbers(dbPath("c.db"), 3, "functionCalls"));
    QVERIFY(writeNumbers(dbPath("d.db"), 4, "functionCalls"));
    for (const char* name : { "a.db", "c.db", "d.db" })
        QVERIFY(m_main->loadDatabase(dbPath(name)));
    m_main->settings().functionCallQuery = "SELECT id FROM functionCalls";

    m_main->actionFunction_Calls->trigger();
    const QList<earlier::SQLQueryTool*> tools = toolsOf(m_main);
    QCOMPARE(tools.size(), 1);
    earlier::SQLQueryTool* tool = tools.first();
    QCOMPARE(tool->currentDatabaseFile(), dbPath("c.db"));
    QCOMPARE(rowCountFetchAll(tool->resultPage(0)->model()), 3);
    QCOMPARE(tool->treeWidget->selectedItems(), QList<QTreeWidgetItem*>({ treeItem(tool, dbPath("c.db")) }));
    QVERIFY(treeItem(tool, dbPath("c.db"))->isExpanded());
    QCOMPARE(clipboardOf(m_main), QStringList("SELECT id FROM functionCalls"));
    // The probe connection is gone.
    QVERIFY(!QSqlDatabase::contains("TEMP"));

    // Where it runs nowhere, one tool on the first database tells why.
    m_main->settings().packetLogQuery = "SELECT * FROM defaultPacketLogTable";
    m_main->actionPacket_Logs->trigger();
    QCOMPARE(toolsOf(m_main).size(), 2);
    QCOMPARE(toolsOf(m_main).last()->currentDatabaseFile(), dbPath("a.db"));
    QCOMPARE(messagesOf(toolsOf(m_main).last()), QStringList("no such table: defaultPacketLogTable"));

    // Nothing loaded: nothing happens.
    for (const char* name : { "a.db", "c.db", "d.db" })
        m_main->unloadDatabase(dbPath(name));
    m_main->actionFunction_Calls->trigger();
    QCOMPARE(toolsOf(m_main).size(), 2);
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestB1018SqlTool::predefinedQueryThatChangesDataChangesNothing()
{
    QVERIFY(writeNumbers(dbPath("c.db"), 3));
    const QStringList files { dbPath("a.db"), dbPath("b.db"), dbPath("c.db") };
    for (const QString& file : files)
        QVERIFY(m_main->loadDatabase(file));
    QVector<QByteArray> before;
    for (const QString& file : files)
        before << fileBytes(file);

    const QString statement = "DELETE FROM t";
    m_main->settings().networkStatisticsQuery = statement;
    m_main->actionNetwork_Statistics->trigger();
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fileBytes(files.at(i)), before.at(i));
    const QList<earlier::SQLQueryTool*> tools = toolsOf(m_main);
    QCOMPARE(tools.size(), 1);
    QCOMPARE(tools.first()->currentDatabaseFile(), dbPath("a.db"));
    QCOMPARE(tools.first()->plainTextEdit->toPlainText(), statement);
    QCOMPARE(messagesOf(tools.first()),
        QStringList("Predefined query not run, as it would change the database: " + statement));
    QVERIFY(clipboardOf(m_main).isEmpty());

    // With one database too; and a file gone since it was loaded is not made again by the
    // probes.
    m_main->unloadDatabase(dbPath("b.db"));
    m_main->unloadDatabase(dbPath("c.db"));
    m_main->actionNetwork_Statistics->trigger();
    QCOMPARE(fileBytes(dbPath("a.db")), before.at(0));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    QVERIFY(QFile::remove(dbPath("a.db")));
    m_main->settings().networkStatisticsQuery = "SELECT id FROM t";
    m_main->actionNetwork_Statistics->trigger();
    QVERIFY(!QFile::exists(dbPath("a.db")));
    QCOMPARE(toolsOf(m_main).last()->currentDatabaseFile(), dbPath("b.db"));
}

void TestB1018SqlTool::openAsUsesTheSelectedResult()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(image.save(&buffer, "PNG"));
    QVERIFY(TestSupport::execOnDatabase(dbPath("a.db"),
        { "CREATE TABLE pictures (picture BLOB)",
            "INSERT INTO pictures VALUES (X'" + QString::fromLatin1(png.toHex()) + "')" }));
    earlier::SQLQueryTool* tool = openTool(QString(), dbPath("a.db"));
    m_prompts->answerButton(QMessageBox::Ok);
    tool->actionTable->trigger();
    QCOMPARE(m_prompts->titles(), QStringList("No query to display"));

    typeAndRun(tool, "SELECT id FROM t WHERE id < 10;\nSELECT name FROM t;");
    tool->tabWidget->setCurrentIndex(2);
    m_prompts->answerButton(QMessageBox::Ok);
    tool->actionPie_Chart->trigger();
    QCOMPARE(m_prompts->titles().last(), QString("Select a result tab"));
    QCOMPARE(m_main->workspace()->windowList().size(), 1);

    // F5 opens the current tab's result as a table on the result's database; the editor's
    // whole text goes to the top of the clipboard.
    tool->tabWidget->setCurrentIndex(0);
    tool->activateWindow();
    tool->setFocus();
    QTest::keyClick(tool, Qt::Key_F5);
    QCOMPARE(m_main->workspace()->windowList().size(), 2);
    auto* table = dynamic_cast<ContainerTableWindow*>(m_main->workspace()->windowList().last());
    QVERIFY(table);
    QCOMPARE(table->windowTitle().section(':', 0, 0), QString("Table"));
    QCOMPARE(table->databaseName(), dbPath("a.db"));
    QCOMPARE(table->queryText(), QString("SELECT id FROM t WHERE id < 10;"));
    QCOMPARE(rowCountFetchAll(table->model()), 9);
    QCOMPARE(clipboardOf(m_main).first(), tool->plainTextEdit->toPlainText());

    // With one result, whichever tab is current.
    typeAndRun(tool, "SELECT name, id FROM t WHERE id < 4;");
    tool->tabWidget->setCurrentIndex(1);
    tool->actionTable->trigger();
    QCOMPARE(m_main->workspace()->windowList().size(), 3);
    QCOMPARE(dynamic_cast<ContainerTableWindow*>(m_main->workspace()->windowList().last())->queryText(),
        QString("SELECT name, id FROM t WHERE id < 4;"));

    // A double-click on a cell holding an image opens it in an image viewer.
    m_main->workspace()->setActiveWindow(tool);
    typeAndRun(tool, "SELECT picture FROM pictures;");
    QCOMPARE(tool->tabWidget->currentIndex(), 0);
    QTableView* view = tool->resultPage(0)->tableView;
    const QModelIndex cell = view->model()->index(0, 0);
    // The new page is laid out once the event loop has run.
    QTRY_VERIFY(view->isVisible() && view->viewport()->rect().contains(view->visualRect(cell).center()));
    // QTest sends only the double-click event itself; a user's first click comes before it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    QCOMPARE(m_main->workspace()->windowList().size(), 4);
    QVERIFY(dynamic_cast<ImageViewer*>(m_main->workspace()->windowList().last()));
    QVERIFY(m_main->workspace()->windowList().last()->windowTitle().startsWith("Image Viewer:"));
}

void TestB1018SqlTool::cloneAndClipboardEntryRunInATool()
{
    earlier::SQLQueryTool* tool = openTool("SELECT id FROM t WHERE id = 5;", dbPath("b.db"));
    m_main->queryClipboard->clear();
    tool->actionNew->trigger();
    QCOMPARE(toolsOf(m_main).size(), 2);
    earlier::SQLQueryTool* clone = toolsOf(m_main).last();
    QCOMPARE(clone->currentDatabaseFile(), dbPath("b.db"));
    QCOMPARE(clone->plainTextEdit->toPlainText(), QString("SELECT id FROM t WHERE id = 5;"));
    QCOMPARE(clone->resultPage(0)->model()->data(clone->resultPage(0)->model()->index(0, 0)).toInt(), 5);
    QVERIFY(clone->connectionName() != tool->connectionName());
    QCOMPARE(clipboardOf(m_main), QStringList("SELECT id FROM t WHERE id = 5;"));

    // A clipboard entry handed to a tool replaces its text, runs and comes back to the top.
    m_main->addToQueryClipboard("SELECT 42;");
    QueryClipboardTarget* target = tool;
    target->runFromClipboard("SELECT id FROM t WHERE id = 5;");
    QCOMPARE(clipboardOf(m_main), QStringList({ "SELECT id FROM t WHERE id = 5;", "SELECT 42;" }));
    target->runFromClipboard("SELECT 42;");
    QCOMPARE(tool->plainTextEdit->toPlainText(), QString("SELECT 42;"));
    QCOMPARE(tool->resultPage(0)->model()->data(tool->resultPage(0)->model()->index(0, 0)).toInt(), 42);
    QCOMPARE(clipboardOf(m_main), QStringList({ "SELECT 42;", "SELECT id FROM t WHERE id = 5;" }));
}

void TestB1018SqlTool::layoutBringsTheToolBackWithoutRunningChanges()
{
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    earlier::SQLQueryTool* reading = openTool("SELECT id FROM t WHERE id < 4;", dbPath("b.db"));
    reading->limitRowsToSpinBox->setValue(77);
    clickItem(reading->treeWidget, treeItem(reading, dbPath("a.db"), "t", "id"));
    clickItem(reading->treeWidget, treeItem(reading, dbPath("a.db"), "t", "name"));
    QCOMPARE(reading->plainTextEdit->toPlainText(), QString("SELECT id, name FROM t LIMIT 77;"));
    earlier::SQLQueryTool* writing = openTool(QString(), dbPath("b.db"));
    writing->setQueryText("DELETE FROM t WHERE id > 10;");
    const QByteArray bytes = fileBytes(dbPath("b.db"));

    const QString path = dbPath("tools.lvt");
    QVERIFY(m_files->saveLayout(path));
    m_files->closeAllWorkspaceWindows();
    m_prompts->answerButton(QMessageBox::Ok); // layout loaded
    QVERIFY(m_files->loadLayout(path));

    const QList<earlier::SQLQueryTool*> tools = toolsOf(m_main);
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools.at(0)->windowTitle(), QString("SQL Query Tool:3"));
    QCOMPARE(tools.at(0)->currentDatabaseFile(), dbPath("a.db"));
    QCOMPARE(tools.at(0)->plainTextEdit->toPlainText(), QString("SELECT id, name FROM t LIMIT 77;"));
    QCOMPARE(rowCountFetchAll(tools.at(0)->resultPage(0)->model()), 77);
    QCOMPARE(tools.at(0)->limitRowsToSpinBox->value(), 77);
    QList<QTreeWidgetItem*> selected = tools.at(0)->treeWidget->selectedItems();
    QCOMPARE(selected.size(), 2);
    QVERIFY(selected.contains(treeItem(tools.at(0), dbPath("a.db"), "t", "id")));
    QVERIFY(selected.contains(treeItem(tools.at(0), dbPath("a.db"), "t", "name")));

    // The statement that would change data is shown, not run.
    QCOMPARE(tools.at(1)->plainTextEdit->toPlainText(), QString("DELETE FROM t WHERE id > 10;"));
    QCOMPARE(messagesOf(tools.at(1)), QStringList("Not run on load, as it would change the database: DELETE FROM t WHERE id > 10;"));
    QCOMPARE(fileBytes(dbPath("b.db")), bytes);
    // The user runs it.
    typeAndRun(tools.at(1), "DELETE FROM t WHERE id > 10;");
    QVERIFY(fileBytes(dbPath("b.db")) != bytes);
}

void TestB1018SqlTool::screenshot()
{
    const QString folder = QString::fromUtf8(qgetenv("LV_SCREENSHOT_DIR"));
    if (folder.isEmpty())
        QSKIP("LV_SCREENSHOT_DIR is not set");
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    QVERIFY(m_main->loadDatabase(dbPath("b.db")));
    m_main->actionSQL_Query->trigger();
    earlier::SQLQueryTool* tool = toolsOf(m_main).first();
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    clickItem(tool->treeWidget, treeItem(tool, dbPath("b.db"), "t", "id"));
    clickItem(tool->treeWidget, treeItem(tool, dbPath("b.db"), "t", "name"));
    typeAndRun(tool, "SELECT id, name FROM t WHERE id < 20;\nSELECT * FROM nowhere;");
    tool->tabWidget->setCurrentIndex(0);
    QTest::qWait(300);
    QVERIFY(m_main->grab().save(folder + "/b1018-sqltool.png"));
}

LV_TEST_MAIN(TestB1018SqlTool)
#include "test_b1018_sqltool.moc"
