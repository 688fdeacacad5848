#pragma once
#include <QVector>

class QSqlQueryModel;

// A copy of one column of a fully fetched result, for the timeline's row search.
//
// For a column without null cells whose values never decrease, the interpolated walk of
// AnimatedRowSet::findRowsAtTimestamp always ends next to the first value not below the time
// (walking forward) or the last value not above it (walking back). This answers with the same
// rows and timestamps by binary search, so a frame no longer walks through every row of a
// burst. Any other column is reported as Unsupported and is left to the walk.
class TimestampColumn
{
public:
    enum Result { Found, NotFound, Unsupported };

    // Reads every row of `column` (fetching them all).
    void build(QSqlQueryModel* model, int column);
    // Direct values, for tests: no null cells, every value numeric.
    void setValues(const QVector<double>& values);

    Result findRows(double t, int& firstRow, int& lastRow, double& firstTimestamp,
        double& lastTimestamp) const;

    int rowCount() const { return m_values.size(); }

private:
    QVector<double> m_values;
    bool m_usable = false; // no nulls, numeric ends, never decreasing
};
