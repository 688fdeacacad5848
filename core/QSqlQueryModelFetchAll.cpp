#include "core/QSqlQueryModelFetchAll.h"

#include "core/SqliteResult.h"

#include <QSqlQuery>
#include <QSqlRecord>

QSqlQueryModelFetchAll::QSqlQueryModelFetchAll(QObject* parent)
    : QSqlQueryModel(parent)
{
}

QSqlQueryModelFetchAll::~QSqlQueryModelFetchAll() = default;

namespace {
// The rows QSqlQueryModel asks for in one fetch.
const int FetchBatchRows = 256;
}

bool QSqlQueryModelFetchAll::wouldOutgrowMemory()
{
    // The program's own driver keeps its rows compactly and bounds them itself.
    if (SqliteResult::of(this))
        return false;
    // Qt's own drivers keep every value of a result as a QVariant in one vector, which cannot
    // grow past 2 GiB; and an allocation that fails in Qt's SQL module or its drivers ends the
    // program (they pass none on).
    const void* result = query().result();
    if (result != m_budgetedResult) {
        m_budgetedResult = result;
        m_memoryBound.start();
    }
    const qint64 cells = qint64(rowCount() + FetchBatchRows) * qMax(1, columnCount());
    const qint64 valueBytes = cells * qint64(sizeof(QVariant));
    // Room for the value vector to grow once more.
    return m_memoryBound.exceeded(rowCount(), valueBytes, 4 * valueBytes);
}

void QSqlQueryModelFetchAll::fetchMore(const QModelIndex& parent)
{
    if (memoryError().isValid())
        return;
    if (!parent.isValid() && QSqlQueryModel::canFetchMore(parent) && wouldOutgrowMemory()) {
        m_memoryErrorResult = query().result();
        m_memoryError = QSqlError(QStringLiteral("Unable to fetch row"),
            ResultMemoryBound::outOfMemoryText(rowCount(), columnCount()),
            QSqlError::ConnectionError, QStringLiteral("7"));
        emit fetchFailed(m_memoryError);
        return;
    }
    QSqlQueryModel::fetchMore(parent);
    const QSqlQuery current = query();
    const QSqlError error = fetchError(this);
    if (error.isValid() && m_reportedResult != current.result()) {
        m_reportedResult = current.result();
        emit fetchFailed(error);
    }
}

QSqlError QSqlQueryModelFetchAll::memoryError() const
{
    if (m_memoryError.isValid() && m_memoryErrorResult == query().result())
        return m_memoryError;
    return QSqlError();
}

bool QSqlQueryModelFetchAll::canFetchMore(const QModelIndex& parent) const
{
    return !memoryError().isValid() && QSqlQueryModel::canFetchMore(parent);
}

void QSqlQueryModelFetchAll::clear()
{
    m_memoryError = QSqlError();
    m_budgetedResult = nullptr;
    QSqlQueryModel::clear();
}

void QSqlQueryModelFetchAll::queryChange()
{
    m_memoryError = QSqlError();
    m_budgetedResult = nullptr;
    QSqlQueryModel::queryChange();
}

QSqlError fetchError(const QSqlQueryModel* model)
{
    if (!model)
        return QSqlError();
    if (const auto* bounded = qobject_cast<const QSqlQueryModelFetchAll*>(model)) {
        if (bounded->memoryError().isValid())
            return bounded->memoryError();
    }
    // A statement that fails while stepping keeps its error on the query, not on the model.
    const QSqlQuery query = model->query();
    if (!query.isActive())
        return QSqlError();
    return query.lastError();
}

bool readAheadToEnd(QSqlQueryModel* model, QSqlError* error)
{
    if (SqliteResult* result = SqliteResult::of(model))
        result->fetchRemaining();
    const QSqlError failure = fetchError(model);
    if (failure.isValid() && error)
        *error = failure;
    return !failure.isValid();
}

QString errorCause(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

bool fetchAll(QSqlQueryModel* model, QSqlError* error)
{
    rowCountFetchAll(model);
    const QSqlError failure = fetchError(model);
    if (failure.isValid() && error)
        *error = failure;
    return !failure.isValid();
}

namespace {
// Fetches one batch; false when the row count did not grow, so that a driver that keeps
// claiming more rows without delivering any cannot hold a caller in its loop.
bool fetchBatch(QSqlQueryModel* model)
{
    const int before = model->rowCount();
    model->fetchMore();
    return model->rowCount() > before;
}
}

int rowCountFetchAll(QSqlQueryModel* model)
{
    if (!model || model->rowCount() == 0)
        return 0;
    // Our own driver steps to the end in one go; the model then only counts stored rows.
    if (SqliteResult* result = SqliteResult::of(model))
        result->fetchRemaining();
    while (model->canFetchMore() && fetchBatch(model)) { }
    return model->rowCount();
}

int fetchUntil(QSqlQueryModel* model, int rows)
{
    if (!model || model->rowCount() == 0)
        return 0;
    while (model->canFetchMore() && model->rowCount() < rows && fetchBatch(model)) { }
    return model->rowCount();
}

bool getColumnRange(QSqlQueryModel* model, int column, double& first, double& last)
{
    if (!model || column == -1)
        return false;
    const int rows = rowCountFetchAll(model);
    const QVariant a = model->data(model->index(0, column));
    const QVariant b = model->data(model->index(rows - 1, column));
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false;
    bool okB = false;
    const double valueA = a.toDouble(&okA);
    const double valueB = b.toDouble(&okB);
    if (!okA || !okB || !(valueB >= valueA))
        return false;
    first = valueA;
    last = valueB;
    return true;
}

bool getColumnRangeByName(QSqlQueryModel* model, const QString& columnName, double& first,
    double& last)
{
    if (columnName.isEmpty())
        return false;
    return getColumnRange(model, findColumnIndex(model, columnName), first, last);
}

int findColumnIndex(QSqlQueryModel* model, const QString& name)
{
    if (!model)
        return -1;
    // QSqlRecord::indexOf ignores case; field names must match exactly here.
    const QSqlRecord record = model->record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i) == name)
            return i;
    }
    return -1;
}
