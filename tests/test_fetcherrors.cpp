// A result cut short by an error while its rows are fetched (a damaged database page) is
// reported like a failed query and never passes for a complete result.
#include "support/BoundedChild.h"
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

#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {
const int Rows = 4000;
// Never ends: each row makes the next, with a text of its own.
const char* const EndlessQuery = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                 "SELECT x, printf('%0100d', x) FROM c";

// Tables "early" and "late" of Rows rows each on small pages, and an intact table "fine".
// The leaf page holding row `early` of "early" and the one holding row `late` of "late" are
// then overwritten, so that stepping fails there and not before.
bool writeDamagedDatabase(const QString& path, int early, int late)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QByteArray script = "PRAGMA page_size=1024; CREATE TABLE early (id INTEGER, note TEXT);"
                        "CREATE TABLE late (id INTEGER, note TEXT); CREATE TABLE fine (a);"
                        "INSERT INTO fine VALUES (1), (2); BEGIN;";
    for (const char* table : { "early", "late" }) {
        for (int i = 0; i < Rows; ++i)
            script += QString("INSERT INTO %1 VALUES (%2, 'mark-%1-%2-%3');")
                          .arg(table).arg(i).arg(QString(60, 'x')).toUtf8();
    }
    script += "COMMIT;";
    const bool ok = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (const QByteArray& mark : { QString("mark-early-%1-").arg(early).toUtf8(),
             QString("mark-late-%1-").arg(late).toUtf8() }) {
        const int at = bytes.indexOf(mark);
        if (at < 0)
            return false;
        // Garbage over the whole page, header included.
        const int page = at / 1024 * 1024;
        for (int i = 0; i < 1024; ++i)
            bytes[page + i] = char(0xA5);
    }
    file.seek(0);
    return file.write(bytes) == bytes.size();
}
}

class TestFetchErrors : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_workDir = nullptr;
    QTemporaryDir m_dataDir;
    QString m_path;
    Lumivane* m_main = nullptr;
    ScriptedPrompts* m_prompts = nullptr;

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

    static QStringList messages(SQLQueryTool* tool)
    {
        QStringList texts;
        for (int i = 0; i < tool->listWidget->count(); ++i)
            texts << tool->listWidget->item(i)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_workDir = TestSupport::enterFreshWorkingDirectory();
        m_path = m_dataDir.filePath("damaged.sqlite");
        QVERIFY(writeDamagedDatabase(m_path, 100, 3000));
    }

    void init()
    {
        m_prompts = new ScriptedPrompts;
        m_main = MainWindowFixture::start();
    }

    void cleanup()
    {
        MainWindowFixture::stop(m_main);
        delete m_prompts;
        m_prompts = nullptr;
    }

    void cleanupTestCase() { delete m_workDir; }

    // Both drivers stop at the damaged page with SQLite's own words; fetchAll says so.
    void fetchAllReportsTheError_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("ours") << QString(SqliteDriver::Key);
        QTest::newRow("stock") << QString("QSQLITE");
    }

    void fetchAllReportsTheError()
    {
        QFETCH(QString, driver);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, "fetch");
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQueryModelFetchAll model;
            model.setQuery("SELECT * FROM late", db);
            QVERIFY(!model.lastError().isValid());
            QSignalSpy failed(&model, &QSqlQueryModelFetchAll::fetchFailed);
            QSqlError error;
            QVERIFY(!fetchAll(&model, &error));
            QCOMPARE(error.nativeErrorCode(), QString::number(SQLITE_CORRUPT));
            QCOMPARE(error.databaseText(), QString("database disk image is malformed"));
            QVERIFY(model.rowCount() > 256 && model.rowCount() <= 3000);
            QCOMPARE(failed.count(), 1);
            QVERIFY(fetchError(&model).isValid());
            // Asking again reports the same error, not a complete result.
            QVERIFY(!fetchAll(&model));
            QCOMPARE(failed.count(), 1);

            model.setQuery("SELECT * FROM fine", db);
            QVERIFY(fetchAll(&model, &error));
            QCOMPARE(model.rowCount(), 2);
        }
        QSqlDatabase::removeDatabase("fetch");
    }

    void animatedModelTreatsItAsAFailedQuery()
    {
        QVERIFY(m_main->loadDatabase(m_path));
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT * FROM fine", QString(), m_path), QString());
        QCOMPARE(model.setQuery("SELECT * FROM late", QString(), m_path),
            QString("database disk image is malformed"));
        QCOMPARE(model.model()->rowCount(), 0);
        QCOMPARE(model.databaseName(), m_path);
    }

    // A result that never ends stops where memory would run out, as a fetch error with the rows
    // read so far (as at a damaged page), with either driver; the program goes on. The animated
    // model drops a result cut short.
    void neverEndingResultIsAFetchError_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("rowsKept");
        QTest::newRow("own driver") << QString(SqliteDriver::Key) << false << true;
        QTest::newRow("Qt's driver") << QString("QSQLITE") << false << true;
        QTest::newRow("own driver, animated model") << QString(SqliteDriver::Key) << true << false;
    }

    void neverEndingResultIsAFetchError()
    {
        QFETCH(QString, driver);
        QFETCH(bool, animated);
        QFETCH(bool, rowsKept);
        if (!addressSpaceLimitWorks())
            QSKIP("Stops only at the address-space limit, which the sanitizers cannot have.");
        const QString path = m_dataDir.filePath("endless.sqlite");
        const ChildOutcome outcome = runBounded(
            [&] {
                QSqlDatabase db = QSqlDatabase::addDatabase(driver, path);
                db.setDatabaseName(path);
                if (!db.open())
                    return QByteArray("cannot open");
                if (animated) {
                    AnimatedModel model;
                    const QString error = model.setQuery(EndlessQuery, QString(), path);
                    return QString("error: %1; rows %2").arg(error).arg(model.model()->rowCount())
                        .toUtf8();
                }
                QSqlQueryModelFetchAll model;
                QSignalSpy failed(&model, &QSqlQueryModelFetchAll::fetchFailed);
                model.setQuery(EndlessQuery, db);
                QSqlError error;
                const bool complete = fetchAll(&model, &error);
                const QSqlError again = fetchError(&model);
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
        QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
        const QString text = QString::fromUtf8(outcome.text);
        QVERIFY2(text.startsWith("error: out of memory"), qPrintable(text));
        if (animated) {
            QVERIFY2(text.endsWith("; rows 0"), qPrintable(text));
            return;
        }
        QVERIFY2(text.contains("; more 0; told 1; kept 1; statement 1"), qPrintable(text));
        const int rows = text.section("; rows ", 1).section(";", 0, 0).toInt();
        QVERIFY2(rowsKept ? rows > 100000 : rows == 0, qPrintable(text));
    }

    // The run shows no result page and says why, numbered when several statements ran.
    void queryToolReportsTheRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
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
        QCOMPARE(tool->tabWidget->count(), 1);
        QCOMPARE(messages(tool).value(messages(tool).size() - 1), message);
    }

    // The damage lies past the rows the page shows first: scrolling to the end reaches it,
    // and the page goes with a message instead of ending early.
    void queryToolDropsAPageCutShortLater()
    {
        SQLQueryTool* tool = runInTool("SELECT * FROM late");
        QVERIFY(tool);
        QCOMPARE(tool->tabWidget->count(), 2);
        auto* page = dynamic_cast<QueryOutputTab*>(tool->tabWidget->widget(0));
        QVERIFY(page);
        QTableView* view = page->outputTab->tableView;
        tool->tabWidget->setCurrentIndex(0);
        QTRY_VERIFY(view->isVisible());
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        for (int i = 0; i < 40 && tool->tabWidget->count() == 2; ++i) {
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            QTest::qWait(10);
        }
        QTRY_COMPARE(tool->tabWidget->count(), 1);
        QCOMPARE(messages(tool).value(messages(tool).size() - 1),
            QString("database disk image is malformed"));
    }

    // The table window's own query line: the damaged result does not replace the rows with a
    // part of them.
    void tableWindowQueryLineDropsAPartialResult()
    {
        QVERIFY(m_main->loadDatabase(m_path));
        TableWindow* window = m_main->createTableWindow(QStringList { "SELECT * FROM fine" },
            QStringList { m_path });
        QVERIFY(window);
        window->sqlQueryLineEdit->setText("SELECT * FROM late");
        window->sqlQueryLineEdit->setFocus();
        QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
        QCOMPARE(window->model()->rowCount(), 0);
        QVERIFY(!window->model()->canFetchMore());
    }
};

LV_TEST_MAIN(TestFetchErrors)
#include "test_fetcherrors.moc"
