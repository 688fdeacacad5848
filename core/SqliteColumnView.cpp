/*
 * Answers per-cell questions for one column of a query model. It reads the driver's column store
 * when the model's result is a SqliteResult that has that column, and asks the model otherwise.
 * Rows outside the store's range also go through the model.
 */
#include "core/SqliteColumnView.h"

#include "core/SqliteResult.h"

#include <QSqlQueryModel>

#include <sqlite3.h>

ColumnView::ColumnView(const QSqlQueryModel* model, int column)
    : m_model(model)
    , m_column(column)
{
    const SqliteResult* result = SqliteResult::of(model);
    if (result && column >= 0 && column < result->store().columnCount())
        m_store = &result->store().column(column);
}

bool ColumnView::isNull(int row) const
{
    if (m_store && row >= 0 && row < m_store->rows())
        return m_store->isNull(row);
    return value(row).isNull();
}

double ColumnView::toDouble(int row, bool* ok) const
{
    if (m_store && row >= 0 && row < m_store->rows()) {
        double number = 0;
        if (m_store->number(row, number)) {
            if (ok)
                *ok = true;
            return number;
        }
    }
    return value(row).toDouble(ok);
}

// A null cell gives a null QString. A non-text cell falls back to QVariant's conversion, so the
// integer 5 gives "5".
QString ColumnView::toString(int row) const
{
    if (m_store && row >= 0 && row < m_store->rows()) {
        if (m_store->storageClass(row) == SQLITE_NULL)
            return QString();
        const QString text = m_store->text(row);
        if (!text.isNull())
            return text;
    }
    return value(row).toString();
}

QVariant ColumnView::value(int row) const
{
    if (m_store && row >= 0 && row < m_store->rows())
        return m_store->value(row, QSql::HighPrecision);
    if (!m_model)
        return QVariant();
    return m_model->data(m_model->index(row, m_column));
}

// The model path applies the store's rule: equal type and null flag, and a null equals any null of
// the same type.
bool ColumnView::sameCell(int rowA, int rowB) const
{
    if (m_store && rowA >= 0 && rowB >= 0 && rowA < m_store->rows() && rowB < m_store->rows())
        return m_store->sameCell(rowA, rowB);
    const QVariant a = value(rowA);
    const QVariant b = value(rowB);
    // QVariant's own == converts between types (1 equals "1").
    if (a.userType() != b.userType() || a.isNull() != b.isNull())
        return false;
    return a.isNull() || a == b;
}
