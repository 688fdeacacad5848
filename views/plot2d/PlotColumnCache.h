#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

class QSqlQueryModel;

// The numeric columns of one query result, each read once as doubles with a state per row, so
// that changing a plot's columns, styles or page does not read the result again. The cache
// empties itself when the model's result changes.
class PlotColumnCache
{
public:
    PlotColumnCache() = default;
    PlotColumnCache(const PlotColumnCache&) = delete;
    PlotColumnCache& operator=(const PlotColumnCache&) = delete;

    enum CellState : unsigned char { Null = 0, Number = 1, NotFinite = 2 };

    struct Column
    {
        QVector<double> values; // 0 where the cell is null or not a finite number
        QVector<unsigned char> states;
    };

    // Every row of the model (fetched once per result).
    int rowCount(QSqlQueryModel* model);
    // The column, read on first use; null for a column the result lacks.
    const Column* column(QSqlQueryModel* model, int column);
    void clear();

    // How many column reads the cache has made; tests and benchmarks count them.
    int columnReads() const { return m_columnReads; }

private:
    void track(QSqlQueryModel* model);

    // Receiver of the model's reset signal; the connection ends with the cache.
    QObject m_guard;
    QMetaObject::Connection m_resetConnection;
    QPointer<QSqlQueryModel> m_model;
    int m_rows = -1;
    QHash<int, Column> m_columns;
    int m_columnReads = 0;
};
