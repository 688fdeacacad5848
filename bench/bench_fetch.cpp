// Fetching a whole logger-shaped result through the program's query model against a raw
// sqlite3_step loop over the same query, the memory the result holds, and the timeline's row
// search on 1M rows. Opens no window: it starts without a display.
#include "BenchSupport.h"

#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "core/TimestampColumnIndex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {
const int kRows = 1000000;
const char* const kQuery = "SELECT * FROM defaultNetworkStatisticsTable";
const char* const kTimestampQuery = "SELECT TimestampNumeric FROM defaultNetworkStatisticsTable";

// Resident and peak resident memory of the process in MiB; the peak can be reset, so that a
// benchmark measures its own peak and not that of whatever ran before it.
double residentMiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void resetPeak()
{
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double fileMiB(const QString& path)
{
    return QFileInfo(path).size() / (1024.0 * 1024.0);
}

QString openConnection(const char* driver, bool bursty)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, bursty);
    const QString name = QString("%1 %2").arg(driver, path);
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(path);
        db.open();
    }
    return name;
}

// Every cell read in its own type, as a program without Qt would; opened as Qt opens it.
int rawLoop(const QString& path, const char* query)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return -1;
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK) {
        rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(stmt, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void BM_RawSqliteStepNoMutex(benchmark::State& state)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    int rows = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentMiB();
        state.ResumeTiming();
        rows = rawLoop(path, kQuery);
        peak = qMax(peak, BenchSupport::peakMemoryMiB() - before);
    }
    state.counters["rows"] = rows;
    state.counters["fileMiB"] = fileMiB(path);
    state.counters["peakMiB"] = peak;
}

// Fetch-all through the model; argument 0 the program's driver, 1 Qt's stock driver (the
// wrapper the key used to stand for).
void BM_FetchAllModel(benchmark::State& state)
{
    const bool stock = state.range(0) == 1;
    const QString connection = openConnection(stock ? "QSQLITE" : SqliteDriver::Key, false);
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    int rows = 0;
    double held = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentMiB();
        state.ResumeTiming();
        {
            QSqlQueryModelFetchAll model;
            model.setQuery(kQuery, QSqlDatabase::database(connection));
            rows = rowCountFetchAll(&model);
            benchmark::DoNotOptimize(rows);
            state.PauseTiming();
            held = residentMiB() - before;
            peak = BenchSupport::peakMemoryMiB() - before;
        }
        state.ResumeTiming();
    }
    const double file = fileMiB(path);
    state.SetLabel(stock ? "QSQLITE" : SqliteDriver::Key);
    state.counters["rows"] = rows;
    state.counters["heldMiB"] = held;
    state.counters["peakMiB"] = peak;
    state.counters["heldPerFile"] = held / file;
    state.counters["peakPerFile"] = peak / file;
}

// One pass of the raw loop over the timestamp column alone.
void BM_RawSqliteStepTimestampColumn(benchmark::State& state)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    int rows = 0;
    for (auto _ : state)
        rows = rawLoop(path, kTimestampQuery);
    state.counters["rows"] = rows;
}

// One call of the row search at a random time; argument 0 evenly spaced, 1 bursty.
void BM_FindRowsAtTimestamp(benchmark::State& state)
{
    const bool bursty = state.range(0) == 1;
    AnimatedModel model;
    model.setQuery(kQuery, QString(), openConnection(SqliteDriver::Key, bursty));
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
    model.setQuery(kQuery, QString(), openConnection(SqliteDriver::Key, bursty));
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

// The one-time index of the timestamp column that the first search after a query pays, on a
// 1M-row model; argument 0 the program's driver, 1 Qt's stock driver.
void BM_FindRowsAtTimestampIndexBuild(benchmark::State& state)
{
    const bool stock = state.range(0) == 1;
    AnimatedModel model;
    model.setQuery(kQuery, QString(), openConnection(stock ? "QSQLITE" : SqliteDriver::Key, false));
    rowCountFetchAll(model.model());
    const int column = findColumnIndex(model.model(), "TimestampNumeric");
    for (auto _ : state) {
        TimestampColumnIndex index;
        benchmark::DoNotOptimize(index.prepare(model.model(), column));
    }
    state.SetLabel(stock ? "QSQLITE" : SqliteDriver::Key);
}
}

BENCHMARK(BM_RawSqliteStepNoMutex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FetchAllModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSqliteStepTimestampColumn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindRowsAtTimestampIndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindRowsAtTimestamp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRowsAtTimestampWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SqliteDriver::registerDriver();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
