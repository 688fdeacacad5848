/*
 * Exercises AnimatedModel and the free helpers beside it (findColumnIndex, getColumnRangeByName,
 * rowCountFetchAll, fetchUntil) against small SQLite files. Each test builds its file in a shared
 * temporary directory and registers a Qt SQL connection named by the file's path, so that path is
 * what setQuery takes as its database name. cleanup runs after every test function and removes
 * each connection recorded in m_connections, so connection names, the default one included, do not
 * carry into the next test. StuckModel stands in for a source that always claims more rows, to
 * show that the fetch helpers stop on their own.
 */
#include "support/TestSupport.h"

#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/xml/XmlStateDocument.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <vector>

// A model that claims more rows forever and never delivers them.
class StuckModel : public QSqlQueryModel
{
public:
    // Always reports three rows and always offers more, yet fetchMore only counts the call;
    // fetchLoopsEndWhenNothingArrives reads the counter to see how often the helpers tried.
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    bool canFetchMore(const QModelIndex& = QModelIndex()) const override { return true; }
    void fetchMore(const QModelIndex& = QModelIndex()) override { ++fetches; }
    int fetches = 0;
};

class TestAnimatedModel : public QObject
{
    Q_OBJECT

private:
    // Holds every database file made by the tests and is removed together with the test object.
    QTemporaryDir m_dir;
    // Numbers the files made by makeDatabase, giving db0.sqlite, db1.sqlite and so on, so no two
    // tests share a file.
    int m_files = 0;
    // Every connection name added, including Qt's default name for the unnamed connection, so
    // cleanup can remove them all.
    QStringList m_connections;

    // A database file with table t, one column per entry of `columns` and the given rows
    // (SQL literals, comma separated); registered as a connection named by its path.
    QString makeDatabase(const QString& columns, const QStringList& rows)
    {
        // The path doubles as the connection name below, so callers pass it straight to setQuery
        // as the database name.
        const QString path = m_dir.path() + QString("/db%1.sqlite").arg(m_files++);
        // columns is pasted into CREATE TABLE as it is, so it may list several columns; each row
        // string becomes the VALUES list of one INSERT, e.g. "1, 2" fills two columns.
        QStringList statements { QString("CREATE TABLE t (%1)").arg(columns) };
        for (const QString& row : rows)
            statements << QString("INSERT INTO t VALUES (%1)").arg(row);
        // On failure no connection is added and the empty path tells the caller, which checks it
        // with QVERIFY.
        if (!TestSupport::execOnDatabase(path, statements))
            return QString();
        addConnection(path, path);
        return path;
    }

    void addConnection(const QString& name, const QString& file)
    {
        // An empty name makes Qt's default connection, which setQueryFailures uses to show that
        // unknown names are not resolved to it.
        QSqlDatabase db = name.isEmpty() ? QSqlDatabase::addDatabase(SqliteDriver::Key)
                                         : QSqlDatabase::addDatabase(SqliteDriver::Key, name);
        db.setDatabaseName(file);
        m_connections << (name.isEmpty() ? QString(QSqlDatabase::defaultConnection) : name);
    }

    // Walks the registered AnimatedRowSet list from its head in link order; the static_cast holds
    // because every row set these tests create is an AnimatedModel.
    QList<AnimatedModel*> registry()
    {
        QList<AnimatedModel*> list;
        for (AnimatedRowSet* m = AnimatedRowSet::firstRegistered(); m; m = m->nextRegistered())
            list << static_cast<AnimatedModel*>(m);
        return list;
    }

private slots:
    // Runs after each test function; the models live on each test's stack and are gone by then, so
    // the connections are no longer held when removed.
    void cleanup()
    {
        for (const QString& name : qAsConst(m_connections))
            QSqlDatabase::removeDatabase(name);
        m_connections.clear();
    }

    // Each row gives the values of column TimestampNumeric in row order, the time looked up,
    // whether a match is found and, if so, its first and last row and the timestamp expected in
    // both time outputs.
    void findRowsAtTimestamp_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<double>("timestamp");

        const QString even = "0,10,20,30,40,50,60,70,80,90";
        const QString skewed = "0,91,92,93,94,95,96,97,98,99";
        QTest::newRow("exact hit") << even << 30.0 << true << 3 << 3 << 30.0;
        // 35 lies between rows 3 and 4; the search settles on row 4 (value 40) but reports 30, the
        // value of row 3.
        QTest::newRow("between, walks forward") << even << 35.0 << true << 4 << 4 << 30.0;
        QTest::newRow("first value") << even << 0.0 << true << 0 << 0 << 0.0;
        QTest::newRow("last value") << even << 90.0 << true << 9 << 9 << 90.0;
        QTest::newRow("above last") << even << 95.0 << false << 0 << 0 << 0.0;
        QTest::newRow("below first") << even << -1.0 << false << 0 << 0 << 0.0;
        // Rows 1 to 3 all hold 10, yet the match starts at row 2: only rows after the one the
        // search reaches are added to the run.
        QTest::newRow("run widened forward only") << "0,10,10,10,20" << 10.0 << true << 2 << 3 << 10.0;
        // From 0 and then 91 upward, the search for 50 walks back down to row 0 and reports 91,
        // the value of the row it came from.
        QTest::newRow("between, walks back to row 0") << skewed << 50.0 << true << 0 << 0 << 91.0;
        // An exact hit reached by walking reports the timestamp of the row visited before it.
        QTest::newRow("walks back onto exact hit") << skewed << 92.0 << true << 2 << 2 << 93.0;
        QTest::newRow("walks forward to last row") << "0,1,2,3,4,5,6,7,8,100" << 50.0 << true << 9 << 9 << 8.0;
        // 15 falls in the null run between 0 and 30; the search moves past the null rows to row 3,
        // while the reported timestamp comes from row 0.
        QTest::newRow("null run skipped") << "0,NULL,NULL,30" << 15.0 << true << 3 << 3 << 0.0;
        // Each remaining row is expected to fail: a null or non-numeric first or last cell, a last
        // value not above the first, no rows at all, or a NaN time.
        QTest::newRow("first cell null") << "NULL,10,20" << 10.0 << false << 0 << 0 << 0.0;
        QTest::newRow("last cell null") << "0,10,NULL" << 5.0 << false << 0 << 0 << 0.0;
        QTest::newRow("last below first") << "50,10,20" << 30.0 << false << 0 << 0 << 0.0;
        QTest::newRow("first equals last") << "10,20,10" << 10.0 << false << 0 << 0 << 0.0;
        QTest::newRow("one distinct value") << "5,5,5" << 5.0 << false << 0 << 0 << 0.0;
        QTest::newRow("not numeric") << "'a','b'" << 0.0 << false << 0 << 0 << 0.0;
        QTest::newRow("empty result") << "" << 0.0 << false << 0 << 0 << 0.0;
        QTest::newRow("not a number") << even << qQNaN() << false << 0 << 0 << 0.0;
    }

    void findRowsAtTimestamp()
    {
        QFETCH(QString, values);
        QFETCH(double, t);
        QFETCH(bool, found);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(double, timestamp);

        // SkipEmptyParts turns the empty value list into no rows, and each comma-separated value,
        // NULL included, into one row.
        const QString db = makeDatabase("TimestampNumeric", values.split(',', Qt::SkipEmptyParts));
        QVERIFY(!db.isEmpty());
        AnimatedModel model;
        // ORDER BY rowid keeps the rows in insertion order, which the expected row numbers rely
        // on.
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t ORDER BY rowid", "", db), QString());

        // -7 marks the outputs as untouched, so a failed lookup is also checked to leave every
        // output as it was.
        int first = -7, last = -7;
        double t1 = -7, t2 = -7;
        QCOMPARE(model.findRowsAtTimestamp("TimestampNumeric", t, first, last, t1, t2), found);
        if (!found) {
            QCOMPARE(first, -7);
            QCOMPARE(last, -7);
            QCOMPARE(t1, -7.0);
            QCOMPARE(t2, -7.0);
            return;
        }
        QCOMPARE(first, firstRow);
        QCOMPARE(last, lastRow);
        QCOMPARE(t1, timestamp);
        QCOMPARE(t2, timestamp);
    }

    void findRowsNeedsExactColumnName()
    {
        const QString db = makeDatabase("TimestampNumeric", { "0", "10", "20" });
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t", "", db), QString());
        int first = 0, last = 0;
        double t1 = 0, t2 = 0;
        // Column names are matched case-sensitively: a name differing only in case fails just like
        // an absent one.
        QVERIFY(!model.findRowsAtTimestamp("timestampnumeric", 10, first, last, t1, t2));
        QVERIFY(!model.findRowsAtTimestamp("Missing", 10, first, last, t1, t2));
        QVERIFY(model.findRowsAtTimestamp("TimestampNumeric", 10, first, last, t1, t2));
    }

    void findColumnIndex()
    {
        const QString db = makeDatabase("TimestampNumeric, Other", { "1, 2" });
        QSqlQueryModelFetchAll model;
        QCOMPARE(::findColumnIndex(&model, "TimestampNumeric"), -1); // no columns yet
        // TimestampNumeric appears twice, as columns 0 and 2; the lookup below expects the first
        // match.
        model.setQuery("SELECT TimestampNumeric, Other, TimestampNumeric AS TimestampNumeric FROM t",
            QSqlDatabase::database(db));
        QCOMPARE(::findColumnIndex(&model, "TimestampNumeric"), 0);
        QCOMPARE(::findColumnIndex(&model, "Other"), 1);
        QCOMPARE(::findColumnIndex(&model, "timestampnumeric"), -1);
        QCOMPARE(::findColumnIndex(&model, "other"), -1);
        QCOMPARE(::findColumnIndex(&model, ""), -1);
        // A null model gives -1 instead of failing.
        QCOMPARE(::findColumnIndex(nullptr, "Other"), -1);

        double first = 0, last = 0;
        // An empty name finds no column, so no range is produced.
        QVERIFY(!getColumnRangeByName(&model, "", first, last));
        // The single row holds 1 and 2, so the range of Other starts at 2.
        QVERIFY(getColumnRangeByName(&model, "Other", first, last));
        QCOMPARE(first, 2.0);
    }

    void valueAt()
    {
        const QString db = makeDatabase("TimestampNumeric", { "5", "NULL", "7.5" });
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t ORDER BY rowid", "", db), QString());
        // Rows hold 5, NULL and 7.5 in rowid order; every failing call below must leave v at -1.
        double v = -1;
        QVERIFY(model.valueAt(0, 0, v));
        QCOMPARE(v, 5.0);
        QVERIFY(model.valueAtColumn(2, "TimestampNumeric", v));
        QCOMPARE(v, 7.5);
        v = -1;
        QVERIFY(!model.valueAt(1, 0, v)); // null cell
        // Row 3 is past the last of the three rows.
        QVERIFY(!model.valueAt(3, 0, v));
        QVERIFY(!model.valueAt(-1, 0, v));
        QVERIFY(!model.valueAt(0, 1, v)); // no such column
        QVERIFY(!model.valueAtColumn(0, "timestampnumeric", v));
        QCOMPARE(v, -1.0);
    }

    void rowRange()
    {
        const QString path = m_dir.path() + "/large.sqlite";
        QVERIFY(TestSupport::execOnDatabase(path, {
            "CREATE TABLE t (TimestampNumeric REAL)",
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 4999) "
            "INSERT INTO t SELECT x * 10 FROM c" }));
        addConnection(path, path);
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t ORDER BY rowid", "", path), QString());

        // 5000 rows whose values run 0, 10, ..., 49990; end is one past the last row of the range.
        int first = -1, end = -1;
        // With no animation the range starts at row 0 and the third argument caps the end, loading
        // rows only until that many are present.
        model.rowRange(first, end, 2047);
        QCOMPARE(first, 0);
        QCOMPARE(end, 2047);
        QVERIFY(model.model()->rowCount() >= 2047);
        QVERIFY(model.model()->rowCount() < 5000); // fetched only as far as needed

        // A limit above the row count is cut down to the 5000 rows present.
        model.rowRange(first, end, 99999999);
        QCOMPARE(end, 5000);

        // A window with no last row is no window.
        model.setAnimationRange(10, -1, 0, 0);
        model.rowRange(first, end, 2047);
        QCOMPARE(first, 0);
        QCOMPARE(end, 2047);

        // Rows 10 to 12 form the window, so end is 13; the limit of 1 has no effect while
        // animating.
        model.setAnimationRange(10, 12, 100, 120);
        QVERIFY(model.animating);
        model.rowRange(first, end, 1);
        QCOMPARE(first, 10);
        QCOMPARE(end, 13);

        // Back to the whole result: a limit of 0 means no cap, giving all 5000 rows.
        model.stopAnimation();
        model.rowRange(first, end, 0);
        QCOMPARE(first, 0);
        QCOMPARE(end, 5000);
    }

    void rowRangeFetchesEverythingWithoutLimit()
    {
        const QString path = m_dir.path() + "/large2.sqlite";
        QVERIFY(TestSupport::execOnDatabase(path, {
            "CREATE TABLE t (TimestampNumeric REAL)",
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 4999) "
            "INSERT INTO t SELECT x FROM c" }));
        addConnection(path, path);
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t", "", path), QString());
        // setQuery loads only part of the 5000 rows, so the later count shows what rowRange
        // fetched.
        QVERIFY(model.model()->rowCount() < 5000);
        int first = -1, end = -1;
        // A limit of 0 forces every remaining row to be fetched.
        model.rowRange(first, end, 0);
        QCOMPARE(end, 5000);
        QCOMPARE(model.model()->rowCount(), 5000);
    }

    void fetchLoopsEndWhenNothingArrives()
    {
        StuckModel model;
        // The two helpers together call fetchMore twice, so neither keeps looping while the row
        // count stays at 3.
        QCOMPARE(rowCountFetchAll(&model), 3);
        QCOMPARE(fetchUntil(&model, 10), 3);
        QCOMPARE(model.fetches, 2);
    }

    void setQueryFailures()
    {
        // Two databases, so a later success can be seen switching the model from good to other.
        const QString good = makeDatabase("TimestampNumeric", { "1", "2" });
        const QString other = makeDatabase("TimestampNumeric", { "3" });
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t", "", good), QString());
        QCOMPARE(model.databaseName(), good);
        QCOMPARE(model.queryText(), QString("SELECT TimestampNumeric FROM t"));

        // A failing statement: the database's text, previous name kept, definition still set.
        const QString error = model.setQuery("SELEC nonsense", "TimestampNumeric,CHANGED", other);
        QVERIFY2(error.contains("syntax error"), qPrintable(error));
        QCOMPARE(model.databaseName(), good);
        QCOMPARE(model.tickDefinition(), QString("TimestampNumeric,CHANGED"));
        QVERIFY(!model.tickDefinitionValid); // the failed result has no columns
        // The failed query leaves the model with no rows instead of the previous result.
        QCOMPARE(rowCountFetchAll(model.model()), 0);

        // An unknown connection must not fall back to Qt's default connection.
        addConnection(QString(), other);
        const QString missing = model.setQuery("SELECT TimestampNumeric FROM t", "", "no-such-db");
        QVERIFY2(missing.contains("no-such-db"), qPrintable(missing));
        QCOMPARE(model.databaseName(), good);
        QCOMPARE(rowCountFetchAll(model.model()), 0);

        // A connection that cannot be opened is reported, not taken for an empty success.
        const QString unopenable = m_dir.path() + "/no/such/folder/x.sqlite";
        addConnection(unopenable, unopenable);
        const QString closed = model.setQuery("SELECT 1", "", unopenable);
        QVERIFY2(!closed.isEmpty(), "unopenable database reported as success");
        QCOMPARE(model.databaseName(), good);

        // This time the query runs and the definition names a column of the result, so it becomes
        // valid and the database name switches.
        QCOMPARE(model.setQuery("SELECT TimestampNumeric FROM t", "TimestampNumeric,CHANGED", other),
            QString());
        QCOMPARE(model.databaseName(), other);
        QVERIFY(model.tickDefinitionValid);
    }

    void nextTickRow()
    {
        // Column A holds 1,1,1,2,2: the value changes between rows 2 and 3, the rows the two
        // expected results border.
        const QString db = makeDatabase("A", { "1", "1", "1", "2", "2" });
        AnimatedModel model;
        QCOMPARE(model.setQuery("SELECT A FROM t ORDER BY rowid", "A,CHANGED", db), QString());
        QVERIFY(model.tickDefinitionValid);
        QCOMPARE(model.nextTickRow(0, true), 2);
        QCOMPARE(model.nextTickRow(4, false), 3);

        model.setTickDefinition("B,CHANGED"); // parses, but the result has no column B
        QVERIFY(!model.tickDefinitionValid);
        QCOMPARE(model.nextTickRow(0, true), -1);

        // A text that fails to parse is rejected whole, leaving both text and validity as they
        // were.
        model.setTickDefinition("A,"); // does not parse: the previous text stays
        QCOMPARE(model.tickDefinition(), QString("B,CHANGED"));
        QVERIFY(!model.tickDefinitionValid);

        // The empty definition counts as valid but has no tokens, so no tick row is found.
        model.setTickDefinition("");
        QVERIFY(model.tickDefinitionValid);
        QCOMPARE(model.nextTickRow(0, true), -1); // no tokens
    }

    void saveAndLoadTickDefinition()
    {
        const QString db = makeDatabase("A", { "1", "2" });
        AnimatedModel saved;
        QCOMPARE(saved.setQuery("SELECT A FROM t", "A,CHANGED", db), QString());
        // The definition is written under queryString as a value attribute, which
        // loadTickDefinition reads back.
        XmlStateDocument document("Window");
        saved.saveTickDefinition(document);
        QCOMPARE(document.child("queryString").attribute("value"), QString("A,CHANGED"));

        AnimatedModel loaded;
        QCOMPARE(loaded.setQuery("SELECT A FROM t", "", db), QString());
        // loaded started with an empty definition; loading resolves the text against loaded's own
        // columns.
        loaded.loadTickDefinition(document);
        QCOMPARE(loaded.tickDefinition(), QString("A,CHANGED"));
        QVERIFY(loaded.tickDefinitionValid); // resolved against the loaded model's result
        QCOMPARE(loaded.nextTickRow(0, true), 0);

        XmlStateDocument broken("Window");
        broken.writeString("queryString", "A,");
        loaded.loadTickDefinition(broken); // does not parse: the definition in force stays
        QCOMPARE(loaded.tickDefinition(), QString("A,CHANGED"));
        QVERIFY(loaded.tickDefinitionValid);

        XmlStateDocument empty("Window");
        loaded.loadTickDefinition(empty); // a missing key reads as the empty definition
        QCOMPARE(loaded.tickDefinition(), QString());
    }

    void registryKeepsCreationOrder()
    {
        // Passes only because every model of the earlier tests lived on their stacks and has been
        // destroyed.
        QVERIFY(registry().isEmpty());
        std::vector<std::unique_ptr<AnimatedModel>> models;
        for (int i = 0; i < 5; ++i)
            models.emplace_back(new AnimatedModel);
        QCOMPARE(registry(), QList<AnimatedModel*>({ models[0].get(), models[1].get(),
            models[2].get(), models[3].get(), models[4].get() }));

        // Destroying a model unlinks it, and the survivors keep their relative order.
        models[0].reset();
        models[2].reset();
        models[4].reset();
        QCOMPARE(registry(), QList<AnimatedModel*>({ models[1].get(), models[3].get() }));

        // A model made later joins at the end of the list.
        AnimatedModel late;
        QCOMPARE(registry(), QList<AnimatedModel*>({ models[1].get(), models[3].get(), &late }));
        // Clearing the vector destroys the two remaining heap models, leaving only the one on the
        // stack.
        models.clear();
        QCOMPARE(registry(), QList<AnimatedModel*>({ &late }));
    }
};

LV_TEST_MAIN(TestAnimatedModel)
#include "test_core_animatedmodel.moc"
