// Fetching a whole logger-shaped result through the program's query model against a raw
// sqlite3_step loop over the same query, and the timeline's row search on 1M rows.
#include "BenchSupport.h"

#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "core/TimestampColumnIndex.h"

#include <QRandomGenerator>
#include <QSqlDatabase>


namespace {
const int kRows = 1000000;
const char* const kQuery = "SELECT * FROM defaultNetworkStatisticsTable";

QString openConnection(bool bursty)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, bursty);
    if (!QSqlDatabase::contains(path)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, path);
        db.setDatabaseName(path);
        db.open();
    }
    return path;
}

void BM_FetchAllModel(benchmark::State& state)
{
    const QString connection = openConnection(false);
    int rows = 0;
    for (auto _ : state) {
        QSqlQueryModelFetchAll model;
        model.setQuery(kQuery, QSqlDatabase::database(connection));
        rows = rowCountFetchAll(&model);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["peakMiB"] = BenchSupport::peakMemoryMiB();
}

void BM_RawSqliteStep(benchmark::State& state)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    int rows = 0;
    for (auto _ : state)
        rows = BenchSupport::rawFetchAll(path, kQuery);
    state.counters["rows"] = rows;
    state.counters["peakMiB"] = BenchSupport::peakMemoryMiB();
}

// One call of the row search at a random time; argument 0 evenly spaced, 1 bursty.
void BM_FindRowsAtTimestamp(benchmark::State& state)
{
    const bool bursty = state.range(0) == 1;
    AnimatedModel model;
    model.setQuery(kQuery, QString(), openConnection(bursty));
    rowCountFetchAll(model.model());
    double first = 0, last = 0;
    getColumnRangeByName(model.model(), "TimestampNumeric", first, last);
    QRandomGenerator random(42);
    int firstRow = 0, lastRow = 0;
    double firstTs = 0, lastTs = 0;
    for (auto _ : state) {
        const double t = first + random.generateDouble() * (last - first);
        benchmark::DoNotOptimize(
            model.findRowsAtTimestamp("TimestampNumeric", t, firstRow, lastRow, firstTs, lastTs));
    }
    state.SetLabel(bursty ? "bursty" : "even");
}

// The same calls through the cell-by-cell walk, which serves columns the index cannot take.
void BM_FindRowsAtTimestampWalk(benchmark::State& state)
{
    const bool bursty = state.range(0) == 1;
    AnimatedModel model;
    model.setQuery(kQuery, QString(), openConnection(bursty));
    QSqlQueryModel* rows = model.model();
    rowCountFetchAll(rows);
    const int column = findColumnIndex(rows, "TimestampNumeric");
    double first = 0, last = 0;
    getColumnRange(rows, column, first, last);
    QRandomGenerator random(42);
    int firstRow = 0, lastRow = 0;
    double firstTs = 0, lastTs = 0;
    for (auto _ : state) {
        const double t = first + random.generateDouble() * (last - first);
        benchmark::DoNotOptimize(
            findRowsAtTimestampWalk(rows, column, t, firstRow, lastRow, firstTs, lastTs));
    }
    state.SetLabel(bursty ? "bursty" : "even");
}

// The one-time copy of the timestamp column that the first search after a query pays.
void BM_FindRowsAtTimestampIndexBuild(benchmark::State& state)
{
    AnimatedModel model;
    model.setQuery(kQuery, QString(), openConnection(state.range(0) == 1));
    rowCountFetchAll(model.model());
    const int column = findColumnIndex(model.model(), "TimestampNumeric");
    for (auto _ : state) {
        TimestampColumnIndex index;
        benchmark::DoNotOptimize(index.prepare(model.model(), column));
    }
}
}

BENCHMARK(BM_FetchAllModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindRowsAtTimestamp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRowsAtTimestampWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRowsAtTimestampIndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

LV_BENCHMARK_MAIN()
