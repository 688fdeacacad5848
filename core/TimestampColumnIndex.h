#pragma once
#include <QMetaObject>

#include <vector>

class QSqlQueryModel;

// The row interpolated linearly between the first value `first` (row 0) and the last value
// `last` (row rows - 1) for time `t`, clamped to the rows. Both row searches below start
// from it, so they must share this one expression.
int interpolatedStartRow(int rows, double t, double first, double last);

// The timeline's row search, cell by cell: from the interpolated row it walks one row at a
// time (skipping null cells) to the run of rows at `t`. This is the behaviour the fast search
// of TimestampColumnIndex reproduces; it serves every column that index cannot take. False,
// with the outputs untouched, for a column of -1, an empty result, a first or last cell that
// is null or not numeric, a last value below the first, equal first and last values, a `t`
// outside them or NaN, and a null run reaching past row 0.
bool findRowsAtTimestampWalk(QSqlQueryModel* model, int column, double t, int& firstRow,
    int& lastRow, double& firstTimestamp, double& lastTimestamp);

// One column of a fully fetched query model kept as contiguous doubles, so that the row search
// becomes two binary searches instead of a walk over model cells (which costs a scan of the
// whole table on bursty data). It is usable only when every cell is non-null and numeric and
// the values never decrease; there the walk's result follows from the sorted order alone.
// The copy is rebuilt when the column, the model or its row count changes, and dropped when
// the model resets (a new query, including the same text run again) or changes its cells.
class TimestampColumnIndex
{
public:
    TimestampColumnIndex() = default;
    ~TimestampColumnIndex();
    TimestampColumnIndex(const TimestampColumnIndex&) = delete;
    TimestampColumnIndex& operator=(const TimestampColumnIndex&) = delete;

    // Fetches every row, brings the copy up to date for `column` and tells whether `find` may
    // answer for it. A column that is not usable is remembered, so asking again costs nothing
    // until the model changes.
    bool prepare(QSqlQueryModel* model, int column);

    // The same result as findRowsAtTimestampWalk on the prepared column; only valid after
    // `prepare` returned true.
    bool find(double t, int& firstRow, int& lastRow, double& firstTimestamp,
        double& lastTimestamp) const;

    void invalidate();

private:
    void watch(QSqlQueryModel* model);
    void build(QSqlQueryModel* model, int column, int rows);

    std::vector<double> m_values;
    QSqlQueryModel* m_model = nullptr;
    std::vector<QMetaObject::Connection> m_connections;
    int m_column = -1;
    int m_rows = -1;
    bool m_built = false;
    bool m_usable = false;
};
