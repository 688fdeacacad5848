#include "core/TimestampColumnIndex.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteColumnView.h"

#include <QSqlQueryModel>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

int interpolatedStartRow(int rows, double t, double first, double last)
{
    const double guess = (rows - 1) * (t - first) / (last - first);
    // Clamping before the conversion gives what truncating and clamping give, and keeps a
    // guess that overflowed (or became NaN) on extreme values away from an undefined cast.
    if (!(guess >= 0))
        return 0;
    if (guess >= rows - 1)
        return rows - 1;
    return static_cast<int>(guess);
}

bool findRowsAtTimestampWalk(QSqlQueryModel* model, int column, double t, int& firstRow,
    int& lastRow, double& firstTimestamp, double& lastTimestamp)
{
    double first = 0;
    double last = 0;
    if (!getColumnRange(model, column, first, last))
        return false;
    // A NaN time passes both range tests; equal ends leave nothing to interpolate.
    if (std::isnan(t) || t < first || t > last || first == last)
        return false;

    const int n = rowCountFetchAll(model);
    const ColumnView cells(model, column);
    auto isNull = [&](int row) { return cells.isNull(row); };
    auto valueOf = [&](int row) { return cells.toDouble(row); };

    int r = interpolatedStartRow(n, t, first, last);
    while (isNull(r)) {
        if (r < 0)
            return false;
        --r;
    }

    double ts = valueOf(r);
    double p = ts;
    int h = r;
    bool exact = t == ts;

    if (!exact && t > ts) {
        for (;;) {
            // Row n - 1 holds `last`, which is not below t, so the walk ends there at the latest.
            if (r >= n - 1)
                return false;
            h = r + 1;
            int c = r + 1;
            while (c != n - 1 && (isNull(c + 1) || valueOf(c + 1) == ts))
                ++c;
            p = ts;
            r = c;
            ts = valueOf(r);
            if (t < ts) {
                firstRow = h;
                lastRow = r;
                firstTimestamp = lastTimestamp = p;
                return true;
            }
            if (t == ts) {
                exact = true;
                break;
            }
        }
    } else if (!exact) {
        for (;;) {
            // Row 0 holds `first`, which is not above t, so the walk ends there at the latest.
            if (r <= 0)
                return false;
            h = r - 1;
            int c = r - 1;
            while (c > 0 && (isNull(c - 1) || valueOf(c - 1) == ts))
                --c;
            p = ts;
            r = c;
            ts = valueOf(r);
            if (t > ts) {
                firstRow = h;
                lastRow = r;
                firstTimestamp = lastTimestamp = p;
                return true;
            }
            if (t == ts) {
                exact = true;
                break;
            }
        }
    }

    int end = r;
    while (end < n - 1 && (isNull(end + 1) || valueOf(end + 1) == ts))
        ++end;
    firstRow = r;
    lastRow = end;
    firstTimestamp = lastTimestamp = p;
    return true;
}

TimestampColumnIndex::~TimestampColumnIndex()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void TimestampColumnIndex::invalidate()
{
    m_built = false;
    m_usable = false;
    m_values.clear();
}

void TimestampColumnIndex::watch(QSqlQueryModel* model)
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_model = model;
    invalidate();
    // The copy stays valid only while the model shows the same cells: any reset (a new query,
    // or the same text run again on changed data) or structural change drops it.
    auto drop = [this] { invalidate(); };
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::modelReset, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::dataChanged, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::layoutChanged, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::rowsInserted, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::rowsRemoved, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::columnsInserted, drop));
    m_connections.push_back(QObject::connect(model, &QAbstractItemModel::columnsRemoved, drop));
    m_connections.push_back(QObject::connect(model, &QObject::destroyed, [this] {
        invalidate();
        m_model = nullptr;
        m_connections.clear();
    }));
}

void TimestampColumnIndex::build(QSqlQueryModel* model, int column, int rows)
{
    invalidate();
    m_column = column;
    m_rows = rows;
    m_built = true;
    m_values.reserve(static_cast<size_t>(rows));
    const ColumnView cells(model, column);
    for (int row = 0; row < rows; ++row) {
        bool ok = false;
        const double value = cells.isNull(row) ? 0 : cells.toDouble(row, &ok);
        // Null or non-numeric cells and unsorted values are left to the walk, whose
        // result on them follows no simple rule.
        if (!ok || std::isnan(value) || (!m_values.empty() && value < m_values.back())) {
            m_values.clear();
            m_values.shrink_to_fit();
            return;
        }
        m_values.push_back(value);
    }
    m_usable = true;
}

bool TimestampColumnIndex::prepare(QSqlQueryModel* model, int column)
{
    if (!model || column < 0)
        return false;
    if (model != m_model)
        watch(model);
    const int rows = rowCountFetchAll(model);
    if (rows == 0)
        return false;
    if (!m_built || column != m_column || rows != m_rows)
        build(model, column, rows);
    return m_usable;
}

bool TimestampColumnIndex::find(double t, int& firstRow, int& lastRow, double& firstTimestamp,
    double& lastTimestamp) const
{
    const int n = static_cast<int>(m_values.size());
    const double first = m_values.front();
    const double last = m_values.back();
    if (std::isnan(t) || t < first || t > last || first == last)
        return false;

    // On sorted values the walk from the interpolated row ends at a place fixed by the order
    // alone, so it is found by binary search; the reported timestamp is that of the row the
    // walk visited just before stopping.
    const auto begin = m_values.begin();
    const auto end = m_values.end();
    const int start = interpolatedStartRow(n, t, first, last);
    const double startValue = m_values[start];
    int from = 0;
    int to = 0;
    double timestamp = 0;
    if (t == startValue) {
        // A hit at the start: its run, widened forward only.
        from = start;
        to = static_cast<int>(std::upper_bound(begin + start, end, t) - begin) - 1;
        timestamp = startValue;
    } else if (t > startValue) {
        // Forward: the first row not below t, reached from the row before it.
        from = static_cast<int>(std::lower_bound(begin + start + 1, end, t) - begin);
        timestamp = m_values[from - 1];
        to = m_values[from] == t
            ? static_cast<int>(std::upper_bound(begin + from, end, t) - begin) - 1
            : from;
    } else {
        // Backward: the last row not above t, reached from the row after it. A hit there is
        // not widened, since the next row lies above t.
        from = static_cast<int>(std::upper_bound(begin, begin + start, t) - begin) - 1;
        to = from;
        timestamp = m_values[from + 1];
    }
    firstRow = from;
    lastRow = to;
    firstTimestamp = lastTimestamp = timestamp;
    return true;
}
