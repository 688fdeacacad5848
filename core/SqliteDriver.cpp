/*
 * Implements a Qt SQL driver over the SQLite C API, registered under Key so that QSqlDatabase can
 * open connections with it. SqliteConnectionDriver owns one sqlite3 connection. open turns Qt's
 * QSQLITE_ connect options into open flags, a busy timeout and an optional REGEXP function.
 * createResult hands out SqliteResult objects; close finalizes the statements of the results
 * listed in m_results before closing the connection. Schema lookups and transactions run as
 * ordinary queries on fresh results, and table-change notifications come from SQLite's update
 * hook, relayed through the event loop.
 */
#include "core/SqliteDriver.h"

#include "core/SqliteResult.h"

#include <QCache>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QVector>

#include <sqlite3.h>

// Declares sqlite3* as an opaque metatype so that handle() can carry the connection in a QVariant.
Q_DECLARE_OPAQUE_POINTER(sqlite3*)
Q_DECLARE_METATYPE(sqlite3*)

const char* const SqliteDriver::Key = "QSQLITELV";

namespace {
// Matches the lower-cased declared type by exact name, so "integer" is Int but "bigint" or
// "varchar(20)" fall to String. Any name starting with "numeric" is Double.
QVariant::Type declaredType(const QString& declared)
{
    if (declared == QLatin1String("integer") || declared == QLatin1String("int"))
        return QVariant::Int;
    if (declared == QLatin1String("double") || declared == QLatin1String("float")
        || declared == QLatin1String("real") || declared.startsWith(QLatin1String("numeric")))
        return QVariant::Double;
    if (declared == QLatin1String("blob"))
        return QVariant::ByteArray;
    if (declared == QLatin1String("boolean") || declared == QLatin1String("bool"))
        return QVariant::Bool;
    return QVariant::String;
}

// Wraps the name in double quotes and doubles any quote inside, so a"b becomes "a""b". For table
// names, each dot also splits the name into quoted parts: main.t becomes "main"."t". Empty names,
// bracketed names and names starting or ending with a quote come back unchanged.
QString quoteIdentifier(const QString& identifier, QSqlDriver::IdentifierType type)
{
    QString quoted = identifier;
    // Brackets mean the name is quoted already.
    if (identifier.contains(QLatin1Char('[')) && identifier.contains(QLatin1Char(']')))
        return quoted;
    if (!identifier.isEmpty() && !identifier.startsWith(QLatin1Char('"'))
        && !identifier.endsWith(QLatin1Char('"'))) {
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        quoted.prepend(QLatin1Char('"')).append(QLatin1Char('"'));
        if (type == QSqlDriver::TableName)
            quoted.replace(QLatin1Char('.'), QLatin1String("\".\""));
    }
    return quoted;
}

// The columns of a table as PRAGMA table_info lists them.
QSqlIndex tableInfo(QSqlQuery& query, const QString& tableName, bool primaryKeyOnly)
{
    QString schema;
    QString table = tableName;
    const int separator = tableName.indexOf(QLatin1Char('.'));
    if (separator > -1) {
        schema = tableName.left(separator).append(QLatin1Char('.'));
        table = tableName.mid(separator + 1);
    }
    query.exec(QLatin1String("PRAGMA ") + schema + QLatin1String("table_info (")
        + quoteIdentifier(table, QSqlDriver::TableName) + QLatin1Char(')'));
    QSqlIndex index;
    while (query.next()) {
        const bool primaryKey = query.value(5).toInt();
        if (primaryKeyOnly && !primaryKey)
            continue;
        const QString typeName = query.value(2).toString().toLower();
        QString defaultValue = query.value(4).toString();
        // Defaults come back as SQL literal text; only the outer single quotes are removed, so
        // 'abc' gives abc.
        if (!defaultValue.isEmpty() && defaultValue.at(0) == QLatin1Char('\'')) {
            const int end = defaultValue.lastIndexOf(QLatin1Char('\''));
            if (end > 0)
                defaultValue = defaultValue.mid(1, end - 1);
        }
        QSqlField field(query.value(1).toString(), declaredType(typeName), tableName);
        // Only INTEGER PRIMARY KEY is the row id, which SQLite fills in itself.
        if (primaryKey && typeName == QLatin1String("integer"))
            field.setAutoValue(true);
        field.setRequired(query.value(3).toInt() != 0);
        field.setDefaultValue(defaultValue);
        index.append(field);
    }
    return index;
}

// REGEXP for connections opened with QSQLITE_ENABLE_REGEXP: whether the text contains a match
// of the pattern, with compiled patterns kept in a cache.
using RegexpCache = QCache<QString, QRegularExpression>;

// SQLite evaluates X REGEXP Y as regexp(Y, X), so values[0] is the pattern. The function is
// registered for two arguments, and any other count yields 0. A new expression enters the cache
// only after use, because QCache takes ownership on insert and may delete the object at once when
// it does not fit.
void regexpFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    if (count != 2) {
        sqlite3_result_int(context, 0);
        return;
    }
    const QString pattern
        = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])));
    const QString subject
        = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[1])));
    auto* cache = static_cast<RegexpCache*>(sqlite3_user_data(context));
    QRegularExpression* expression = cache->object(pattern);
    const bool cached = expression != nullptr;
    if (!cached) {
        expression = new QRegularExpression(pattern,
            QRegularExpression::DontCaptureOption | QRegularExpression::OptimizeOnFirstUsageOption);
    }
    const bool found = subject.contains(*expression);
    if (!cached)
        cache->insert(pattern, expression);
    sqlite3_result_int(context, int(found));
}

// The destructor handed to sqlite3_create_function_v2. SQLite calls it when the function is
// replaced or the connection closes, and it frees the cache along with the expressions it owns.
void deleteRegexpCache(void* cache)
{
    delete static_cast<RegexpCache*>(cache);
}

class Creator : public QSqlDriverCreatorBase
{
public:
    QSqlDriver* createObject() const override { return new SqliteConnectionDriver; }
};
}

// Registers the creator only when Key is not yet available, so repeated calls do nothing; the
// result is true either way.
bool SqliteDriver::registerDriver()
{
    if (!QSqlDatabase::isDriverAvailable(Key))
        QSqlDatabase::registerSqlDriver(Key, new Creator);
    return true;
}

SqliteConnectionDriver::SqliteConnectionDriver(QObject* parent)
    : QSqlDriver(parent)
{
}

// close() finalizes every listed result's statement first; after that, each result's back pointer
// is cleared.
SqliteConnectionDriver::~SqliteConnectionDriver()
{
    close();
    // Results may outlive the driver inside queries that are still referenced.
    for (SqliteResult* result : qAsConst(m_results))
        result->m_driver = nullptr;
}

// Any feature not listed here, QuerySize among them, reports false.
bool SqliteConnectionDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case NamedPlaceholders:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case LowPrecisionNumbers:
    case EventNotifications:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

// Options are split on ';' and trimmed, and unknown ones are ignored. For example,
// QSQLITE_BUSY_TIMEOUT=2000 sets a 2 s busy timeout and QSQLITE_ENABLE_REGEXP=50 keeps 50 compiled
// patterns. A value that does not parse keeps the default of 5000 ms or 25 patterns.
bool SqliteConnectionDriver::open(const QString& db, const QString&, const QString&,
    const QString&, int, const QString& connectOptions)
{
    if (isOpen())
        close();

    int timeout = 5000;
    bool readOnly = false;
    bool uri = false;
    bool sharedCache = false;
    bool regexp = false;
    int regexpCacheSize = 25;
    const QStringList options = connectOptions.split(QLatin1Char(';'));
    for (const QString& entry : options) {
        const QString option = entry.trimmed();
        if (option.startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT"))) {
            const QString value = option.mid(20).trimmed();
            if (value.startsWith(QLatin1Char('='))) {
                bool ok = false;
                const int number = value.mid(1).trimmed().toInt(&ok);
                if (ok)
                    timeout = number;
            }
        } else if (option == QLatin1String("QSQLITE_OPEN_READONLY")) {
            readOnly = true;
        } else if (option == QLatin1String("QSQLITE_OPEN_URI")) {
            uri = true;
        } else if (option == QLatin1String("QSQLITE_ENABLE_SHARED_CACHE")) {
            sharedCache = true;
        } else if (option.startsWith(QLatin1String("QSQLITE_ENABLE_REGEXP"))) {
            regexp = true;
            const QString value = option.mid(21).trimmed();
            if (value.startsWith(QLatin1Char('='))) {
                bool ok = false;
                const int size = value.mid(1).trimmed().toInt(&ok);
                if (ok)
                    regexpCacheSize = size;
            }
        }
    }

    // A read-only open leaves out SQLITE_OPEN_CREATE, so a missing file fails instead of being
    // created.
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    flags |= sharedCache ? SQLITE_OPEN_SHAREDCACHE : SQLITE_OPEN_PRIVATECACHE;
    if (uri)
        flags |= SQLITE_OPEN_URI;
    // Each connection is used from one thread at a time, as Qt requires.
    flags |= SQLITE_OPEN_NOMUTEX;

    const int code = sqlite3_open_v2(db.toUtf8().constData(), &m_connection, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(m_connection, timeout);
        if (regexp) {
            // From here SQLite owns the cache, and deleteRegexpCache frees it.
            auto* cache = new RegexpCache(regexpCacheSize);
            sqlite3_create_function_v2(m_connection, "regexp", 2, SQLITE_UTF8, cache,
                &regexpFunction, nullptr, nullptr, &deleteRegexpCache);
        }
        setOpen(true);
        setOpenError(false);
        return true;
    }
    setLastError(QSqlError(
        QCoreApplication::translate("QSQLiteDriver", "Error opening database"),
        QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(m_connection))),
        QSqlError::ConnectionError, QString::number(code)));
    // sqlite3_open_v2 can hand back a connection even when it fails; its message is read above,
    // and then it is closed.
    if (m_connection) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
    }
    setOpenError(true);
    return false;
}

// The order matters: statements are finalized first, because sqlite3_close refuses to close while
// statements are still alive. Even when closing fails, the handle is dropped and the driver marked
// closed, with the error kept in lastError.
void SqliteConnectionDriver::close()
{
    if (!isOpen())
        return;
    for (SqliteResult* result : qAsConst(m_results))
        result->finalizeStatement();
    if (!m_notifications.isEmpty()) {
        m_notifications.clear();
        sqlite3_update_hook(m_connection, nullptr, nullptr);
    }
    const int code = sqlite3_close(m_connection);
    if (code != SQLITE_OK) {
        setLastError(QSqlError(
            QCoreApplication::translate("QSQLiteDriver", "Error closing database"),
            QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(m_connection))),
            QSqlError::ConnectionError, QString::number(code)));
    }
    m_connection = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* SqliteConnectionDriver::createResult() const
{
    return new SqliteResult(this);
}

// Runs the statement on a new result. On failure, lastError gets the translated message with
// SQLite's text as the database text.
bool SqliteConnectionDriver::runTransactionStatement(const char* statement, const char* failure)
{
    if (!isOpen() || isOpenError())
        return false;
    QSqlQuery query(createResult());
    if (!query.exec(QLatin1String(statement))) {
        setLastError(QSqlError(QCoreApplication::translate("QSQLiteDriver", failure),
            query.lastError().databaseText(), QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool SqliteConnectionDriver::beginTransaction()
{
    return runTransactionStatement("BEGIN", "Unable to begin transaction");
}

bool SqliteConnectionDriver::commitTransaction()
{
    return runTransactionStatement("COMMIT", "Unable to commit transaction");
}

bool SqliteConnectionDriver::rollbackTransaction()
{
    return runTransactionStatement("ROLLBACK", "Unable to rollback transaction");
}

// Main and temporary schema objects come from one UNION ALL query. When neither Tables nor Views
// is asked for, no query runs, and SystemTables adds sqlite_master by name.
QStringList SqliteConnectionDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!isOpen())
        return names;
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE %1 "
                                 "UNION ALL SELECT name FROM sqlite_temp_master WHERE %1");
    if ((type & QSql::Tables) && (type & QSql::Views))
        sql = sql.arg(QStringLiteral("type='table' OR type='view'"));
    else if (type & QSql::Tables)
        sql = sql.arg(QStringLiteral("type='table'"));
    else if (type & QSql::Views)
        sql = sql.arg(QStringLiteral("type='view'"));
    else
        sql.clear();
    if (!sql.isEmpty() && query.exec(sql)) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    // The only system table there is.
    if (type & QSql::SystemTables)
        names.append(QStringLiteral("sqlite_master"));
    return names;
}

// A name in the driver's own quotes is unquoted first, because tableInfo quotes the table part
// itself.
QSqlRecord SqliteConnectionDriver::record(const QString& tableName) const
{
    if (!isOpen())
        return QSqlRecord();
    QString table = tableName;
    if (isIdentifierEscaped(table, QSqlDriver::TableName))
        table = stripDelimiters(table, QSqlDriver::TableName);
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    return tableInfo(query, table, false);
}

// Like record(), but keeps only the columns whose pk flag is set.
QSqlIndex SqliteConnectionDriver::primaryIndex(const QString& tableName) const
{
    if (!isOpen())
        return QSqlIndex();
    QString table = tableName;
    if (isIdentifierEscaped(table, QSqlDriver::TableName))
        table = stripDelimiters(table, QSqlDriver::TableName);
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    return tableInfo(query, table, true);
}

QVariant SqliteConnectionDriver::handle() const
{
    return QVariant::fromValue(m_connection);
}

QString SqliteConnectionDriver::escapeIdentifier(const QString& identifier,
    IdentifierType type) const
{
    return quoteIdentifier(identifier, type);
}

// One update hook serves every name: it is installed with the first subscription and removed when
// the last one goes.
bool SqliteConnectionDriver::subscribeToNotification(const QString& name)
{
    if (!isOpen()) {
        qWarning("Database not open.");
        return false;
    }
    if (m_notifications.contains(name)) {
        qWarning("Already subscribing to '%s'.", qPrintable(name));
        return false;
    }
    // Notifications are changes of the table of that name on this connection.
    if (m_notifications.isEmpty())
        sqlite3_update_hook(m_connection, &SqliteConnectionDriver::updateHook, this);
    m_notifications << name;
    return true;
}

bool SqliteConnectionDriver::unsubscribeFromNotification(const QString& name)
{
    if (!isOpen()) {
        qWarning("Database not open.");
        return false;
    }
    if (!m_notifications.contains(name)) {
        qWarning("Not subscribed to '%s'.", qPrintable(name));
        return false;
    }
    m_notifications.removeAll(name);
    if (m_notifications.isEmpty())
        sqlite3_update_hook(m_connection, nullptr, nullptr);
    return true;
}

QStringList SqliteConnectionDriver::subscribedToNotifications() const
{
    return m_notifications;
}

// SQLite passes the database name too, and it is ignored here, so a subscription to t hears
// changes to a table t in any attached schema.
void SqliteConnectionDriver::updateHook(void* driver, int, const char*, const char* table,
    long long rowId)
{
    // Called inside the statement: the signal goes out once it has finished.
    QMetaObject::invokeMethod(static_cast<SqliteConnectionDriver*>(driver), "handleNotification",
        Qt::QueuedConnection, Q_ARG(QString, QString::fromUtf8(table)),
        Q_ARG(qint64, qint64(rowId)));
}

// The name is checked again because subscriptions may have changed between the hook and the queued
// call.
void SqliteConnectionDriver::handleNotification(const QString& table, qint64 rowId)
{
    if (m_notifications.contains(table))
        emit notification(table, QSqlDriver::UnknownSource, QVariant(rowId));
}
