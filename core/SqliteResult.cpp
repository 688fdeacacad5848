/*
 * Runs one SQLite statement for Qt's SQL layer: prepare compiles it, exec binds the query's values
 * and takes the first step, and later fetches step further only until the asked row is stored.
 * Rows are copied column by column into m_store, and data and isNull read them back relative to
 * m_store.firstRow(). A forward-only result drops its held rows once 256 are kept, so earlier rows
 * become unreachable. Stepping ends with an error when the row count reaches the int limit, when
 * the memory bound is exceeded, or when a row cannot be allocated; the rows read before that stay
 * readable. Each result adds itself to its driver's list on construction and removes itself on
 * destruction, and finalizeStatement drops the statement while keeping the stored rows.
 */
#include "core/SqliteResult.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <sqlite3.h>

#include <limits>
#include <new>
#include <typeinfo>

// Lets handle() wrap the raw statement pointer in a QVariant; the pointer is declared opaque, so
// Qt never needs the statement's definition.
Q_DECLARE_OPAQUE_POINTER(sqlite3_stmt*)
Q_DECLARE_METATYPE(sqlite3_stmt*)

namespace {
// A forward-only result keeps at most this many rows before it lets the earlier ones go.
const int ForwardOnlyRows = 256;

// The driver text is the connection's latest SQLite message, and the native code is the SQLite
// result code written in decimal, so code 19 becomes "19".
QSqlError makeError(sqlite3* connection, const QString& text, QSqlError::ErrorType type,
    int code)
{
    return QSqlError(text,
        QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(connection))), type,
        QString::number(code));
}

// Names match case-insensitively and exactly, except numeric, which matches as a prefix:
// "NUMERIC(10,2)" gives Double. Anything else, such as "VARCHAR(20)" or "BIGINT", falls through to
// String.
QVariant::Type columnType(const QString& declared)
{
    const QString name = declared.toLower();
    if (name == QLatin1String("integer") || name == QLatin1String("int"))
        return QVariant::Int;
    if (name == QLatin1String("double") || name == QLatin1String("float")
        || name == QLatin1String("real") || name.startsWith(QLatin1String("numeric")))
        return QVariant::Double;
    if (name == QLatin1String("blob"))
        return QVariant::ByteArray;
    if (name == QLatin1String("boolean") || name == QLatin1String("bool"))
        return QVariant::Bool;
    return QVariant::String;
}

QString wide(const void* text)
{
    return QString(reinterpret_cast<const QChar*>(text));
}
}

// The driver keeps this list of live results; the destructor takes the entry out again.
SqliteResult::SqliteResult(const SqliteConnectionDriver* driver)
    : QSqlResult(driver)
    , m_driver(driver)
{
    driver->m_results.append(this);
}

SqliteResult::~SqliteResult()
{
    if (m_driver)
        m_driver->m_results.removeOne(this);
    cleanup();
}

// A model qualifies only when its cells equal the stored cells. It must be exactly one of the two
// classes, since typeid rejects subclasses. The result must be an active select with a matching
// column count, no dropped rows (firstRow 0), not forward-only, and no low-precision policy,
// because those policies change the values.
SqliteResult* SqliteResult::of(const QSqlQueryModel* model)
{
    // A model class that reinterprets its cells must be asked for them.
    if (!model
        || (typeid(*model) != typeid(QSqlQueryModel)
            && typeid(*model) != typeid(QSqlQueryModelFetchAll)))
        return nullptr;
    const QSqlQuery query = model->query();
    // The cast yields null for results from any other driver.
    auto* result = dynamic_cast<SqliteResult*>(const_cast<QSqlResult*>(query.result()));
    if (!result || !result->isActive() || !result->isSelect()
        || result->m_store.columnCount() != model->columnCount()
        || result->m_store.firstRow() != 0 || result->isForwardOnly()
        || result->numericalPrecisionPolicy() == QSql::LowPrecisionInt32
        || result->numericalPrecisionPolicy() == QSql::LowPrecisionInt64)
        return nullptr;
    return result;
}

sqlite3* SqliteResult::connection() const
{
    return m_driver ? m_driver->connection() : nullptr;
}

QVariant SqliteResult::handle() const
{
    return QVariant::fromValue(m_statement);
}

// Nulling the pointer makes a second call harmless; afterwards stepRow reports "No query" instead
// of stepping.
void SqliteResult::finalizeStatement()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

// Leaves the result inactive, before the first row, with no record or rows, and with m_atEnd set,
// so that no fetch loop steps again.
void SqliteResult::cleanup()
{
    finalizeStatement();
    m_record = QSqlRecord();
    m_store.reset(0, 0);
    m_atEnd = true;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
}

void SqliteResult::setError(const QString& text, int type, int code)
{
    setLastError(makeError(connection(), text, QSqlError::ErrorType(type), code));
}

bool SqliteResult::reset(const QString& query)
{
    if (!prepare(query))
        return false;
    return exec();
}

// The byte count includes the terminating null: "SELECT 1" has 8 characters and gives (8 + 1) * 2
// = 18 bytes.
bool SqliteResult::prepare(const QString& query)
{
    if (!driver() || !driver()->isOpen() || driver()->isOpenError())
        return false;
    cleanup();
    setSelect(false);
    const void* tail = nullptr;
    const int bytes = int((query.size() + 1) * int(sizeof(QChar)));
    const int code = sqlite3_prepare16_v2(connection(), query.constData(), bytes, &m_statement,
        &tail);
    if (code != SQLITE_OK) {
        setError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
            QSqlError::StatementError, code);
        finalizeStatement();
        return false;
    }
    // Text after the first statement that is not whitespace counts as a second statement. "SELECT
    // 1; " passes, while "SELECT 1; SELECT 2" fails with SQLITE_MISUSE.
    if (tail && !wide(tail).trimmed().isEmpty()) {
        setError(QCoreApplication::translate("QSQLiteResult",
                     "Unable to execute multiple statements at a time"),
            QSqlError::StatementError, SQLITE_MISUSE);
        finalizeStatement();
        return false;
    }
    return true;
}

// When the counts match, SQLite parameter i + 1 takes bound value i. Otherwise each parameter
// takes the first bound value whose name equals SQLite's parameter name. A nameless parameter, or
// a statement with no parameters but one bound value, ends as "Parameter count mismatch".
bool SqliteResult::bindValues()
{
    const QVector<QVariant> values = boundValues();
    const int count = sqlite3_bind_parameter_count(m_statement);
    // A named placeholder used twice is one parameter to SQLite but may be two bound values.
    QVector<int> source(count);
    bool valid = count == values.size();
    for (int i = 0; i < count; ++i)
        source[i] = i;
    if (!valid && count > 0) {
        valid = true;
        for (int i = 0; i < count && valid; ++i) {
            const char* name = sqlite3_bind_parameter_name(m_statement, i + 1);
            int found = -1;
            for (int k = 0; name && k < values.size() && found < 0; ++k) {
                if (boundValueName(k) == QString::fromUtf8(name))
                    found = k;
            }
            valid = found >= 0;
            source[i] = found;
        }
    }
    if (!valid) {
        setLastError(QSqlError(
            QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(),
            QSqlError::StatementError));
        return false;
    }
    // Bool is bound as the int 0 or 1, and UInt and LongLong as 64-bit integers. Other types,
    // ULongLong among them, fall to text. SQLITE_TRANSIENT makes SQLite copy the bytes, which is
    // needed because the local byte array and string die at the end of their scope.
    for (int i = 0; i < count; ++i) {
        const QVariant& value = values.at(source[i]);
        int code = SQLITE_OK;
        if (value.isNull()) {
            code = sqlite3_bind_null(m_statement, i + 1);
        } else {
            switch (value.userType()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                code = sqlite3_bind_blob(m_statement, i + 1, bytes.constData(), bytes.size(),
                    SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                code = sqlite3_bind_int(m_statement, i + 1, value.toInt());
                break;
            case QMetaType::Double:
                code = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                code = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            default: {
                QString text;
                // Dates become ISO text with milliseconds and times become hh:mm:ss.zzz; every
                // other type is bound as its toString() text.
                if (value.userType() == QMetaType::QDateTime)
                    text = value.toDateTime().toString(Qt::ISODateWithMs);
                else if (value.userType() == QMetaType::QTime)
                    text = value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
                else
                    text = value.toString();
                code = sqlite3_bind_text16(m_statement, i + 1, text.utf16(),
                    int(text.size() * int(sizeof(QChar))), SQLITE_TRANSIENT);
            }
            }
        }
        if (code != SQLITE_OK) {
            setError(QCoreApplication::translate("QSQLiteResult", "Unable to bind parameters"),
                QSqlError::StatementError, code);
            finalizeStatement();
            return false;
        }
    }
    return true;
}

// Each run starts over with no error, no record, no rows and a restarted memory bound. A statement
// whose first step yields columns is a select: a SELECT that returns no rows still gets its
// columns on SQLITE_DONE, while an INSERT has zero columns and stays a non-select.
bool SqliteResult::exec()
{
    setLastError(QSqlError());
    m_record = QSqlRecord();
    m_store.reset(0, 0);
    m_memoryBound.start();
    m_atEnd = false;
    const int code = sqlite3_reset(m_statement);
    if (code != SQLITE_OK) {
        setError(QCoreApplication::translate("QSQLiteResult", "Unable to reset statement"),
            QSqlError::StatementError, code);
        finalizeStatement();
        return false;
    }
    if (!bindValues())
        return false;
    // The first step runs the statement, so that changes and errors show at once.
    stepRow();
    // A failing first step, such as a constraint violation, makes exec fail and leaves the result
    // inactive.
    if (lastError().isValid()) {
        setSelect(false);
        setActive(false);
        return false;
    }
    setSelect(!m_record.isEmpty());
    setActive(true);
    return true;
}

// A declared type wins. Without one, the current row's storage class decides: "SELECT 1+1" gives
// Int, and with no row the type stays Invalid. sqlType keeps the storage class, or -1 when there
// is no row.
void SqliteResult::readColumns(bool empty)
{
    const int count = sqlite3_column_count(m_statement);
    m_record = QSqlRecord();
    for (int i = 0; i < count; ++i) {
        const QString name = wide(sqlite3_column_name16(m_statement, i)).remove(QLatin1Char('"'));
        const QString table
            = wide(sqlite3_column_table_name16(m_statement, i)).remove(QLatin1Char('"'));
        const QString declared = wide(sqlite3_column_decltype16(m_statement, i));
        // The storage class is undefined without a row.
        const int storage = empty ? -1 : sqlite3_column_type(m_statement, i);
        QVariant::Type type = QVariant::Invalid;
        if (!declared.isEmpty()) {
            type = columnType(declared);
        } else {
            switch (storage) {
            case SQLITE_INTEGER:
                type = QVariant::Int;
                break;
            case SQLITE_FLOAT:
                type = QVariant::Double;
                break;
            case SQLITE_BLOB:
                type = QVariant::ByteArray;
                break;
            case SQLITE_TEXT:
                type = QVariant::String;
                break;
            default:
                break;
            }
        }
        QSqlField field(name, type, table);
        field.setSqlType(storage);
        m_record.append(field);
    }
    // The store is sized to the columns, starting at row 0.
    m_store.reset(count, 0);
}

bool SqliteResult::stepRow()
{
    if (!m_statement) {
        setLastError(QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
            QCoreApplication::translate("QSQLiteResult", "No query"),
            QSqlError::ConnectionError));
        m_atEnd = true;
        return false;
    }
    int code = sqlite3_step(m_statement);
    switch (code) {
    case SQLITE_ROW:
        if (m_record.isEmpty())
            readColumns(false);
        // Once rows 0 to 255 are held, the next row restarts the store at 256 before it is
        // appended, so a later fetch of row 10 fails on the firstRow check.
        if (isForwardOnly() && m_store.endRow() - m_store.firstRow() >= ForwardOnlyRows)
            m_store.reset(m_store.columnCount(), m_store.endRow());
        // Rows are counted in ints, and a result that never ends (a recursive query without a
        // limit) must stop as an error of its own, with the rows read so far, before memory does.
        if (m_store.endRow() == std::numeric_limits<int>::max())
            return stopOnFetchError(
                QStringLiteral("the result has more rows than can be held"), SQLITE_TOOBIG);
        // Stops where Qt's drivers stop too (see QSqlQueryModelFetchAll), with the same words.
        if ((m_store.endRow() - m_store.firstRow()) % ResultMemoryBound::SampleRows == 0
            && m_store.endRow() > m_store.firstRow()) {
            // The bound is checked only every ResultMemoryBound::SampleRows rows past firstRow,
            // and never while no rows are held.
            const qint64 held = qint64(m_store.bytesHeld());
            if (m_memoryBound.exceeded(m_store.endRow(), held, held / 4)) {
                return stopOnFetchError(ResultMemoryBound::outOfMemoryText(m_store.endRow(),
                                            m_store.columnCount()),
                    SQLITE_NOMEM);
            }
        }
        try {
            m_store.appendRow(m_statement);
        } catch (const std::bad_alloc&) {
            // The row that did not fit is not counted; the rows before it stay readable.
            return stopOnFetchError(QStringLiteral("out of memory"), SQLITE_NOMEM);
        }
        return true;
    // The columns are read here for a result that has no rows. Resetting readies the statement for
    // another exec.
    case SQLITE_DONE:
        if (m_record.isEmpty())
            readColumns(true);
        m_atEnd = true;
        sqlite3_reset(m_statement);
        return false;
    case SQLITE_ERROR:
        // A generic code; resetting the statement gives the real one.
        code = sqlite3_reset(m_statement);
        setError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
            QSqlError::ConnectionError, code);
        m_atEnd = true;
        return false;
    // Other codes, such as SQLITE_BUSY, are reported as they are, and the statement is reset.
    default:
        setError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
            QSqlError::ConnectionError, code);
        sqlite3_reset(m_statement);
        m_atEnd = true;
        return false;
    }
}

// The native code is the given SQLite code, for example SQLITE_NOMEM. Setting m_atEnd stops all
// further stepping, while the stored rows stay fetchable.
bool SqliteResult::stopOnFetchError(const QString& cause, int code)
{
    setLastError(QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
        cause, QSqlError::ConnectionError, QString::number(code)));
    sqlite3_reset(m_statement);
    m_atEnd = true;
    return false;
}

// Inactive or non-select results step nothing. The loop ends because every path in stepRow that
// stops stepping sets m_atEnd.
bool SqliteResult::fetchRemaining()
{
    if (!isActive() || !isSelect())
        return !lastError().isValid();
    while (!m_atEnd)
        stepRow();
    return !lastError().isValid();
}

// The method steps until the row is stored or the statement ends. A forward-only result refuses to
// move back: at row 5, fetch(3) is false. Rows below firstRow that a forward-only result has
// dropped are refused as well.
bool SqliteResult::fetch(int row)
{
    if (row < 0 || !isActive())
        return false;
    if (at() == row)
        return true;
    if (isForwardOnly() && (row < at() || at() == QSql::AfterLastRow))
        return false;
    if (row < m_store.firstRow())
        return false;
    while (m_store.endRow() <= row && !m_atEnd)
        stepRow();
    if (row >= m_store.endRow())
        return false;
    setAt(row);
    return true;
}

bool SqliteResult::fetchNext()
{
    return fetch(at() + 1);
}

// From row 0 this asks for row -1, which fetch rejects.
bool SqliteResult::fetchPrevious()
{
    return fetch(at() - 1);
}

// A forward-only result can go to the first row only before anything has been fetched.
bool SqliteResult::fetchFirst()
{
    if (isForwardOnly() && at() != QSql::BeforeFirstRow)
        return false;
    return fetch(0);
}

// With 600 forward-only rows the store ends up holding rows 512 to 599, so last is 599. The method
// is false when no rows are held.
bool SqliteResult::fetchLast()
{
    if (!isActive())
        return false;
    while (!m_atEnd)
        stepRow();
    if (m_store.endRow() == m_store.firstRow())
        return false;
    const int last = m_store.endRow() - 1;
    if (isForwardOnly() && at() > last)
        return false;
    setAt(last);
    return true;
}

// Stored rows are indexed from firstRow: with firstRow 256 and the result at row 300, store row 44
// is read. Positions outside the held columns or rows give an invalid QVariant.
QVariant SqliteResult::data(int field)
{
    const int row = at();
    if (field < 0 || field >= m_store.columnCount() || row < m_store.firstRow()
        || row >= m_store.endRow())
        return QVariant();
    return m_store.column(field).value(row - m_store.firstRow(), numericalPrecisionPolicy());
}

// Positions outside the held columns or rows count as null.
bool SqliteResult::isNull(int field)
{
    const int row = at();
    if (field < 0 || field >= m_store.columnCount() || row < m_store.firstRow()
        || row >= m_store.endRow())
        return true;
    return m_store.column(field).isNull(row - m_store.firstRow());
}

// Rows are stepped lazily, so the count is reported as unknown (-1).
int SqliteResult::size()
{
    return -1;
}

// sqlite3_changes is per connection, so the count is that of the connection's latest INSERT,
// UPDATE or DELETE, which may not come from this result.
int SqliteResult::numRowsAffected()
{
    return sqlite3_changes(connection());
}

// The rowid is per connection. A rowid of 0 is treated as no insert and gives an invalid QVariant.
QVariant SqliteResult::lastInsertId() const
{
    if (isActive()) {
        const qint64 id = sqlite3_last_insert_rowid(connection());
        if (id)
            return id;
    }
    return QVariant();
}

// Results that are inactive or are not selects have an empty record.
QSqlRecord SqliteResult::record() const
{
    if (!isActive() || !isSelect())
        return QSqlRecord();
    return m_record;
}

// The statement is reset and stepping ends, while the rows already stored stay readable.
void SqliteResult::detachFromResultSet()
{
    if (m_statement)
        sqlite3_reset(m_statement);
    m_atEnd = true;
}
