/*
 * Cross-checks two faster row searches, AnimatedRowSet::findRowsAtTimestamp and
 * TimestampColumnIndex::find, against findRowsAtTimestampWalk as the reference. Each case refills
 * the one-table SQLite database, runs a query into an AnimatedRowSet's model and, for many probe
 * times, requires the same Search as the walk, including untouched outputs on failure and the sign
 * of zero. Sorted numeric columns must let the index prepare. Nulls, a step down or non-numeric
 * text must make prepare fail, while the row set still matches the walk. Other tests check that
 * the row set's answers track changed data and queries, and that an index can be prepared again
 * after its model is destroyed.
 */
#include "support/TestSupport.h"

#include "core/AnimatedRowSet.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/TimestampColumnIndex.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Needed so std::vector<double> can be a QTest data column.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {
// Exact, and with the sign of a negative zero.
QString number(double v)
{
    // %.17g of a double needs at most about 24 characters.
    char text[40];
    // Seventeen significant digits tell every pair of doubles apart, and a negative zero prints as
    // "-0".
    std::snprintf(text, sizeof text, "%.17g", v);
    return QString::fromLatin1(text);
}

const double kNull = std::numeric_limits<double>::quiet_NaN(); // stands for a NULL cell
const double kInf = std::numeric_limits<double>::infinity();

// What one row search gave, outputs pre-set so that "untouched on failure" is compared too.
struct Search
{
    bool found = false;
    int firstRow = -7;
    int lastRow = -7;
    double firstTimestamp = -7;
    double lastTimestamp = -7;

    // Bitwise on the timestamps: -0 and 0 are different answers here.
    bool operator==(const Search& o) const
    {
        // memcmp compares bit patterns, so -0 and 0 differ and a NaN equals only the identical NaN
        // pattern, which == on doubles would never allow.
        return found == o.found && firstRow == o.firstRow && lastRow == o.lastRow
            && std::memcmp(&firstTimestamp, &o.firstTimestamp, sizeof(double)) == 0
            && std::memcmp(&lastTimestamp, &o.lastTimestamp, sizeof(double)) == 0;
    }
    QString text() const
    {
        return QString("%1 rows %2..%3 timestamps %4 %5").arg(found ? "found" : "failed")
            .arg(firstRow).arg(lastRow).arg(number(firstTimestamp), number(lastTimestamp));
    }
};

Search walk(QSqlQueryModel* model, double t)
{
    Search s;
    // The reference answer, with the column looked up by the name "ts".
    s.found = findRowsAtTimestampWalk(model, findColumnIndex(model, "ts"), t, s.firstRow,
        s.lastRow, s.firstTimestamp, s.lastTimestamp);
    return s;
}

// The column parameter lets cacheFollowsTheModel ask about "other" on the same result.
Search viaRowSet(const AnimatedRowSet& rows, double t, const QString& column = "ts")
{
    Search s;
    s.found = rows.findRowsAtTimestamp(column, t, s.firstRow, s.lastRow, s.firstTimestamp,
        s.lastTimestamp);
    return s;
}

Search viaIndex(const TimestampColumnIndex& index, double t)
{
    Search s;
    s.found = index.find(t, s.firstRow, s.lastRow, s.firstTimestamp, s.lastTimestamp);
    return s;
}

QString listText(const std::vector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << (std::isnan(v) ? QString("NULL") : number(v));
    return parts.join(',');
}

// Times worth asking about for a column: every value, the points between neighbours, just
// beside each value, the ends and beyond them, random points and NaN.
std::vector<double> probeTimes(const std::vector<double>& values, QRandomGenerator& random)
{
    std::vector<double> known;
    // NULL cells are not times to probe, so only real values feed the list.
    for (double v : values) {
        if (!std::isnan(v))
            known.push_back(v);
    }
    // NaN and both infinities are probed for every column, including one with no values.
    std::vector<double> times { qQNaN(), kInf, -kInf };
    // Every row of a short column, a sample of a long one; the ends always.
    const int count = static_cast<int>(known.size());
    for (int k = 0; k < qMin(count, 32); ++k) {
        // With 32 or fewer values, k is the row itself; otherwise k 0 and 1 give the first and
        // last rows and the rest are random. With 500 values that means rows 0, 499 and 30 random
        // rows.
        const int i = count <= 32 || k == 0 ? k
            : (k == 1 ? count - 1 : static_cast<int>(random.bounded(count)));
        const double v = known[i];
        times.push_back(v);
        // The adjacent doubles on both sides probe the edges of each run of equal values.
        times.push_back(std::nextafter(v, kInf));
        times.push_back(std::nextafter(v, -kInf));
        if (i > 0)
            times.push_back(known[i - 1] / 2 + v / 2);
    }
    if (!known.empty()) {
        // min and max of the ends, because an unusable column can end below where it starts.
        const double lo = std::min(known.front(), known.back());
        const double hi = std::max(known.front(), known.back());
        times.push_back(lo - 1);
        times.push_back(hi + 1);
        for (int i = 0; i < 20; ++i)
            times.push_back(lo + random.generateDouble() * (hi - lo));
    }
    return times;
}
}

class TestRowSearchFast : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_connection;
    // A fixed seed makes every run draw the same columns and probes.
    QRandomGenerator m_random { 20240611u };

    // Replaces the rows of table v with `values` (NaN stands for NULL), in row order.
    bool fill(const std::vector<double>& values)
    {
        // The connection name is the database file path, as set in initTestCase.
        QSqlDatabase db = QSqlDatabase::database(m_connection);
        QSqlQuery query(db);
        // One transaction, so each refill of up to 500 rows commits once.
        if (!query.exec("DELETE FROM v") || !db.transaction())
            return false;
        query.prepare("INSERT INTO v (id, ts) VALUES (?, ?)");
        for (size_t i = 0; i < values.size(); ++i) {
            // id is the position in values, so "ORDER BY id" returns the cells in the given order.
            query.addBindValue(static_cast<int>(i));
            // A null Double variant binds SQL NULL.
            query.addBindValue(std::isnan(values[i]) ? QVariant(QVariant::Double) : values[i]);
            if (!query.exec())
                return false;
        }
        return db.commit();
    }

    void runQuery(AnimatedRowSet& rows, const QString& text)
    {
        rows.model()->setQuery(text, QSqlDatabase::database(m_connection));
        QVERIFY2(!rows.model()->lastError().isValid(), qPrintable(rows.model()->lastError().text()));
    }

    // Sorted values in runs of equal ones, in one of several shapes.
    std::vector<double> sortedColumn()
    {
        // n is 2 to 500, because bounded(499) gives 0 to 498.
        const int n = 2 + m_random.bounded(499);
        const int shape = m_random.bounded(4);
        std::vector<double> values;
        // The start is 0 or a multiple of 1/8 from -125 to 124.875, because bounded(-1000, 1000)
        // gives -1000 to 999.
        double v = m_random.bounded(2) ? 0.0 : m_random.bounded(-1000, 1000) / 8.0;
        for (int i = 0; i < n; ++i) {
            values.push_back(v);
            const int roll = m_random.bounded(100);
            switch (shape) {
            case 0: // integer steps with frequent repeats
                // 30% repeats, otherwise a whole step of 1 to 19.
                v += roll < 30 ? 0 : m_random.bounded(1, 20);
                break;
            case 1: // fractional steps, occasional repeats
                v += roll < 10 ? 0 : m_random.generateDouble() * 3;
                break;
            case 2: // bursts: most rows close together, a few far apart
                // 3% jumps of 1000 to 99999, 37% repeats, and the rest steps of 0.25.
                v += roll < 3 ? m_random.bounded(1000, 100000) : (roll < 40 ? 0 : 0.25);
                break;
            default: // a handful of distinct values in long runs
                // 4% steps of 1 to 4, otherwise a repeat.
                v += roll < 4 ? m_random.bounded(1, 5) : 0;
                break;
            }
        }
        return values;
    }

    // Compares the walk, the row set's search and the index on every probe time.
    void compareAll(AnimatedRowSet& rows, const std::vector<double>& values, bool usable)
    {
        TimestampColumnIndex index;
        // Column 0 is the first result column, and prepare's success must match whether the column
        // is usable.
        QCOMPARE(index.prepare(rows.model(), 0), usable);
        // Reports the column, the time and both answers, then returns false so the loop stops at
        // the first mismatch.
        auto expect = [&](const Search& actual, const Search& expected, double t, const char* what) {
            if (actual == expected)
                return true;
            QTest::qFail(qPrintable(QString("values %1, t %2: walk %3, %4 %5").arg(listText(values))
                .arg(number(t), expected.text(), what, actual.text())), __FILE__, __LINE__);
            return false;
        };
        for (double t : probeTimes(values, m_random)) {
            const Search expected = walk(rows.model(), t);
            if (!expect(viaRowSet(rows, t), expected, t, "search"))
                return;
            // The index is consulted only when prepare succeeded.
            if (usable && !expect(viaIndex(index, t), expected, t, "index"))
                return;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_connection = m_dir.path() + "/search.sqlite";
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, m_connection);
        db.setDatabaseName(m_connection);
        QVERIFY(db.open());
        // Thousands of small refills; durability does not matter here.
        QVERIFY(QSqlQuery(db).exec("PRAGMA synchronous = OFF"));
        QVERIFY(QSqlQuery(db).exec("PRAGMA journal_mode = MEMORY"));
        // "other" is declared without a type, so it holds whatever cellsQuery writes;
        // cacheFollowsTheModel fills it with integers.
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE v (id INTEGER PRIMARY KEY, ts, other)"));
    }

    void randomSortedColumnsMatchTheWalk()
    {
        for (int i = 0; i < 2000; ++i) {
            const std::vector<double> values = sortedColumn();
            QVERIFY(fill(values));
            AnimatedRowSet rows;
            runQuery(rows, "SELECT ts FROM v ORDER BY id");
            compareAll(rows, values, true);
            // compareAll reports through qFail and returns normally, so the failure has to be
            // checked here to stop the loop.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Nulls or a step down anywhere send the search to the walk, with the walk's answers.
    void randomUnusableColumnsUseTheWalk()
    {
        for (int i = 0; i < 300; ++i) {
            std::vector<double> values = sortedColumn();
            // damaged is 1 to n-1. Even rounds null row damaged-1, which may be row 0; odd rounds
            // set row damaged at least 1 below its predecessor.
            const int damaged = 1 + m_random.bounded(static_cast<int>(values.size()) - 1);
            if (i % 2 == 0)
                values[damaged - 1] = kNull;
            else
                values[damaged] = values[damaged - 1] - 1 - m_random.bounded(50);
            QVERIFY(fill(values));
            AnimatedRowSet rows;
            runQuery(rows, "SELECT ts FROM v ORDER BY id");
            compareAll(rows, values, false);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void specialColumns_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<bool>("usable");

        QTest::newRow("evenly spaced") << std::vector<double> { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90 } << true;
        QTest::newRow("run at the start") << std::vector<double> { 0, 10, 10, 10, 20 } << true;
        QTest::newRow("skewed") << std::vector<double> { 0, 91, 92, 93, 94, 95, 96, 97, 98, 99 } << true;
        QTest::newRow("two rows") << std::vector<double> { 1, 2 } << true;
        QTest::newRow("one value") << std::vector<double> { 5, 5, 5 } << true;
        QTest::newRow("one row") << std::vector<double> { 5 } << true;
        QTest::newRow("negative and zero") << std::vector<double> { -3, -0.5, 0, 0, 0.5 } << true;
        // -0.0 and 0.0 compare equal as doubles but must come back with their own signs.
        QTest::newRow("signed zeros") << std::vector<double> { -1, -0.0, 0.0, 1 } << true;
        // Infinite ends must be handled without producing NaN.
        QTest::newRow("infinite ends") << std::vector<double> { -kInf, -1, 0, 1, kInf } << true;
        // The interpolation overflows on these.
        QTest::newRow("huge span") << std::vector<double> { -1e308, 0, 1e308 } << true;
        QTest::newRow("huge values") << std::vector<double> { 0, 1e300, 1e306, 1e307, 1e308 } << true;
        QTest::newRow("null inside") << std::vector<double> { 0, kNull, kNull, 30 } << false;
        QTest::newRow("null first") << std::vector<double> { kNull, 10, 20 } << false;
        QTest::newRow("null last") << std::vector<double> { 0, 10, kNull } << false;
        QTest::newRow("step down") << std::vector<double> { 0, 30, 20, 40 } << false;
        QTest::newRow("last below first") << std::vector<double> { 50, 10, 20 } << false;
    }

    void specialColumns()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(bool, usable);
        QVERIFY(fill(values));
        AnimatedRowSet rows;
        runQuery(rows, "SELECT ts FROM v ORDER BY id");
        compareAll(rows, values, usable);
    }

    // Cells the walk reads as numbers only through conversion: numeric text counts, other
    // text does not.
    void textCells_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("usable");
        // The cells are the text "0", "10" and so on; the walk converts numeric text, so the index
        // must accept it too.
        QTest::newRow("numeric text") << "SELECT CAST(id * 10 AS TEXT) AS ts FROM v ORDER BY id" << true;
        QTest::newRow("text inside")
            << "SELECT CASE WHEN id = 2 THEN 'x' ELSE id * 10 END AS ts FROM v ORDER BY id" << false;
        QTest::newRow("empty text inside")
            << "SELECT CASE WHEN id = 2 THEN '' ELSE id * 10 END AS ts FROM v ORDER BY id" << false;
    }

    void textCells()
    {
        QFETCH(QString, select);
        QFETCH(bool, usable);
        // These match the id * 10 that each query computes, and serve for the probe times.
        const std::vector<double> ids { 0, 10, 20, 30, 40, 50 };
        QVERIFY(fill(ids));
        AnimatedRowSet rows;
        runQuery(rows, select);
        compareAll(rows, ids, usable);
    }

    void cacheFollowsTheModel()
    {
        QVERIFY(fill({ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90 }));
        AnimatedRowSet rows;
        const QString select = "SELECT ts, 90 - ts AS other FROM v ORDER BY id";
        runQuery(rows, select);
        // Requires the row set to match the walk and returns its answer for the assertions that
        // follow.
        auto check = [&](double t) {
            const Search expected = walk(rows.model(), t);
            const Search actual = viaRowSet(rows, t);
            if (!(actual == expected))
                QTest::qFail(qPrintable(actual.text() + " / walk " + expected.text()), __FILE__, __LINE__);
            return actual;
        };
        // 35 lies between 30 at row 3 and 40 at row 4.
        QCOMPARE(check(35).firstRow, 4);

        // The same text run again on changed data, with the same number of rows.
        QVERIFY(fill({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 90 }));
        runQuery(rows, select);
        // Same query text and row count on changed data; the earlier answer, row 4, would fail
        // here.
        QCOMPARE(check(35).firstRow, 9);
        QCOMPARE(check(35).firstTimestamp, 8.0);

        // Another query of the same size.
        runQuery(rows, "SELECT ts * 2 AS ts FROM v ORDER BY id");
        // The doubled values are 0, 2, ..., 16, 180, so 35 gives 16.
        QCOMPARE(check(35).firstTimestamp, 16.0);

        // Fewer rows.
        runQuery(rows, "SELECT ts FROM v WHERE id < 5 ORDER BY id");
        // Five rows, 0 to 4: 3.5 gives last row 4, and 35 lies past every value.
        QCOMPARE(check(3.5).lastRow, 4);
        QVERIFY(!check(35).found);

        // A null appears: the walk takes over, and it skips the null run.
        QVERIFY(fill({ 0, 10, kNull, kNull, 40 }));
        runQuery(rows, "SELECT ts FROM v ORDER BY id");
        // Rows 2 and 3 are NULL, so 25 leads to row 4, the 40.
        QCOMPARE(check(25).firstRow, 4);

        // Another column of the same result, then back.
        QVERIFY(fill({ 0, 10, 20, 30, 40 }));
        QVERIFY(QSqlQuery(QSqlDatabase::database(m_connection))
                    .exec("UPDATE v SET other = id * id"));
        runQuery(rows, "SELECT ts, other FROM v ORDER BY id");
        // other is id * id, that is 0, 1, 4, 9, 16, so 9 is row 3; in ts, 10 is row 1. Alternating
        // columns on one result must each give their own answer.
        QCOMPARE(viaRowSet(rows, 9, "other").firstRow, 3);
        QCOMPARE(viaRowSet(rows, 9, "ts").firstRow, 1);
        QCOMPARE(viaRowSet(rows, 9, "other").firstRow, 3);

        // A cleared model has nothing to find.
        rows.model()->clear();
        // After clear the model has no rows.
        QVERIFY(!check(9).found);
    }

    // The index outlives a model it served and then serves another.
    void indexSurvivesItsModel()
    {
        QVERIFY(fill({ 0, 10, 20 }));
        TimestampColumnIndex index;
        // On the heap so the model can be destroyed while the index lives on.
        auto first = std::make_unique<QSqlQueryModelFetchAll>();
        first->setQuery("SELECT ts FROM v ORDER BY id", QSqlDatabase::database(m_connection));
        QVERIFY(index.prepare(first.get(), 0));
        QCOMPARE(viaIndex(index, 15).firstRow, 2);
        first.reset();

        QVERIFY(fill({ 0, 1, 2, 20 }));
        QSqlQueryModelFetchAll second;
        second.setQuery("SELECT ts FROM v ORDER BY id", QSqlDatabase::database(m_connection));
        QVERIFY(index.prepare(&second, 0));
        // The new values 0, 1, 2, 20 put 15 before row 3.
        QCOMPARE(viaIndex(index, 15).firstRow, 3);
        // Column -1 is refused.
        QVERIFY(!index.prepare(&second, -1));
    }
};

LV_TEST_MAIN(TestRowSearchFast)
#include "test_core_rowsearchfast.moc"
