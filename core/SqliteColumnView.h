#pragma once
#include <QString>
#include <QVariant>

class QSqlQueryModel;
class SqliteColumn;

// One column of a query model's rows, read without a model call per cell: straight from the
// column store when the result comes from the program's own driver, otherwise through the
// model. Every answer is the one the model's data() would give; rows are the model's rows.
// Valid while the model keeps its query.
class ColumnView
{
public:
    ColumnView() = default;
    ColumnView(const QSqlQueryModel* model, int column);

    // True when the cells are read from the store.
    bool isTyped() const { return m_store != nullptr; }
    bool isNull(int row) const;
    // The cell as QVariant::toDouble gives it; `ok` as there (false for nulls).
    double toDouble(int row, bool* ok = nullptr) const;
    QString toString(int row) const;
    QVariant value(int row) const;
    // Same type, null flag and value (a null equals a null of its type).
    bool sameCell(int rowA, int rowB) const;

private:
    const QSqlQueryModel* m_model = nullptr;
    const SqliteColumn* m_store = nullptr;
    int m_column = -1;
};
