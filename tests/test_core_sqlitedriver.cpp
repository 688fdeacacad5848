// The program's own SQLite driver against Qt's stock one: the same queries through both give
// the same models cell by cell and type by type, the same errors, records and tables.
#include "support/TestSupport.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteColumnView.h"
#include "core/SqliteDriver.h"
#include "core/SqliteResult.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

// Lets a QVariant carry a raw sqlite3 pointer, so handleAndConnectOptions can unpack the driver
// handle with value<sqlite3*>(). The NotificationSource declaration lets the notification
// arguments be stored and compared as QVariants.
Q_DECLARE_OPAQUE_POINTER(sqlite3*)
Q_DECLARE_METATYPE(sqlite3*)
Q_DECLARE_METATYPE(QSqlDriver::NotificationSource)

namespace {
// The name of Qt's stock SQLite driver. Every comparison runs the same input through it and
// through SqliteDriver::Key, then compares the two outputs.
const char* const Stock = "QSQLITE";

// Builds a text that changes whenever the type name, the nullness or the exact value changes, so
// comparing two such strings compares the values strictly. A null int and a 0 int give different
// texts.
QString describe(const QVariant& value)
{
    QString text = QString::fromLatin1(value.typeName() ? value.typeName() : "invalid")
        + (value.isNull() ? QLatin1String(" null ") : QLatin1String(" "));
    switch (value.userType()) {
    case QMetaType::Double: {
        char exact[40];
        // Doubles are printed with 17 significant digits, so any difference in the bits shows. For
        // example, 0.1 prints as 0.10000000000000001, where toString would round it.
        std::snprintf(exact, sizeof exact, "%.17g", value.toDouble());
        return text + QString::fromLatin1(exact);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Blobs longer than 64 bytes are reduced to their length and an MD5 hash, so
        // multi-megabyte cells stay one short line. For example, zeroblob(4000000) becomes
        // "4000000 bytes" followed by the hash.
        if (bytes.size() > 64)
            return text + QString("%1 bytes %2").arg(bytes.size()).arg(QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        // Short blobs are shown as full hex. An empty blob gives an empty hex string after the
        // type name.
        return text + QString::fromLatin1(bytes.toHex());
    }
    case QMetaType::QString: {
        const QString string = value.toString();
        // A string is compared through its UTF-16 code units, two bytes each, rather than as
        // printed text. This way replacement characters and embedded NULs show up as differing
        // bytes.
        const QByteArray units(reinterpret_cast<const char*>(string.utf16()),
            string.size() * 2);
        if (string.size() > 64)
            return text + QString("%1 units %2").arg(string.size()).arg(QString::fromLatin1(
                QCryptographicHash::hash(units, QCryptographicHash::Md5).toHex()));
        return text + QString::fromLatin1(units.toHex());
    }
    default:
        // Ints, qlonglongs, bools, dates and the like fall back to toString. The type name before
        // the value still tells an int 1 from a qlonglong 1.
        return text + value.toString();
    }
}

QString describe(const QSqlError& error)
{
    // Compares the error type, native code and both texts separately, which is stricter than
    // comparing text() alone.
    return QString("type %1 native [%2] database [%3] driver [%4]").arg(error.type())
        .arg(error.nativeErrorCode(), error.databaseText(), error.driverText());
}

QStringList describe(const QSqlRecord& record)
{
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // One line per field, giving its name, Qt type, table, SQLite type id, required status,
        // auto-value flag and described default value.
        fields << QString("%1 %2 table %3 sql %4 required %5 auto %6 default %7")
                      .arg(field.name()).arg(field.type()).arg(field.tableName())
                      .arg(field.typeID()).arg(field.requiredStatus()).arg(field.isAutoValue())
                      .arg(describe(field.defaultValue()));
    }
    return fields;
}

// Everything a caller can see of a model over a query, fetched to the end.
QStringList describe(QSqlQueryModel& model)
{
    QStringList lines;
    // The model is fetched to the end before its query is read. That way an error raised by a
    // later row, as in the "errors: while stepping" case, is already in lastError below.
    const int rows = rowCountFetchAll(&model);
    const QSqlQuery query = model.query();
    lines << "model error " + describe(model.lastError());
    lines << "query error " + describe(query.lastError());
    lines << QString("active %1 select %2 rows %3 columns %4 affected %5 insert id %6")
                 .arg(query.isActive()).arg(query.isSelect()).arg(rows).arg(model.columnCount())
                 .arg(query.numRowsAffected()).arg(describe(query.lastInsertId()));
    lines << describe(model.record());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            lines << QString("%1,%2 %3").arg(row).arg(column)
                         .arg(describe(model.data(model.index(row, column))));
    }
    // The typed column view (read from the store with our driver, from the model otherwise)
    // answers as the model does.
    for (int column = 0; column < model.columnCount(); ++column) {
        const ColumnView view(&model, column);
        for (int row = 0; row < rows; ++row) {
            bool ok = false;
            const double number = view.toDouble(row, &ok);
            lines << QString("view %1,%2 %3 null %4 number %5 %6 text %7 same as before %8")
                         .arg(row).arg(column).arg(describe(view.value(row)))
                         .arg(view.isNull(row)).arg(ok).arg(describe(QVariant(number)))
                         .arg(describe(QVariant(view.toString(row))))
                         .arg(row > 0 && view.sameCell(row, row - 1));
        }
    }
    return lines;
}

// Stops at the first differing line and prints both versions, which points at the cell instead of
// dumping whole lists. The sizes are compared last, so a list that is a prefix of the other still
// fails.
void compareLines(const QStringList& ours, const QStringList& stock)
{
    for (int i = 0; i < qMin(ours.size(), stock.size()); ++i) {
        if (ours.at(i) != stock.at(i))
            QFAIL(qPrintable(QString("line %1\n ours:  %2\n stock: %3").arg(i)
                                 .arg(ours.at(i), stock.at(i))));
    }
    QCOMPARE(ours.size(), stock.size());
}

// Table t puts each declared affinity against edge values. These include both int64 extremes,
// 2^53+1 (which a double cannot hold exactly), a subnormal double, -0.0, empty and non-ASCII text,
// and strings in numeric columns. Table mixed holds every storage class, with repeats, in one
// untyped column. Table logger has AUTOINCREMENT, NOT NULL and defaults for the record checks. The
// view, the quoted names and the two-column key serve the table, record and primary-index
// comparisons.
const char* const Schema[] = {
    "CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n NUMERIC, x, d DOUBLE, f BOOLEAN)",
    "INSERT INTO t VALUES (1, 2.5, 'a', x'00ff', 3, NULL, 1e300, 1)",
    "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, 1.5, NULL, NULL)",
    "INSERT INTO t VALUES (-7, -2.7, 'b', x'', 3.5, 'z', -0.0, 0)",
    "INSERT INTO t VALUES (9007199254740993, 0.1, '', zeroblob(3), '12abc', x'01', 5, 'yes')",
    "INSERT INTO t VALUES (-9223372036854775808, 4e-320, 'ünïcødé ✓ 𝄞', NULL, 1e20, 7, 2, 2)",
    "INSERT INTO t VALUES (9223372036854775807, 1.0, ' spaced ', x'41', NULL, -3, 3, NULL)",
    "CREATE TABLE mixed (x)",
    "INSERT INTO mixed VALUES (1), (2.5), ('a'), (x'01'), (NULL), (300000), ('a'), (-1), (''), (x'')",
    "CREATE TABLE logger (id INTEGER PRIMARY KEY AUTOINCREMENT, ts REAL NOT NULL, "
    "host TEXT DEFAULT 'local', note TEXT, data BLOB, v INT DEFAULT 4)",
    "CREATE VIEW loggerview AS SELECT id, ts FROM logger",
    "CREATE TABLE \"odd name\" (\"a b\" integer primary key, c text)",
    "CREATE TABLE twokey (a INT, b TEXT, c, PRIMARY KEY (a, b))",
};
}

class TestSqliteDriver : public QObject
{
    Q_OBJECT

private:
    // m_path is the database file that initTestCase fills. It sits in the temporary directory, so
    // it is removed with the test.
    QTemporaryDir m_dir;
    QString m_path;
    // Gives each connection a unique name ("c1", "c2", ...). addDatabase with a name already in
    // use would replace that connection, and earlier connections are still in use.
    int m_connections = 0;

    // A fresh connection of the given driver on the test database.
    QSqlDatabase connect(const QString& driver, const QString& options = QString(),
        const QString& path = QString())
    {
        const QString name = QString("c%1").arg(++m_connections);
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(path.isEmpty() ? m_path : path);
        // Connect options are set before open() because they only take effect when the connection
        // opens. The open result is not checked here: callers that care test isOpen themselves.
        db.setConnectOptions(options);
        db.open();
        return db;
    }

    QStringList run(const QString& driver, const QStringList& setup, const QString& sql,
        const QVariantList& values, QSql::NumericalPrecisionPolicy policy)
    {
        // Each run gets a fresh connection. TEMP tables made by the setup statements belong to
        // that connection only, so both drivers start from the same three-row scratch table.
        QSqlDatabase db = connect(driver);
        for (const QString& statement : setup)
            QSqlQuery(db).exec(statement);
        QSqlQuery query(db);
        // The precision policy must be set before exec, because it governs how values are read
        // from that execution.
        query.setNumericalPrecisionPolicy(policy);
        if (values.isEmpty()) {
            query.exec(sql);
        } else {
            query.prepare(sql);
            for (int i = 0; i < values.size(); ++i) {
                // A ':' in the SQL switches to binding by name: values[i] goes to ":v<i>". For
                // "SELECT :v0, :v1, :v0 + 1" with {5, "n"}, :v0 is 5 in both places. Otherwise
                // values are bound in order.
                if (sql.contains(':'))
                    query.bindValue(QString(":v%1").arg(i), values.at(i));
                else
                    query.addBindValue(values.at(i));
            }
            query.exec();
        }
        QSqlQueryModel model;
        // The query is moved into the model, which fetches from it from then on; only the forward
        // query below runs on this connection afterwards.
        model.setQuery(std::move(query));
        QStringList lines = describe(model);
        // The same rows read once more through a forward-only query.
        QSqlQuery forward(db);
        forward.setForwardOnly(true);
        forward.setNumericalPrecisionPolicy(policy);
        // Only unbound SQL is run again, because the forward query has no values bound.
        // Data-changing statements therefore run a second time, identically for both drivers. If
        // exec fails on only one side, the line counts differ.
        if (values.isEmpty() && forward.exec(sql)) {
            int row = 0;
            while (forward.next()) {
                for (int column = 0; column < forward.record().count(); ++column)
                    lines << QString("forward %1,%2 %3 %4").arg(row).arg(column)
                                 .arg(describe(forward.value(column)))
                                 .arg(forward.isNull(column));
                ++row;
            }
            // The error after the loop shows whether next() stopped at the end of the rows or on
            // an error.
            lines << "forward end " + describe(forward.lastError());
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("compare.sqlite");
        // The schema is written through the stock driver, so the shared file's contents do not
        // depend on the driver under test.
        QSqlDatabase db = connect(Stock);
        QVERIFY(db.isOpen());
        for (const char* statement : Schema) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlQuery insert(db);
        QVERIFY(insert.prepare("INSERT INTO logger (ts, host, note, data) VALUES (?, ?, ?, ?)"));
        // The 3000 inserts run in one transaction rather than one commit each.
        db.transaction();
        for (int i = 0; i < 3000; ++i) {
            insert.addBindValue(i * 0.5);
            insert.addBindValue(i % 3 ? QVariant(QString("10.0.0.%1").arg(i % 3)) : QVariant());
            insert.addBindValue(QString("note %1").arg(i));
            insert.addBindValue(i % 5 ? QVariant(QByteArray(i % 11, char(i))) : QVariant());
            QVERIFY(insert.exec());
        }
        db.commit();
    }

    void compareModels_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        // The policy is stored as an int column and turned back into the enum in compareModels.
        QTest::addColumn<int>("policy");
        const QStringList none;
        const int high = QSql::HighPrecision;

        QTest::newRow("every type") << none << "SELECT * FROM t" << QVariantList() << high;
        // The every-type query is repeated under each low-precision policy, so numbers are
        // compared after each conversion.
        for (int policy : { int(QSql::LowPrecisionInt32), int(QSql::LowPrecisionInt64),
                 int(QSql::LowPrecisionDouble) })
            QTest::addRow("policy %d", policy) << none << "SELECT * FROM t" << QVariantList()
                                               << policy;
        QTest::newRow("mixed column") << none << "SELECT x, typeof(x) FROM mixed"
                                      << QVariantList() << high;
        QTest::newRow("expressions") << none
                                     << "SELECT 1, 2.5, 'a', x'00', NULL, i + 0.5, s || s FROM t"
                                     << QVariantList() << high;
        QTest::newRow("empty result") << none << "SELECT * FROM t WHERE 0" << QVariantList()
                                      << high;
        QTest::newRow("empty expressions") << none << "SELECT 1 AS one, NULL WHERE 0"
                                           << QVariantList() << high;
        // Byte sequences cast to TEXT. Both drivers must turn the same bytes into the same UTF-16
        // string.
        QTest::newRow("invalid utf-8")
            << none
            << "SELECT CAST(x'c328' AS TEXT), CAST(x'ff41' AS TEXT), CAST(x'c0af' AS TEXT), "
               "CAST(x'eda080' AS TEXT), CAST(x'efbbbf41' AS TEXT), CAST(x'e282' AS TEXT), "
               "CAST(x'f4908080' AS TEXT), CAST(x'41e282ac42' AS TEXT)"
            << QVariantList() << high;
        // The same three bytes, with a NUL in the middle, read as text and as a blob, plus
        // SQLite's length of the text.
        QTest::newRow("embedded nul") << none
                                      << "SELECT CAST(x'610062' AS TEXT), x'610062', "
                                         "length(CAST(x'610062' AS TEXT))"
                                      << QVariantList() << high;
        // hex(zeroblob(1500000)) gives 3,000,000 '0' characters; replace turns them into 3,000,000
        // characters of "abab...". This sits next to a 4,000,000-byte blob and an empty one, all
        // hashed by describe.
        QTest::newRow("huge text and blob")
            << none
            << "SELECT replace(hex(zeroblob(1500000)), '00', 'ab'), zeroblob(4000000), "
               "zeroblob(0)"
            << QVariantList() << high;
        QTest::newRow("logger") << none << "SELECT * FROM logger" << QVariantList() << high;
        QTest::newRow("view") << none << "SELECT * FROM loggerview WHERE id > 2990"
                              << QVariantList() << high;
        // 140,001 rows (i from 0 to 140000). The sixth column cycles through integer, real, text,
        // blob and NULL as i%5 goes from 0 to 4. The last column is NULL until row 70001.
        QTest::newRow("many rows")
            << none
            << "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 140000) "
               "SELECT i, i * 0.5, 'v' || (i % 3), 'u' || i, CASE WHEN i % 7 = 0 THEN NULL "
               "ELSE i * 100000 END, CASE i % 5 WHEN 0 THEN 1 WHEN 1 THEN 2.5 WHEN 2 THEN 'x' "
               "WHEN 3 THEN x'00' ELSE NULL END, CASE WHEN i > 70000 THEN 'late' END FROM c"
            << QVariantList() << high;
        QTest::newRow("errors: missing table") << none << "SELECT * FROM missing"
                                               << QVariantList() << high;
        QTest::newRow("errors: syntax") << none << "SELEC 1" << QVariantList() << high;
        QTest::newRow("errors: two statements") << none << "SELECT 1; SELECT 2"
                                                << QVariantList() << high;
        // abs of the smallest int64 raises SQLite's integer overflow error. Here it happens at row
        // 600, after 600 good rows, so the error surfaces mid-fetch.
        QTest::newRow("errors: while stepping")
            << none
            << "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 900) "
               "SELECT i, CASE WHEN i < 600 THEN i ELSE abs(-9223372036854775808) END FROM c"
            << QVariantList() << high;
        // The same overflow on the first step, before any row exists.
        QTest::newRow("errors: first row")
            << none << "SELECT abs(-9223372036854775808)" << QVariantList() << high;
        QTest::newRow("trailing semicolon and space") << none << "SELECT 1 ;  " << QVariantList()
                                                      << high;
        // 13 placeholders with one value of each kind: int, double, text, blob with a NUL, null
        // Int, bool, 2^53+1, an unsigned value above INT_MAX, date-time, date, time, the largest
        // quint64 and an empty byte array.
        QTest::newRow("bound values")
            << none << "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"
            << QVariantList { 7, 2.25, QString("text ✓"), QByteArray("\x00\x01", 2),
                   QVariant(QVariant::Int), true, qlonglong(9007199254740993LL), 4000000000u,
                   QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6)), QDate(2021, 2, 3),
                   QTime(1, 2, 3, 4), qulonglong(18446744073709551615ULL), QByteArray() }
            << high;
        QTest::newRow("named values") << none << "SELECT :v0, :v1, :v0 + 1"
                                      << QVariantList { 5, QString("n") } << high;
        // Two placeholders but only one value.
        QTest::newRow("value count mismatch") << none << "SELECT ?, ?" << QVariantList { 1 }
                                              << high;
        // A TEMP table, so each run's connection gets its own ids 1 to 3. Inserting id 1 again in
        // "constraint error" then breaks the primary key in both drivers alike.
        const QStringList scratch { "CREATE TEMP TABLE w (id INTEGER PRIMARY KEY, a)",
            "INSERT INTO w (a) VALUES (1), (2), (3)" };
        QTest::newRow("insert") << scratch << "INSERT INTO w (a) VALUES (4), (5)"
                                << QVariantList() << high;
        QTest::newRow("update") << scratch << "UPDATE w SET a = a + 1 WHERE a > 1"
                                << QVariantList() << high;
        QTest::newRow("bound insert") << scratch << "INSERT INTO w (a) VALUES (?)"
                                      << QVariantList { QString("x") } << high;
        QTest::newRow("delete nothing") << scratch << "DELETE FROM w WHERE a > 100"
                                        << QVariantList() << high;
        QTest::newRow("constraint error")
            << scratch << "INSERT INTO w (id, a) VALUES (1, 1)" << QVariantList() << high;
        QTest::newRow("pragma") << none << "PRAGMA table_info(logger)" << QVariantList()
                                << high;
    }

    void compareModels()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(int, policy);
        const auto precision = QSql::NumericalPrecisionPolicy(policy);
        const QStringList ours = run(SqliteDriver::Key, setup, sql, values, precision);
        const QStringList stock = run(Stock, setup, sql, values, precision);
        compareLines(ours, stock);
    }

    // More rows than one block of the column store holds, with columns whose storage changes
    // past the first block; compared cell by cell as the rows are read.
    void compareAcrossBlocks()
    {
        // 1,100,001 rows. Column 1 switches from integer to real after i = 1048599. Column 2 is
        // NULL every 1000th row and text otherwise. Column 3 switches from i*2.0 to i*0.25 after i
        // = 1048590.
        const QString sql = "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c "
                            "WHERE i < 1100000) SELECT i, CASE WHEN i < 1048600 THEN i ELSE "
                            "i * 0.5 END, CASE WHEN i % 1000 = 0 THEN NULL ELSE 'v' || (i % 3) "
                            "END, CASE WHEN i > 1048590 THEN i * 0.25 ELSE i * 2.0 END FROM c";
        QSqlQueryModel ours;
        QSqlQueryModel stock;
        ours.setQuery(sql, connect(SqliteDriver::Key));
        stock.setQuery(sql, connect(Stock));
        QCOMPARE(rowCountFetchAll(&ours), 1100001);
        QCOMPARE(rowCountFetchAll(&stock), 1100001);
        // The stock model gives no typed view, so its cells are read through data(). Our model's
        // view must be typed, so it is read from the store.
        QVERIFY(!ColumnView(&stock, 0).isTyped());
        for (int column = 0; column < 4; ++column) {
            const ColumnView view(&ours, column);
            QVERIFY(view.isTyped());
            for (int row = 0; row < 1100001; ++row) {
                const QVariant a = view.value(row);
                const QVariant b = stock.data(stock.index(row, column));
                // Type and nullness are checked separately, because QVariant's == converts between
                // numeric types and would let an int 1 equal a double 1.0.
                if (a.userType() != b.userType() || a.isNull() != b.isNull() || a != b)
                    QFAIL(qPrintable(QString("%1,%2 ours %3 stock %4").arg(row).arg(column)
                                         .arg(describe(a), describe(b))));
            }
        }
    }

    // The store is read directly only for model classes that show the cells unchanged.
    void columnViewReadsTheStoreOnlyForPlainModels()
    {
        // Doubling changes what data() returns. A view that read the store directly would show 21
        // instead of the model's 42, so the view must fall back to data() here.
        class Doubling : public QSqlQueryModel
        {
        public:
            QVariant data(const QModelIndex& index, int role) const override
            {
                return QSqlQueryModel::data(index, role).toInt() * 2;
            }
        };
        QSqlDatabase db = connect(SqliteDriver::Key);
        QSqlQueryModelFetchAll fetchAllModel;
        fetchAllModel.setQuery("SELECT 21", db);
        QVERIFY(ColumnView(&fetchAllModel, 0).isTyped());
        // Read from the store, the integer comes out as a qlonglong.
        QCOMPARE(ColumnView(&fetchAllModel, 0).value(0), QVariant(qlonglong(21)));
        Doubling doubling;
        doubling.setQuery("SELECT 21", db);
        QVERIFY(!ColumnView(&doubling, 0).isTyped());
        QCOMPARE(ColumnView(&doubling, 0).value(0).toInt(), 42);
    }

    void tablesRecordsAndIndexes()
    {
        QSqlDatabase ours = connect(SqliteDriver::Key);
        QSqlDatabase stock = connect(Stock);
        // scratch is a TEMP table made on both connections, so the table lists must include it the
        // same way.
        for (QSqlDatabase db : { ours, stock })
            QSqlQuery(db).exec("CREATE TEMP TABLE scratch (k INTEGER PRIMARY KEY, v)");
        for (QSql::TableType type : { QSql::Tables, QSql::Views, QSql::SystemTables,
                 QSql::AllTables })
            QCOMPARE(ours.tables(type), stock.tables(type));
        // The same table named in several spellings: plain, quoted, schema-qualified, temporary
        // and nonexistent. describe(QSqlRecord) accepts a QSqlIndex, which is a QSqlRecord.
        for (const QString& table : { QString("t"), QString("logger"), QString("loggerview"),
                 QString("odd name"), QString("\"odd name\""), QString("twokey"),
                 QString("main.logger"), QString("scratch"), QString("missing") }) {
            QCOMPARE(describe(ours.record(table)), describe(stock.record(table)));
            const QSqlIndex a = ours.primaryIndex(table);
            const QSqlIndex b = stock.primaryIndex(table);
            QCOMPARE(describe(a), describe(b));
            QCOMPARE(a.name(), b.name());
            QCOMPARE(a.cursorName(), b.cursorName());
        }
        for (auto type : { QSqlDriver::TableName, QSqlDriver::FieldName }) {
            // Names holding a dot and a quote, one already in quotes, and one with brackets.
            for (const QString& name : { QString("a.b\"c"), QString("\"done\""), QString("x[1]") })
                QCOMPARE(ours.driver()->escapeIdentifier(name, type),
                    stock.driver()->escapeIdentifier(name, type));
        }
        // Walks every DriverFeature value from Transactions to CancelQuery by its int value.
        for (int feature = QSqlDriver::Transactions; feature <= QSqlDriver::CancelQuery;
             ++feature) {
            QCOMPARE(ours.driver()->hasFeature(QSqlDriver::DriverFeature(feature)),
                stock.driver()->hasFeature(QSqlDriver::DriverFeature(feature)));
        }
    }

    void notifications()
    {
        // Without it the spy records the source as an invalid value, equal in both drivers.
        qRegisterMetaType<QSqlDriver::NotificationSource>();
        QSqlDatabase ours = connect(SqliteDriver::Key);
        QSqlDatabase stock = connect(Stock);
        QList<QList<QVariant>> seen;
        for (QSqlDatabase db : { ours, stock }) {
            QSqlQuery(db).exec("CREATE TEMP TABLE watched (a)");
            QVERIFY(db.driver()->subscribeToNotification("watched"));
            QCOMPARE(db.driver()->subscribedToNotifications(), QStringList { "watched" });
            QSignalSpy spy(db.driver(),
                qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(
                    &QSqlDriver::notification));
            // Two rows inserted give two notifications. QTRY_COMPARE processes events while it
            // waits, so notifications delivered through the event loop are counted too.
            QSqlQuery(db).exec("INSERT INTO watched VALUES (1), (2)");
            QTRY_COMPARE(spy.count(), 2);
            // Only the last notification's arguments are kept for the comparison between drivers.
            seen << spy.takeLast();
            spy.clear();
            QVERIFY(db.driver()->unsubscribeFromNotification("watched"));
            QSqlQuery(db).exec("INSERT INTO watched VALUES (3)");
            // After unsubscribing, a 20 ms wait with events processed must bring no further
            // signal.
            QTest::qWait(20);
            QCOMPARE(spy.count(), 0);
        }
        for (const QList<QVariant>& arguments : seen) {
            QCOMPARE(arguments.size(), 3);
            QCOMPARE(arguments.at(0), QVariant(QString("watched")));
            QCOMPARE(arguments.at(1).userType(), qMetaTypeId<QSqlDriver::NotificationSource>());
            QCOMPARE(arguments.at(1).value<QSqlDriver::NotificationSource>(),
                QSqlDriver::UnknownSource);
            QCOMPARE(arguments.at(2).toLongLong(), 2LL); // the row id of the last row inserted
        }
        // Both drivers produced the same three arguments.
        QCOMPARE(seen.at(0), seen.at(1));
    }

    void transactions()
    {
        QSqlDatabase ours = connect(SqliteDriver::Key);
        // The stock connection here uses its own database file rather than the shared one.
        QSqlDatabase stock = connect(Stock, QString(), m_dir.filePath("stock-copy.sqlite"));
        for (QSqlDatabase db : { ours, stock }) {
            // A TEMP table, so the rollback and commit touch no shared table.
            QSqlQuery(db).exec("CREATE TEMP TABLE tx (a)");
            QVERIFY(db.transaction());
            QSqlQuery(db).exec("INSERT INTO tx VALUES (1)");
            QVERIFY(db.rollback());
            QVERIFY(db.transaction());
            QSqlQuery(db).exec("INSERT INTO tx VALUES (2)");
            QVERIFY(db.commit());
            QSqlQuery count(db);
            // group_concat gives "2" only if the rolled-back 1 is gone and the committed 2 is
            // kept.
            QVERIFY(count.exec("SELECT group_concat(a) FROM tx") && count.next());
            QCOMPARE(count.value(0).toString(), QString("2"));
        }
        // A commit with no transaction open must give the same result and the same error from both
        // drivers.
        QCOMPARE(ours.commit(), stock.commit());
        QCOMPARE(describe(ours.lastError()), describe(stock.lastError()));
        QCOMPARE(ours.lastError().text(), stock.lastError().text());
    }

    void handleAndConnectOptions()
    {
        QSqlDatabase ours = connect(SqliteDriver::Key);
        const QVariant handle = ours.driver()->handle();
        QCOMPARE(QByteArray(handle.typeName()), QByteArray("sqlite3*"));
        sqlite3* connection = handle.value<sqlite3*>();
        QVERIFY(connection);
        // The handle must point at the connection that opened the shared file.
        QCOMPARE(QString::fromUtf8(sqlite3_db_filename(connection, "main")), m_path);
        QSqlQuery statement(ours);
        QVERIFY(statement.exec("SELECT 1"));
        QCOMPARE(QByteArray(statement.result()->handle().typeName()), QByteArray("sqlite3_stmt*"));

        // Read-only, a URI that must not create the file, and a missing folder.
        struct Open {
            QString options;
            QString path;
            QString write;
        };
        const QString missing = m_dir.filePath("not-there.sqlite");
        // Two read-only opens, the second with spaced options and a busy timeout. Then a URI in rw
        // mode on a file that does not exist, which must fail to open rather than create it. Then
        // a read-only URI, and a path in a nonexistent folder. Where a write statement is given,
        // it must fail in both drivers with the same error.
        const Open opens[] = {
            { "QSQLITE_OPEN_READONLY", m_path, "INSERT INTO mixed VALUES (1)" },
            { " QSQLITE_OPEN_READONLY ; QSQLITE_BUSY_TIMEOUT=10", m_path, "CREATE TABLE z (a)" },
            { "QSQLITE_OPEN_URI", "file:" + missing + "?mode=rw", QString() },
            { "QSQLITE_OPEN_URI", "file:" + m_path + "?mode=ro", "DELETE FROM mixed" },
            { QString(), m_dir.filePath("no/such/folder.sqlite"), QString() },
        };
        for (const Open& open : opens) {
            QSqlDatabase a = connect(SqliteDriver::Key, open.options, open.path);
            QSqlDatabase b = connect(Stock, open.options, open.path);
            QCOMPARE(a.isOpen(), b.isOpen());
            QCOMPARE(a.isOpenError(), b.isOpenError());
            QCOMPARE(describe(a.lastError()), describe(b.lastError()));
            if (!open.write.isEmpty()) {
                QSqlQuery qa(a);
                QSqlQuery qb(b);
                QVERIFY(!qa.exec(open.write));
                QVERIFY(!qb.exec(open.write));
                QCOMPARE(describe(qa.lastError()), describe(qb.lastError()));
            }
        }
        // Confirms that the rw-mode URI open did not create the file.
        QVERIFY(!QFile::exists(missing));

        // REGEXP where asked for, and SQLite's own error where not.
        for (const QString& options : { QString("QSQLITE_ENABLE_REGEXP"),
                 QString("QSQLITE_ENABLE_REGEXP=2"), QString() }) {
            QSqlDatabase a = connect(SqliteDriver::Key, options);
            QSqlDatabase b = connect(Stock, options);
            for (const QString& sql : { QString("SELECT 'abc' REGEXP 'b.', 'abc' REGEXP '^b', "
                                                "'x' REGEXP 'x', NULL REGEXP 'a', 'é' REGEXP '^.$'"),
                     QString("SELECT 'a' REGEXP '('") }) {
                QSqlQueryModel ma;
                QSqlQueryModel mb;
                ma.setQuery(sql, a);
                mb.setQuery(sql, b);
                compareLines(describe(ma), describe(mb));
            }
        }

        // The busy timeout: a write waits about as long as asked while another connection
        // holds the lock, then reports it.
        QSqlDatabase holder = connect(Stock);
        // The stock connection takes an exclusive lock. The write below must then wait out the 300
        // ms timeout; the 250 ms floor leaves slack for timer granularity.
        QSqlQuery lock(holder);
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        QSqlDatabase waiting = connect(SqliteDriver::Key, "QSQLITE_BUSY_TIMEOUT=300");
        QSqlQuery write(waiting);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!write.exec("INSERT INTO mixed VALUES (2)"));
        QVERIFY2(timer.elapsed() >= 250, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(write.lastError().nativeErrorCode(), QString::number(SQLITE_BUSY));
        // Releases the lock so later tests can write to the shared file.
        QVERIFY(lock.exec("ROLLBACK"));
    }

    // A result that is cleared or finished lets go of its statement, so that schema changes
    // and VACUUM work on the same connection.
    void clearedResultsHoldNoStatement()
    {
        // A separate file, so VACUUM and DROP leave the shared database alone.
        QSqlDatabase db = connect(SqliteDriver::Key, QString(), m_dir.filePath("drop.sqlite"));
        QSqlQuery(db).exec("CREATE TABLE big (a)");
        QSqlQuery(db).exec("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c "
                           "WHERE i < 2000) INSERT INTO big SELECT i FROM c");
        QSqlQueryModelFetchAll model;
        model.setQuery("SELECT * FROM big", db);
        // 2001 rows, so the model has not fetched everything and still holds a statement.
        QVERIFY(model.canFetchMore());
        QSqlQuery held(db);
        QVERIFY(held.exec("SELECT * FROM big"));
        QVERIFY(held.next());
        QSqlQuery vacuum(db);
        // VACUUM fails while the model and the held query have statements in progress. After
        // finish() and clear() it must succeed.
        QVERIFY(!vacuum.exec("VACUUM"));
        held.finish();
        model.clear();
        QVERIFY2(vacuum.exec("VACUUM"), qPrintable(vacuum.lastError().text()));
        QSqlQuery drop(db);
        QVERIFY2(drop.exec("DROP TABLE big"), qPrintable(drop.lastError().text()));
        // A model that read its result to the end holds nothing either.
        QSqlQuery(db).exec("CREATE TABLE small (a)");
        QSqlQuery(db).exec("INSERT INTO small VALUES (1), (2)");
        QSqlQueryModelFetchAll whole;
        whole.setQuery("SELECT * FROM small", db);
        // Once the model has fetched to the end, DROP succeeds even though the model was never
        // cleared.
        QCOMPARE(rowCountFetchAll(&whole), 2);
        QVERIFY2(drop.exec("DROP TABLE small"), qPrintable(drop.lastError().text()));
    }

    // Closing the connection under a model that still fetches: the rows read stay, and the
    // fetch that cannot go on reports it instead of passing for the end.
    void closedConnectionStopsWithAnError()
    {
        QSqlDatabase db = connect(SqliteDriver::Key);
        QSqlQueryModelFetchAll model;
        model.setQuery("SELECT * FROM logger", db);
        const int before = model.rowCount();
        // The logger holds 3000 rows, so a first fetch of fewer shows the model stopped partway.
        QVERIFY(before > 0 && before < 3000);
        db.close();
        QSqlError error;
        QVERIFY(!fetchAll(&model, &error));
        QCOMPARE(error.type(), QSqlError::ConnectionError);
        QCOMPARE(model.rowCount(), before);
        // Rows already fetched stay readable: row 0 has ts = 0 * 0.5 = 0.0.
        QCOMPARE(model.data(model.index(0, 1)).toDouble(), 0.0);
    }
};

LV_TEST_MAIN(TestSqliteDriver)
#include "test_core_sqlitedriver.moc"
