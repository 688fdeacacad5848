// A result cut short by an error while its rows are fetched (a damaged database page) is
// reported like a failed query and never passes for a complete result.
#include "support/BoundedChild.h"
#include "support/FetchFailures.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "views/query/QueryInputTab.h"
#include "views/query/QueryOutputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/SQLQueryToolOutputTab.h"
#include "builds/newest/TableWindow.h"
#include "core/AnimatedModelList.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "support/Watchdog.h"
#include "views/table/TableWindowState.h"

#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {
using FetchFailures::EndlessQuery;
using FetchFailures::OverflowAt500Query;

// Reads a whole file for before-and-after comparisons; a file that cannot be opened yields the
// fixed marker "<missing>" instead of an empty array, so it is not taken for an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Succeeds only when the file opens and every byte is written, so a short write counts as failure;
// for a QFile, WriteOnly alone truncates, so the new bytes replace the old contents.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

// The damaged database is built once per test case, while init and cleanup give each test function
// (and each data row) a fresh main window and fresh scripted prompts.
class TestFetchErrors : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_workDir = nullptr;
    // Outlives every test, so the damaged database written in initTestCase is shared by all of
    // them; layouts and the endless database are also written here.
    QTemporaryDir m_dataDir;
    QString m_path;
    Lumivane* m_main = nullptr;
    // Recorded answers and asked prompts are checked by the layout and typed-query tests; the
    // object is replaced in every init.
    ScriptedPrompts* m_prompts = nullptr;

    // Loads the database only when the main window does not already have it, and returns nullptr
    // if that load fails. It then opens a query tool on it, replaces the first input tab's text
    // and triggers the query, so callers inspect tabs and messages of the finished run; the tool
    // must have at least one input tab.
    SQLQueryTool* runInTool(const QString& text)
    {
        if (!m_main->databases().contains(m_path) && !m_main->loadDatabase(m_path))
            return nullptr;
        SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList { m_path });
        QVector<QueryInputTab*> inputs;
        tool->inputTabs(inputs);
        inputs.first()->replaceText(text);
        tool->actionQuery->trigger();
        return tool;
    }

    // Keeps the list's order, so callers take the last entry as the run's final message.
    static QStringList messages(SQLQueryTool* tool)
    {
        QStringList texts;
        for (int i = 0; i < tool->listWidget->count(); ++i)
            texts << tool->listWidget->item(i)->text();
        return texts;
    }

private slots:
    // Because QVERIFY fails here, a database that cannot be written stops the whole test case
    // instead of letting every test fail on its own.
    void initTestCase()
    {
        m_workDir = TestSupport::enterFreshWorkingDirectory();
        m_path = m_dataDir.filePath("damaged.sqlite");
        QVERIFY(FetchFailures::writeDamagedDatabase(m_path, 100, 3000));
    }

    void init()
    {
        m_prompts = new ScriptedPrompts;
        m_main = MainWindowFixture::start();
    }

    // Undoes init in reverse order: the main window stops before the prompts it may use are
    // deleted.
    void cleanup()
    {
        MainWindowFixture::stop(m_main);
        delete m_prompts;
        m_prompts = nullptr;
    }

    // The working directory was handed over by enterFreshWorkingDirectory and is deleted only
    // once, after the last test.
    void cleanupTestCase() { delete m_workDir; }

    // Both drivers stop at the damaged page with SQLite's own words; fetchAll says so.
    void fetchAllReportsTheError_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("ours") << QString(SqliteDriver::Key);
        QTest::newRow("stock") << QString("QSQLITE");
    }

    // The inner block destroys the model and the QSqlDatabase handle before removeDatabase runs;
    // Qt warns if a connection is removed while still in use.
    void fetchAllReportsTheError()
    {
        QFETCH(QString, driver);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, "fetch");
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQueryModelFetchAll model;
            model.setQuery("SELECT * FROM late", db);
            // Setting the query succeeds: the damage shows up only once rows past the first batch
            // are fetched.
            QVERIFY(!model.lastError().isValid());
            QSignalSpy failed(&model, &QSqlQueryModelFetchAll::fetchFailed);
            QSqlError error;
            QVERIFY(!fetchAll(&model, &error));
            QCOMPARE(error.nativeErrorCode(), QString::number(SQLITE_CORRUPT));
            QCOMPARE(error.databaseText(), QString("database disk image is malformed"));
            // QSqlQueryModel fetches in batches of 256 rows, so more than 256 proves the failure
            // came from a later batch, after rows were already kept.
            QVERIFY(model.rowCount() > 256 && model.rowCount() <= 3000);
            QCOMPARE(failed.count(), 1);
            QVERIFY(fetchError(&model).isValid());
            // Asking again reports the same error, not a complete result.
            QVERIFY(!fetchAll(&model));
            QCOMPARE(failed.count(), 1);

            // A new query clears the failed state: the undamaged table reads completely, with its
            // 2 rows.
            model.setQuery("SELECT * FROM fine", db);
            QVERIFY(fetchAll(&model, &error));
            QCOMPARE(model.rowCount(), 2);
        }
        QSqlDatabase::removeDatabase("fetch");
    }

    // The error is returned like a query's, but the rows read before it stay, from the
    // database they were read on.
    void animatedModelKeepsTheRowsReadAndReportsTheError()
    {
        QVERIFY(m_main->loadDatabase(m_path));
        AnimatedModel model;
        // An empty string means success; the first, complete query sets the state the failed one
        // then replaces.
        QCOMPARE(model.setQuery("SELECT * FROM fine", QString(), m_path), QString());
        QCOMPARE(model.setQuery("SELECT * FROM late", QString(), m_path),
            QString("database disk image is malformed"));
        // Between 2900 and 3000 rows shows that the failed query's partial rows replaced the 2
        // rows from the undamaged table.
        const int rows = rowCountFetchAll(model.model());
        QVERIFY2(rows > 2900 && rows < 3000, qPrintable(QString::number(rows)));
        // The text of column 1 in the first row starts with the late table's marker, so these rows
        // come from the failed query, not from the earlier one.
        QCOMPARE(model.model()->index(0, 1).data().toString().left(12), QString("mark-late-0-"));
        // Database name and query text follow the failed query too.
        QCOMPARE(model.databaseName(), m_path);
        QCOMPARE(model.queryText(), QString("SELECT * FROM late"));
    }

    // A result that never ends stops where memory would run out, as a fetch error with the rows
    // read so far (as at a damaged page), with either driver; the program goes on. The animated
    // model drops a result cut short.
    void neverEndingResultIsAFetchError_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("rowsKept");
        // Every shown row keeps its rows, so only the rows > 100000 branch of the check below
        // runs.
        QTest::newRow("own driver") << QString(SqliteDriver::Key) << false << true;
        QTest::newRow("Qt's driver") << QString("QSQLITE") << false << true;
        QTest::newRow("own driver, animated model") << QString(SqliteDriver::Key) << true << true;
    }

    void neverEndingResultIsAFetchError()
    {
        QFETCH(QString, driver);
        QFETCH(bool, animated);
        QFETCH(bool, rowsKept);
        // Without a working address-space limit the endless query would only stop when the
        // machine's memory runs out.
        if (!addressSpaceLimitWorks())
            QSKIP("Stops only at the address-space limit, which the sanitizers cannot have.");
        const QString path = m_dataDir.filePath("endless.sqlite");
        // The work runs in a bounded child with rlim_t(256) << 20 = 268,435,456 bytes (256 MiB) of
        // address space; the child's returned bytes arrive as outcome.text.
        const ChildOutcome outcome = runBounded(
            [&] {
                // The path doubles as the connection name so this connection is apart from others
                // in the child.
                QSqlDatabase db = QSqlDatabase::addDatabase(driver, path);
                db.setDatabaseName(path);
                if (!db.open())
                    return QByteArray("cannot open");
                // The animated branch reports only its error text and the rows left, as "error:
                // <text>; rows <n>".
                if (animated) {
                    AnimatedModel model;
                    const QString error = model.setQuery(EndlessQuery, QString(), path);
                    return QString("error: %1; rows %2").arg(error).arg(rowCountFetchAll(model.model()))
                        .toUtf8();
                }
                QSqlQueryModelFetchAll model;
                QSignalSpy failed(&model, &QSqlQueryModelFetchAll::fetchFailed);
                model.setQuery(EndlessQuery, db);
                QSqlError error;
                const bool complete = fetchAll(&model, &error);
                const QSqlError again = fetchError(&model);
                // Each field records one claim: complete or error, the error text, rows kept,
                // canFetchMore, signal count, whether fetchError repeats the same text, and
                // whether the model still holds the endless statement. Booleans are formatted as 1
                // or 0.
                return QString("%1: %2; rows %3; more %4; told %5; kept %6; statement %7")
                    .arg(complete ? "complete" : "error", error.databaseText())
                    .arg(model.rowCount())
                    .arg(model.canFetchMore())
                    .arg(failed.count())
                    .arg(again.databaseText() == error.databaseText())
                    .arg(model.query().lastQuery() == EndlessQuery)
                    .toUtf8();
            },
            rlim_t(256) << 20, 120);
        // A crash, a timeout or an unset limit in the child fails here with its description.
        QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
        const QString text = QString::fromUtf8(outcome.text);
        // Both drivers stop at the one bound, in the same words, before an allocation fails.
        QVERIFY2(text.startsWith("error: out of memory: the result has more than "),
            qPrintable(text));
        if (animated) {
            // For the animated form the rows are the last field, so everything after "; rows " is
            // the number.
            const int rows = text.section("; rows ", 1).toInt();
            QVERIFY2(rows > 100000, qPrintable(text));
            return;
        }
        // No more rows to fetch, the signal emitted once, fetchError repeating the same text and
        // the statement kept.
        QVERIFY2(text.contains("; more 0; told 1; kept 1; statement 1"), qPrintable(text));
        // The second section cuts at the next field: "error: …; rows 123456; more 0; …" gives
        // "123456".
        const int rows = text.section("; rows ", 1).section(";", 0, 0).toInt();
        QVERIFY2(rowsKept ? rows > 100000 : rows == 0, qPrintable(text));
    }

    // The run shows no result page and says why, numbered when several statements ran.
    void queryToolReportsTheRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // One statement gets the bare SQLite text; in a run of several the failing one is
        // numbered, as "Query 2: ".
        QTest::newRow("alone") << "SELECT * FROM early" << "database disk image is malformed";
        QTest::newRow("second of two") << "SELECT * FROM fine;\nSELECT * FROM early;"
                                       << "Query 2: database disk image is malformed";
    }

    void queryToolReportsTheRun()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        SQLQueryTool* tool = runInTool(text);
        QVERIFY(tool);
        // A single tab means no result page was added for the failed statement.
        QCOMPARE(tool->tabWidget->count(), 1);
        // value() yields an empty string when no message exists, so an empty list fails the
        // comparison instead of indexing out of range.
        QCOMPARE(messages(tool).value(messages(tool).size() - 1), message);
    }

    // The damage lies past the rows the page shows first: scrolling to the end reaches it,
    // and the page goes with a message instead of ending early.
    void queryToolDropsAPageCutShortLater()
    {
        SQLQueryTool* tool = runInTool("SELECT * FROM late");
        QVERIFY(tool);
        // The damage lies past the first fetch here, so a result page opens beside the other tab.
        QCOMPARE(tool->tabWidget->count(), 2);
        auto* page = dynamic_cast<QueryOutputTab*>(tool->tabWidget->widget(0));
        QVERIFY(page);
        QTableView* view = page->outputTab->tableView;
        tool->tabWidget->setCurrentIndex(0);
        // The view must be shown before key presses reach it.
        QTRY_VERIFY(view->isVisible());
        view->setFocus();
        // A current index is needed for Ctrl+End to move and so pull in further rows.
        view->setCurrentIndex(view->model()->index(0, 0));
        // Each Ctrl+End fetches more rows; the loop stops once the page is dropped, or after 40
        // presses, with 10 ms between presses for events to run.
        for (int i = 0; i < 40 && tool->tabWidget->count() == 2; ++i) {
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            QTest::qWait(10);
        }
        // QTRY gives the page time to be dropped after the last press.
        QTRY_COMPARE(tool->tabWidget->count(), 1);
        QCOMPARE(messages(tool).value(messages(tool).size() - 1),
            QString("database disk image is malformed"));
    }

    // A statement typed into a table window's query line that fails, when SQLite compiles it or
    // part way through its rows, leaves the window's rows, view and saved query as they were
    // and puts the window's query back into the line, with no message.
    void typedQueryThatFailsChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        // Only the endless query runs under the tight memory limit; the other rows use a generous
        // one.
        QTest::addColumn<bool>("underMemoryLimit");
        QTest::newRow("unknown table") << "SELECT * FROM nowhere" << false;
        QTest::newRow("damaged page") << "SELECT * FROM late" << false;
        QTest::newRow("integer overflow at row 500") << QString(OverflowAt500Query) << false;
        QTest::newRow("never ends") << QString(EndlessQuery) << true;
    }

    void typedQueryThatFailsChangesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, underMemoryLimit);
        if (underMemoryLimit && !addressSpaceLimitWorks())
            QSKIP("Stops only at the address-space limit, which the sanitizers cannot have.");
        QVERIFY(m_main->loadDatabase(m_path));
        // The saved query ends at 40 rows, before the damaged page, so the window starts complete.
        const QString query = "SELECT * FROM early LIMIT 40";
        TableWindow* window = m_main->createTableWindow(QStringList(query), QStringList(m_path));
        QVERIFY(window);
        QTableView* view = window->tableView();
        QVERIFY(view);
        TableWindowState before;
        window->captureState(before);
        // Byte snapshot to prove that a failed typed query leaves the database file untouched.
        const QByteArray bytes = fileBytes(m_path);

        window->sqlQueryLineEdit->clear();
        window->sqlQueryLineEdit->setFocus();
        QTest::keyClicks(window->sqlQueryLineEdit, typed);
        {
            // The watchdog and the address-space limit last only while Return is handled: 512 MiB
            // (536,870,912 bytes) for the endless query, 4096 MiB otherwise, and they are lifted
            // before the checks run.
            Watchdog watchdog;
            watchdog.arm(QTest::currentDataTag(), 120);
            const AddressSpaceLimit limit(rlim_t(underMemoryLimit ? 512 : 4096) << 20);
            QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
        }

        // The window's own query is put back into the line in place of the typed text.
        QCOMPARE(window->sqlQueryLineEdit->text(), query);
        // The same view object means the window did not rebuild its view.
        QCOMPARE(window->tableView(), view);
        QCOMPARE(rowCountFetchAll(window->model()), 40);
        // The last of the 40 rows still holds 39, the original result's final row.
        QCOMPARE(window->model()->index(39, 0).data().toInt(), 39);
        TableWindowState after;
        window->captureState(after);
        QCOMPARE(after.queries, before.queries);
        QCOMPARE(after.databaseNames, before.databaseNames);
        // The failure must leave no status-bar message and, below, no prompt.
        QCOMPARE(static_cast<QMainWindow*>(window)->statusBar()->currentMessage(), QString());
        QCOMPARE(fileBytes(m_path), bytes);
        QVERIFY(m_prompts->asked.isEmpty());
    }

    // A layout whose windows read a damaged database, loaded as a user loads one: every
    // window keeps the rows read before the damaged page and says in its status bar which query
    // stopped and why; the database and the layout file stay as they were.
    void layoutWindowsKeepTheRowsAndTellTheError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("query");
        QTest::newRow("table") << "table" << "SELECT * FROM early";
        QTest::newRow("pie chart") << "pie" << "SELECT note, id FROM early";
        QTest::newRow("line graph") << "line" << "SELECT id, id * 2 AS y FROM early";
        QTest::newRow("scatter plot") << "scatter" << "SELECT id AS x, id AS y, id AS z FROM early";
    }

    void layoutWindowsKeepTheRowsAndTellTheError()
    {
        QFETCH(QString, kind);
        QFETCH(QString, query);
        QVERIFY(m_main->loadDatabase(m_path));
        // Saved while the query still ends before the damaged page.
        const QStringList limited { query + " LIMIT 40" };
        const QStringList databases { m_path };
        if (kind == "table")
            m_main->createTableWindow(limited, databases);
        else if (kind == "pie")
            m_main->createPieWindow(limited, databases);
        else if (kind == "line")
            m_main->createQwtWindow(limited, databases, 0);
        else
            m_main->createScatterPlotWindow(limited, databases, false);
        const QString layout = m_dataDir.filePath("damaged-" + kind + ".lvt");
        {
            XmlStateDocument document("Layout");
            m_main->writeLayout(document);
            QVERIFY(document.saveFile(layout));
        }
        // Checking the marker first ensures the replace really changes the layout file.
        QByteArray xml = fileBytes(layout);
        QVERIFY(xml.contains(" LIMIT 40"));
        xml.replace(" LIMIT 40", "");
        QVERIFY(writeBytes(layout, xml));
        // Loading must start from an empty workspace; processEvents lets events queued by the
        // closing run first.
        m_main->closeAllWorkspaceWindows();
        QCoreApplication::processEvents();
        const QByteArray databaseBytes = fileBytes(m_path);

        // The scripted answers give the file name, then OK for the message box, matching the two
        // prompt titles checked below.
        m_prompts->answerText(layout);
        m_prompts->answerButton(QMessageBox::Ok);
        m_main->actionLoad_Layout->trigger();

        QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
        const QList<QWidget*> windows = m_main->workspace()->windowList();
        QCOMPARE(windows.size(), 1);
        auto* list = dynamic_cast<AnimatedModelList*>(windows.first());
        QVERIFY(list && list->modelCount() == 1);
        const int rows = rowCountFetchAll(list->modelAt(0)->model());
        // More than 40 rows proves the limit really came off; fewer than 100 shows reading stopped
        // at the damage.
        QVERIFY2(rows > 40 && rows < 100, qPrintable(QString::number(rows)));
        QCOMPARE(list->modelAt(0)->queryText(), query);
        auto* window = qobject_cast<QMainWindow*>(windows.first());
        QVERIFY(window);
        // The status bar must name the query, the database and SQLite's error text.
        const QString told = window->statusBar()->currentMessage();
        QVERIFY2(told.contains(query) && told.contains(m_path)
                && told.contains("database disk image is malformed"),
            qPrintable(told));
        // Neither the database nor the edited layout file is written by loading.
        QCOMPARE(fileBytes(m_path), databaseBytes);
        QCOMPARE(fileBytes(layout), xml);
    }

    // A table window from a layout whose query never ends stops at the memory bound instead of
    // taking the machine's memory: the rows read stay and the window says why.
    void layoutWithNeverEndingQueryStopsAtTheBound()
    {
        if (!addressSpaceLimitWorks())
            QSKIP("Stops only at the address-space limit, which the sanitizers cannot have.");
        QVERIFY(m_main->loadDatabase(m_path));
        // LIMIT 5 lets the window be created and saved without the endless read; the limit is
        // stripped from the file before loading.
        const QString limited = QString(EndlessQuery) + " LIMIT 5";
        m_main->createTableWindow(QStringList(limited), QStringList(m_path));
        const QString layout = m_dataDir.filePath("endless.lvt");
        {
            XmlStateDocument document("Layout");
            m_main->writeLayout(document);
            QVERIFY(document.saveFile(layout));
        }
        QByteArray xml = fileBytes(layout);
        xml.replace(" LIMIT 5", "");
        QVERIFY(writeBytes(layout, xml));
        m_main->closeAllWorkspaceWindows();
        QCoreApplication::processEvents();

        m_prompts->answerText(layout);
        m_prompts->answerButton(QMessageBox::Ok);
        {
            // The watchdog and the 512 MiB limit cover only the layout load and are lifted before
            // the checks.
            Watchdog watchdog;
            watchdog.arm("never-ending layout query", 120);
            const AddressSpaceLimit limit(rlim_t(512) << 20);
            m_main->actionLoad_Layout->trigger();
        }
        QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
        auto* window = qobject_cast<TableWindow*>(m_main->workspace()->windowList().value(0));
        QVERIFY(window);
        const int rows = rowCountFetchAll(window->model());
        // More than 100000 rows shows the rows read before the bound were kept.
        QVERIFY2(rows > 100000, qPrintable(QString::number(rows)));
        QCOMPARE(window->queryText(), QString(EndlessQuery));
        const QString told = static_cast<QMainWindow*>(window)->statusBar()->currentMessage();
        // The message is cut to 300 characters in the failure output.
        QVERIFY2(told.contains("out of memory: the result has more than "), qPrintable(told.left(300)));
    }
};

LV_TEST_MAIN(TestFetchErrors)
#include "test_fetcherrors.moc"
