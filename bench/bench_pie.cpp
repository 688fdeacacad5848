// Computing the pie chart's slices over a 1M-row result with 10, 49 and 50 distinct labels.
// 49 labels read every row; the 50th label ends the collection, which with this table happens
// within the first 200 rows.
#include "BenchSupport.h"

#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "views/pie/PieSlices.h"
#include "builds/newest/PieWindow.h"

#include <QSqlDatabase>

namespace {
const int kRows = 1000000;

QString openConnection()
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    if (!QSqlDatabase::contains(path)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, path);
        db.setDatabaseName(path);
        db.open();
    }
    return path;
}

// Label column L with `labels` distinct values, value column BytesSent, and a text column
// that is no colour name.
QString labelQuery(int labels)
{
    return QString("SELECT (AutoTickCount % %1) AS L, BytesSent, AutoIPAddress "
                   "FROM defaultNetworkStatisticsTable")
        .arg(labels);
}

// The slice computation alone on a result fetched beforehand; argument 0 is the number of
// labels, argument 1 whether the text column is used as colour column (parsed on every row,
// then a random colour).
void BM_ComputePieSlices(benchmark::State& state)
{
    const int labels = int(state.range(0));
    const int colorColumn = state.range(1) ? 2 : -1;
    AnimatedModel model;
    model.setQuery(labelQuery(labels), QString(), openConnection());
    const int rows = rowCountFetchAll(model.model());
    int slices = 0;
    for (auto _ : state) {
        const QList<PieSlice> result
            = computePieSlices(model.model(), 0, rows, 0, 1, colorColumn);
        slices = result.size();
        benchmark::DoNotOptimize(slices);
    }
    state.counters["rows"] = rows;
    state.counters["slices"] = slices;
}

// PieWindow::updateSlices as the combo boxes and the timeline's stop call it: every row.
void BM_PieWindowUpdateSlices(benchmark::State& state)
{
    const int labels = int(state.range(0));
    PieWindow window;
    window.setQuery(labelQuery(labels), QString(), openConnection());
    window.fillColumnComboBoxes();
    window.valueColumnCombobox->setCurrentText("BytesSent");
    window.labelColumnCombobox->setCurrentText("L");
    for (auto _ : state) {
        window.updateSlices();
        benchmark::DoNotOptimize(window.orderedSlices().size());
    }
    state.counters["rows"] = rowCountFetchAll(window.model());
    state.counters["slices"] = window.orderedSlices().size();
    state.counters["peakMiB"] = BenchSupport::peakMemoryMiB();
}
}

BENCHMARK(BM_ComputePieSlices)
    ->Args({ 10, 0 })
    ->Args({ 49, 0 })
    ->Args({ 50, 0 })
    ->Args({ 10, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieWindowUpdateSlices)->Arg(10)->Arg(49)->Arg(50)->Unit(benchmark::kMillisecond);

LV_BENCHMARK_MAIN()
