// A 1M-row query run into a result tab of the SQL query tool: time until the first rows are
// painted and until every row is fetched, against a raw sqlite3_step loop over the same query.
// Needs a display (run under xvfb-run).
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "views/query/QueryOutputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/SQLQueryToolOutputTab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace {
const int kRows = 1000000;
const char* const kQuery = "SELECT * FROM defaultNetworkStatisticsTable";

// Records whether the viewport has received a Paint event; returning false lets every event, the
// paint included, still reach the viewport as usual.
class PaintWatcher : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// One timer covers opening the tool, running the query, the first paint and fetching every row, so
// fetchAllMs includes firstPaintMs rather than following it.
void BM_ResultTab(benchmark::State& state)
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    Lumivane* w = BenchSupport::mainWindow();
    // Loads the cached database only when the main window does not already hold it, so later runs
    // reuse the loaded copy.
    if (!w->databases().contains(path))
        w->loadDatabase(path);
    double firstPaintMs = 0, fetchAllMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        SQLQueryTool* tool = w->openSQLQueryTool(QStringList { kQuery }, QStringList { path });
        QVector<QueryOutputTab*> tabs;
        tool->resultTabs(tabs);
        if (tabs.isEmpty() || !tabs.first()) {
            state.SkipWithError("the query produced no result tab");
            break;
        }
        QTableView* view = tabs.first()->outputTab->tableView;
        PaintWatcher watcher;
        view->viewport()->installEventFilter(&watcher);
        // Processes events in slices of at most 5 ms until the watcher sees a paint; after 60 s
        // the loop gives up and firstPaintMs is then about 60000 rather than an error.
        while (!watcher.painted && timer.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        firstPaintMs = timer.nsecsElapsed() / 1e6;
        rows = rowCountFetchAll(qobject_cast<QSqlQueryModel*>(view->model()));
        fetchAllMs = timer.nsecsElapsed() / 1e6;
        view->viewport()->removeEventFilter(&watcher);
        // UseManualTime reports this value, which is in seconds: 2500 ms of fetching becomes 2.5.
        state.SetIterationTime(fetchAllMs / 1000.0);
        delete tool;
        // Handles events left by the deleted tool here, so they are not counted in the next
        // iteration's timing.
        QApplication::processEvents();
    }
    // Each counter holds only the last iteration's value, not an average over the three.
    state.counters["firstPaintMs"] = firstPaintMs;
    state.counters["fetchAllMs"] = fetchAllMs;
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
}
}

BENCHMARK(BM_ResultTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->Iterations(3);

LV_BENCHMARK_MAIN()
