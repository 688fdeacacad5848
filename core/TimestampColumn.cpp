#include "core/TimestampColumn.h"

#include "core/QSqlQueryModelFetchAll.h"

#include <QSqlQueryModel>

#include <algorithm>
#include <cmath>

namespace {
bool neverDecreasing(const QVector<double>& values)
{
    // Written so that a NaN anywhere makes it false.
    for (int i = 1; i < values.size(); ++i) {
        if (!(values[i] >= values[i - 1]))
            return false;
    }
    return true;
}
}

void TimestampColumn::build(QSqlQueryModel* model, int column)
{
    m_values.clear();
    m_usable = false;
    if (!model || column < 0)
        return;
    const int rows = rowCountFetchAll(model);
    m_values.reserve(rows);
    bool usable = rows > 0;
    for (int row = 0; row < rows; ++row) {
        const QVariant cell = model->data(model->index(row, column));
        bool numeric = false;
        // Read as the walk reads it: anything not numeric counts as 0.
        m_values.append(cell.toDouble(&numeric));
        // Nulls, and first or last cells the walk would refuse, are left to the walk.
        if (cell.isNull() || ((row == 0 || row == rows - 1) && !numeric))
            usable = false;
    }
    m_usable = usable && neverDecreasing(m_values);
}

void TimestampColumn::setValues(const QVector<double>& values)
{
    m_values = values;
    m_usable = !values.isEmpty() && neverDecreasing(m_values);
}

TimestampColumn::Result TimestampColumn::findRows(double t, int& firstRow, int& lastRow,
    double& firstTimestamp, double& lastTimestamp) const
{
    if (!m_usable)
        return Unsupported;
    const int n = m_values.size();
    const double first = m_values.first();
    const double last = m_values.last();
    if (std::isnan(t) || t < first || t > last || first == last)
        return NotFound;

    int start = static_cast<int>((n - 1) * (t - first) / (last - first));
    start = qBound(0, start, n - 1);
    const double atStart = m_values[start];

    if (atStart == t) {
        // Widened forward only, from wherever the interpolation landed.
        const auto end = std::upper_bound(m_values.cbegin() + start, m_values.cend(), t);
        firstRow = start;
        lastRow = int(end - m_values.cbegin()) - 1;
        firstTimestamp = lastTimestamp = t;
        return Found;
    }
    if (atStart < t) {
        // The walk stops on the first row not below t, reporting the value before it.
        const int row = int(std::lower_bound(m_values.cbegin() + start, m_values.cend(), t)
            - m_values.cbegin());
        firstRow = row;
        lastRow = row;
        if (m_values[row] == t)
            lastRow = int(std::upper_bound(m_values.cbegin() + row, m_values.cend(), t)
                - m_values.cbegin()) - 1;
        firstTimestamp = lastTimestamp = m_values[row - 1];
        return Found;
    }
    // Walking back it stops on the last row not above t, reporting the value after it.
    const int row = int(std::upper_bound(m_values.cbegin(), m_values.cbegin() + start, t)
        - m_values.cbegin()) - 1;
    firstRow = row;
    lastRow = row;
    firstTimestamp = lastTimestamp = m_values[row + 1];
    return Found;
}
