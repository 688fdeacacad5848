/*
 * Tests computePieSlices, which turns rows of an item model into labelled pie slices: it sums
 * values per label, keeps only positive finite numbers (numeric text included), orders the slices
 * largest first, and colours each one from a column or from std::rand after a reseed. Rows are
 * written as QVariantList triples and loaded into a ReadTrackingModel, which records the furthest
 * row read so tests can show that reading stops early. seededColours reproduces the expected
 * random colours by reseeding with 0 and drawing in the same order. The last test reads one SQLite
 * result both through a QSqlQueryModel and through an identity proxy, and requires identical
 * slices.
 */
#include "support/TestSupport.h"

#include "views/pie/PieSlices.h"

#include <QIdentityProxyModel>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Columns: 0 label, 1 value, 2 colour. A null QVariant is an empty (NULL) cell.
using Rows = QList<QVariantList>;

// Remembers the furthest row any cell was read from.
class ReadTrackingModel : public QStandardItemModel
{
public:
    // data is const, so the counter is mutable; qMax keeps the highest row read across every role
    // and column.
    QVariant data(const QModelIndex& index, int role) const override
    {
        lastRowRead = qMax(lastRowRead, index.row());
        return QStandardItemModel::data(index, role);
    }
    // Stays -1 until any cell is read.
    mutable int lastRowRead = -1;
};

void fill(ReadTrackingModel& model, const Rows& rows)
{
    // Always three columns, whatever the row length; short rows leave their later cells unset.
    model.setColumnCount(3);
    model.setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QVariant cell = rows.at(row).at(column);
            // Null cells are left unset, so the model returns an invalid QVariant for them, the
            // same as an SQL NULL.
            if (!cell.isNull())
                model.setData(model.index(row, column), cell);
        }
    }
}

// "label=value" per slice, in order.
QStringList describe(const QList<PieSlice>& slices)
{
    QStringList result;
    for (const PieSlice& slice : slices)
        result << slice.label + "=" + QString::number(slice.value);
    return result;
}

// Builds a fresh tracking model and covers every row; a colorColumn of -1 means there is no colour
// column.
QList<PieSlice> compute(const Rows& rows, int labelColumn = 0, int valueColumn = 1,
    int colorColumn = -1)
{
    ReadTrackingModel model;
    fill(model, rows);
    return computePieSlices(&model, 0, rows.size(), labelColumn, valueColumn, colorColumn);
}

// The colour defaults to null, which leaves its cell empty.
QVariantList row(const QVariant& label, const QVariant& value, const QVariant& colour = QVariant())
{
    return QVariantList { label, value, colour };
}

// The colours the C generator gives after a reseed with 0, one per row that reaches the
// colour step, drawn red, blue, green.
QList<QColor> seededColours(int count)
{
    // std::srand(0) restarts the sequence; each colour takes three draws, each reduced modulo 256.
    std::srand(0);
    QList<QColor> colours;
    for (int i = 0; i < count; ++i) {
        const int red = std::rand() % 256;
        const int blue = std::rand() % 256;
        const int green = std::rand() % 256;
        // The draws come in red, blue, green order, but QColor takes red, green, blue, so the last
        // two arguments are swapped.
        colours << QColor(red, green, blue);
    }
    return colours;
}

}

class TestPieSlices : public QObject
{
    Q_OBJECT
private slots:
    void slices_data();
    void slices();
    void labelLimitStopsReading();
    void rowRangeIsHonoured();
    void colourFromColumn_data();
    void colourFromColumn();
    void randomColoursAreDeterministic();
    void queryResultReadsLikeAnyModel();
};

void TestPieSlices::slices_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("labelColumn");
    QTest::addColumn<int>("valueColumn");
    QTest::addColumn<QStringList>("expected");

    // Built here so the rows below can hold non-finite values.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // A gets 1 + 4 = 5.
    QTest::newRow("equal labels are summed")
        << Rows { row("A", 1), row("B", 3), row("A", 4) } << 0 << 1 << QStringList { "A=5", "B=3" };
    QTest::newRow("largest first")
        << Rows { row("x", 1), row("y", 2), row("z", 3) } << 0 << 1
        << QStringList { "z=3", "y=2", "x=1" };
    // p, q and r all total 2 and keep the order in which they first appeared.
    QTest::newRow("equal values keep the order of first appearance")
        << Rows { row("p", 2), row("q", 1), row("r", 2), row("q", 1) } << 0 << 1
        << QStringList { "p=2", "q=2", "r=2" };
    QTest::newRow("labels are case-sensitive")
        << Rows { row("a", 1), row("A", 2) } << 0 << 1 << QStringList { "A=2", "a=1" };
    // The first a adds nothing because its value is 0, so a = 1; e comes from the text "2.5".
    QTest::newRow("zero, negative, null and text are ignored")
        << Rows { row("a", 0), row("b", -4), row("c", QVariant()), row("d", "abc"),
               row("e", "2.5"), row("a", 1) }
        << 0 << 1 << QStringList { "e=2.5", "a=1" };
    QTest::newRow("infinite and not-a-number values are left out")
        << Rows { row("a", inf), row("b", nan), row("c", -inf), row("a", 2), row("d", "inf") }
        << 0 << 1 << QStringList { "a=2" };
    // 1e308 + 1e308 would overflow to infinity, so b is dropped while a and c stay.
    QTest::newRow("a value that would make the sum infinite is left out")
        << Rows { row("a", 1e308), row("b", 1e308), row("c", 1) } << 0 << 1
        << QStringList { "a=1e+308", "c=1" };
    // Label 3 becomes the text "3", totalling 1 + 4 = 5.
    QTest::newRow("numeric labels are text")
        << Rows { row(3, 1), row(3.5, 2), row(3, 4) } << 0 << 1 << QStringList { "3=5", "3.5=2" };
    // The null label and "" merge into one: 1 + 2 = 3.
    QTest::newRow("null labels are the empty label")
        << Rows { row(QVariant(), 1), row("", 2) } << 0 << 1 << QStringList { "=3" };
    // Without a label column every row merges into one empty-labelled slice; the -1 is dropped, so
    // 1 + 2 = 3.
    QTest::newRow("no label column: one slice")
        << Rows { row("a", 1), row("b", 2), row("c", -1) } << -1 << 1 << QStringList { "=3" };
    QTest::newRow("no value column: no slices")
        << Rows { row("a", 1), row("b", 2) } << 0 << -1 << QStringList();
    QTest::newRow("value column out of range: no slices")
        << Rows { row("a", 1) } << 0 << 7 << QStringList();
    QTest::newRow("no rows") << Rows() << 0 << 1 << QStringList();

    // 60 distinct labels; only the first 50 are collected, and ignored rows do not count.
    Rows many;
    many << row("ignored", 0) << row("also ignored", QVariant());
    QStringList fifty;
    for (int i = 0; i < 60; ++i) {
        // Labels L00 to L59 with values 100 down to 41; the first 50 are L00 to L49 with 100 to
        // 51, already largest first.
        many << row(QString("L%1").arg(i, 2, 10, QLatin1Char('0')), 100 - i);
        if (i < 50)
            fifty << QString("L%1=%2").arg(i, 2, 10, QLatin1Char('0')).arg(100 - i);
    }
    QTest::newRow("at most 50 labels") << many << 0 << 1 << fifty;
}

void TestPieSlices::slices()
{
    QFETCH(Rows, rows);
    QFETCH(int, labelColumn);
    QFETCH(int, valueColumn);
    QFETCH(QStringList, expected);

    const QList<PieSlice> slices = compute(rows, labelColumn, valueColumn);
    QCOMPARE(describe(slices), expected);
    for (const PieSlice& slice : slices) {
        // Each slice needs a positive finite value and a valid, fully opaque colour.
        QVERIFY(slice.value > 0 && std::isfinite(slice.value));
        QVERIFY(slice.color.isValid());
        QCOMPARE(slice.color.alpha(), 255);
    }
}

void TestPieSlices::labelLimitStopsReading()
{
    // The row that brings the 50th label ends the collection: a later row of a known label
    // adds nothing and is not even read.
    Rows rows;
    // Labels "0" to "49", each with value 1; row 49 brings the 50th label.
    for (int i = 0; i < 50; ++i)
        rows << row(QString::number(i), 1);
    rows << row("0", 100) << row("new", 5);
    ReadTrackingModel model;
    fill(model, rows);
    const QList<PieSlice> slices = computePieSlices(&model, 0, rows.size(), 0, 1, -1);
    QCOMPARE(slices.size(), 50);
    QCOMPARE(slices.first().label, QString("0"));
    QCOMPARE(slices.first().value, 1.0);
    // Row 49 is the last one read; rows 50 and 51 are never touched.
    QCOMPARE(model.lastRowRead, 49);
}

void TestPieSlices::rowRangeIsHonoured()
{
    const Rows rows { row("a", 1), row("b", 2), row("a", 4), row("c", 8) };
    ReadTrackingModel model;
    fill(model, rows);
    // Rows 1 and 2, with the end excluded: b=2 and a=4, largest first.
    QCOMPARE(describe(computePieSlices(&model, 1, 3, 0, 1, -1)), (QStringList { "a=4", "b=2" }));
    // A range reaching past the result stops at its end; an empty or reversed one is empty.
    QCOMPARE(describe(computePieSlices(&model, -5, 99, 0, 1, -1)),
        (QStringList { "c=8", "a=5", "b=2" }));
    QCOMPARE(computePieSlices(&model, 3, 2, 0, 1, -1).size(), 0);
    // A null model gives no slices.
    QCOMPARE(computePieSlices(nullptr, 0, 4, 0, 1, -1).size(), 0);
}

void TestPieSlices::colourFromColumn_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QColor>("expected");

    // Three seeded colours; each row below predicts which draw lands on label a.
    const QList<QColor> random = seededColours(3);
    QTest::newRow("#RRGGBB") << Rows { row("a", 1, "#FF0000") } << QColor(Qt::red);
    QTest::newRow("keyword") << Rows { row("a", 1, "red") } << QColor(Qt::red);
    QTest::newRow("SVG keyword") << Rows { row("a", 1, "cornflowerblue") } << QColor(100, 149, 237);
    QTest::newRow("first row of the label decides")
        << Rows { row("a", 1, "blue"), row("a", 1, "red") } << QColor(Qt::blue);
    QTest::newRow("not a colour: random") << Rows { row("a", 1, "nonsense") } << random.at(0);
    QTest::newRow("null cell: random") << Rows { row("a", 1) } << random.at(0);
    // Skipped rows draw nothing; valid colours draw nothing either.
    QTest::newRow("ignored rows draw no numbers")
        << Rows { row("x", 0), row("y", 2, "green"), row("a", 1, "bad") } << random.at(0);
    // Every counted row without a colour draws, also when its label exists already.
    QTest::newRow("repeated labels draw too")
        << Rows { row("b", 5), row("b", 5), row("a", 1) } << random.at(2);
}

void TestPieSlices::colourFromColumn()
{
    QFETCH(Rows, rows);
    QFETCH(QColor, expected);

    const QList<PieSlice> slices = compute(rows, 0, 1, 2);
    // Finds the slice labelled a.
    const auto a = std::find_if(
        slices.begin(), slices.end(), [](const PieSlice& s) { return s.label == "a"; });
    QVERIFY(a != slices.end());
    QCOMPARE(a->color, expected);
}

void TestPieSlices::randomColoursAreDeterministic()
{
    Rows rows;
    // 12 rows over the five labels L0 to L4, with values 1 to 12.
    for (int i = 0; i < 12; ++i)
        rows << row(QString("L%1").arg(i % 5), i + 1);
    ReadTrackingModel model;
    fill(model, rows);

    const QList<PieSlice> first = computePieSlices(&model, 0, rows.size(), 0, 1, -1);
    // Moves the global generator on between the two calls; the colours must still match.
    std::rand(); // whatever ran in between
    const QList<PieSlice> second = computePieSlices(&model, 0, rows.size(), 0, 1, -1);
    QCOMPARE(first.size(), 5);
    QSet<QRgb> distinct;
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(second.at(i).label, first.at(i).label);
        QCOMPARE(second.at(i).color, first.at(i).color);
        distinct.insert(first.at(i).color.rgb());
    }
    // Five labels give five distinct colours.
    QCOMPARE(distinct.size(), 5);

    // Another set of rows (a later time step) gives the labels other colours.
    const QList<PieSlice> later = computePieSlices(&model, 2, rows.size(), 0, 1, -1);
    const auto colourOf = [](const QList<PieSlice>& slices, const QString& label) {
        for (const PieSlice& slice : slices)
            if (slice.label == label)
                return slice.color;
        return QColor();
    };
    QVERIFY(colourOf(later, "L2") != colourOf(first, "L2"));
    QCOMPARE(colourOf(later, "L2"), seededColours(1).first());
}

void TestPieSlices::queryResultReadsLikeAnyModel()
{
    // A query model is read straight from its result; through a proxy the same rows go the
    // general way. Both must give the same slices, NULL cells included.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, "pieslices");
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        QSqlQuery setup(db);
        // The rows include a NULL label, NULL and text values, a negative value, an invalid colour
        // and a real too large for a double.
        for (const char* statement :
            { "CREATE TABLE t (Label TEXT, Value REAL, Color TEXT)",
                "INSERT INTO t VALUES ('A', 1, 'red'), ('B', 3, NULL), ('A', 4, 'bad'), "
                "('C', -2, 'green'), (NULL, 2, NULL), ('D', 'x', NULL), ('E', NULL, 'blue'), "
                "('B', 2.5, '#00ff00'), ('F', 9e999, NULL)" })
            QVERIFY2(setup.exec(statement), qPrintable(setup.lastError().text()));

        QSqlQueryModel sql;
        sql.setQuery("SELECT Label, Value, Color FROM t", db);
        QIdentityProxyModel proxy;
        proxy.setSourceModel(&sql);
        for (int colorColumn : { 2, -1 }) {
            // An end of 99 reaches past the nine rows and is clamped.
            const QList<PieSlice> direct = computePieSlices(&sql, 0, 99, 0, 1, colorColumn);
            const QList<PieSlice> general = computePieSlices(&proxy, 0, 99, 0, 1, colorColumn);
            // B = 3 + 2.5 = 5.5 and A = 1 + 4 = 5, while the NULL label gives "=2"; C, D, E and F
            // are dropped.
            QCOMPARE(describe(direct), (QStringList { "B=5.5", "A=5", "=2" }));
            QCOMPARE(describe(general), describe(direct));
            for (int i = 0; i < direct.size(); ++i)
                QCOMPARE(general.at(i).color, direct.at(i).color);
            // A's colour comes from its first row, red, and not from the later 'bad'.
            if (colorColumn == 2)
                QCOMPARE(direct.at(1).color, QColor(Qt::red));
        }
        // Rows 1 and 2 give B=3 and A=4, largest first.
        QCOMPARE(describe(computePieSlices(&sql, 1, 3, 0, 1, 2)), (QStringList { "A=4", "B=3" }));
    }
    // Runs after the scope closes, once db and the models using the connection are destroyed.
    QSqlDatabase::removeDatabase("pieslices");
}

LV_TEST_MAIN(TestPieSlices)
#include "test_pieslices.moc"
