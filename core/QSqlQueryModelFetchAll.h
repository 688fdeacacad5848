#pragma once
#include <QSqlQueryModel>
#include <QString>

// The query model used for every result in the program. Its row count stays the lazily
// fetched one of QSqlQueryModel; the free functions below fetch on demand and work on any
// QSqlQueryModel, since plain query models get the same treatment.
class QSqlQueryModelFetchAll : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit QSqlQueryModelFetchAll(QObject* parent = nullptr);
    ~QSqlQueryModelFetchAll() override;
};

// Number of rows once every row has been fetched.
int rowCountFetchAll(QSqlQueryModel* model);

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
