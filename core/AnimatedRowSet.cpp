#include "core/AnimatedRowSet.h"

#include <QSqlQuery>

#include <cmath>

AnimatedRowSet::AnimatedRowSet() = default;

AnimatedRowSet::~AnimatedRowSet() = default;

void AnimatedRowSet::setAnimationRange(int firstRow, int lastRow, double, double)
{
    animFirstRow = firstRow;
    rowCountFetchAll(&m_model);
    animLastRow = lastRow;
    animating = true;
}

void AnimatedRowSet::stopAnimation()
{
    animating = false;
}

void AnimatedRowSet::setTickDefinition(const QString& text)
{
    tickDefinitionValid = m_tickDefinition.setDefinition(text)
        && m_tickDefinition.resolveColumns(&m_model);
}

void AnimatedRowSet::saveTickDefinition(StateWriter& document) const
{
    m_tickDefinition.save(document);
}

void AnimatedRowSet::loadTickDefinition(StateReader& document)
{
    m_tickDefinition.load(document);
    setTickDefinition(m_tickDefinition.text());
}

QString AnimatedRowSet::queryText() const
{
    return m_model.query().lastQuery();
}

bool AnimatedRowSet::valueAt(int row, int column, double& value) const
{
    const int rows = rowCountFetchAll(&m_model);
    if (row < 0 || row >= rows)
        return false;
    const QVariant cell = m_model.data(m_model.index(row, column));
    if (cell.isNull())
        return false;
    value = cell.toDouble();
    return true;
}

bool AnimatedRowSet::valueAtColumn(int row, const QString& columnName, double& value) const
{
    const int column = findColumnIndex(&m_model, columnName);
    if (column == -1)
        return false;
    return valueAt(row, column, value);
}

void AnimatedRowSet::rowRange(int& firstRow, int& endRow, int limit) const
{
    if (hasAnimationRow()) {
        firstRow = animFirstRow;
        endRow = animLastRow + 1;
        return;
    }
    firstRow = 0;
    if (limit == 0)
        endRow = rowCountFetchAll(&m_model);
    else
        endRow = qMin(fetchUntil(&m_model, limit), limit);
}

bool AnimatedRowSet::findRowsAtTimestamp(const QString& timestampColumn, double t,
    int& firstRow, int& lastRow, double& firstTimestamp, double& lastTimestamp) const
{
    QSqlQueryModel* model = &m_model;
    const int column = findColumnIndex(model, timestampColumn);
    double first = 0;
    double last = 0;
    if (!getColumnRange(model, column, first, last))
        return false;
    // A NaN time passes both range tests; equal ends leave nothing to interpolate.
    if (std::isnan(t) || t < first || t > last || first == last)
        return false;

    const int n = rowCountFetchAll(model);
    auto isNull = [&](int row) { return model->data(model->index(row, column)).isNull(); };
    auto valueOf = [&](int row) { return model->data(model->index(row, column)).toDouble(); };

    int r = static_cast<int>((n - 1) * (t - first) / (last - first));
    r = qBound(0, r, n - 1);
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

int AnimatedRowSet::nextTickRow(int row, bool forward) const
{
    if (!tickDefinitionValid || m_tickDefinition.tokens().isEmpty())
        return -1;
    return m_tickDefinition.findTickRow(&m_model, row, forward);
}
