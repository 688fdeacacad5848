/*
 * Reads numeric result columns once into cached vectors. Each public call first runs track(),
 * which empties the cache and rewires the reset signal whenever a different model is passed. The
 * row count is fetched once and sizes every column read afterwards.
 */
#include "views/plot2d/PlotColumnCache.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteColumnView.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <cmath>

namespace {
// Every row, however many the result has.
const int AllRows = 99999999;
}

void PlotColumnCache::track(QSqlQueryModel* model)
{
    if (m_model == model)
        return;
    clear();
    QObject::disconnect(m_resetConnection);
    m_model = model;
    if (model) {
        // A new result (the query ran again, or on another database) starts afresh.
        m_resetConnection = QObject::connect(model, &QAbstractItemModel::modelReset, &m_guard,
            [this]() { clear(); });
    }
}

void PlotColumnCache::clear()
{
    // -1 marks the row count as not fetched, so the next rowCount() fetches again.
    m_rows = -1;
    m_columns.clear();
}

int PlotColumnCache::rowCount(QSqlQueryModel* model)
{
    track(model);
    if (!model)
        return 0;
    if (m_rows < 0)
        m_rows = fetchUntil(model, AllRows);
    return m_rows;
}

const PlotColumnCache::Column* PlotColumnCache::column(QSqlQueryModel* model, int column)
{
    const int rows = rowCount(model);
    if (!model || column < 0 || column >= model->columnCount())
        return nullptr;
    auto found = m_columns.constFind(column);
    if (found != m_columns.constEnd())
        return &found.value();

    ++m_columnReads;
    Column& result = m_columns[column];
    // rowCount() ran first, so a model change has already cleared the cache and the column gets
    // the current row count.
    result.values.resize(rows);
    result.states.resize(rows);
    const ColumnView cells(model, column);
    for (int row = 0; row < rows; ++row) {
        if (cells.isNull(row)) {
            // Null and non-finite cells both store 0 in values; only states tells them apart from
            // a real zero.
            result.values[row] = 0;
            result.states[row] = Null;
            continue;
        }
        // A text that is no number reads as 0, as the conversion gives it.
        const double value = cells.toDouble(row);
        if (std::isfinite(value)) {
            result.values[row] = value;
            result.states[row] = Number;
        } else {
            result.values[row] = 0;
            result.states[row] = NotFinite;
        }
    }
    return &result;
}
