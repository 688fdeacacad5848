#pragma once
#include <QSqlError>
#include <QSqlQueryModel>
#include <QString>

#include "core/ResultMemoryBound.h"

// The query model used for every result in the program. Its row count stays the lazily
// fetched one of QSqlQueryModel; the free functions below fetch on demand and work on any
// QSqlQueryModel, since plain query models get the same treatment.
class QSqlQueryModelFetchAll : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit QSqlQueryModelFetchAll(QObject* parent = nullptr);
    ~QSqlQueryModelFetchAll() override;

    // A result of Qt's own drivers stops, as a fetch error, before its rows outgrow the memory
    // (those drivers end the program on an allocation that fails), with the rows read so far,
    // as at a damaged page.
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void clear() override;

    // Set when fetching the current statement stopped because its result would not fit in the
    // memory left (see fetchMore); fetchError reports it.
    QSqlError memoryError() const;

signals:
    // Fetching stopped on an error, so the rows present are not the whole result. Sent once
    // per query, also when a view fetches lazily.
    void fetchFailed(const QSqlError& error);

protected:
    void queryChange() override;

private:
    bool wouldOutgrowMemory();

    const void* m_reportedResult = nullptr;
    // The result the memory bound was started for, and the bound.
    const void* m_budgetedResult = nullptr;
    ResultMemoryBound m_memoryBound;
    // QSqlQueryModel::setQuery fetches the first rows before it calls queryChange: the error
    // belongs to the result it was found on.
    QSqlError m_memoryError;
    const void* m_memoryErrorResult = nullptr;
};

// Number of rows once every row has been fetched (possibly fewer when fetching failed: see
// fetchAll and fetchError).
int rowCountFetchAll(QSqlQueryModel* model);

// Fetches every row. False when fetching stopped on an error, which then goes to `error`:
// the rows present are only part of the result.
bool fetchAll(QSqlQueryModel* model, QSqlError* error = nullptr);

// The error that stopped fetching the model's rows so far; no error when none did.
QSqlError fetchError(const QSqlQueryModel* model);

// Reads the rest of the result where that leaves the model's lazily fetched row count as it is
// (the program's own driver keeps the rows for the model), then tells whether fetching met an
// error so far. With other drivers only the rows fetched already are checked.
bool readAheadToEnd(QSqlQueryModel* model, QSqlError* error = nullptr);

// The driver's own words for an error: its database text, else its whole text.
QString errorCause(const QSqlError& error);

// Fetches until at least `rows` rows are present or nothing more comes; returns the rows present.
int fetchUntil(QSqlQueryModel* model, int rows);

// Values of the first and last row of a column (fetching every row). Both must be numeric and
// the last not below the first, as for a timestamp column sorted ascending; otherwise false and
// the outputs are untouched.
bool getColumnRange(QSqlQueryModel* model, int column, double& first, double& last);
bool getColumnRangeByName(QSqlQueryModel* model, const QString& columnName, double& first,
    double& last);

// Index of the first column whose field name equals `name` exactly (case-sensitive), or -1.
int findColumnIndex(QSqlQueryModel* model, const QString& name);
