// Saving and loading a layout of 50 table windows, against running their 50 queries alone.
// Needs a display (run under xvfb-run).
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "builds/newest/TableWindow.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {
// The cached statistics database has 100,000 rows, and each of the 50 windows shows one slice of
// it.
const int kRows = 100000;
const int kWindows = 50;

QString database()
{
    return BenchSupport::cachedStatisticsDatabase(kRows, false);
}

// Window i selects the rows whose AutoTickCount leaves remainder i modulo 50; for example, i = 3
// gives "... % 50 = 3".
QString queryFor(int i)
{
    return QString("SELECT * FROM defaultNetworkStatisticsTable WHERE AutoTickCount % %1 = %2")
        .arg(kWindows)
        .arg(i);
}

// The main window is created and its database loaded only on the first call, so all three
// benchmarks share one window.
Lumivane* mainWindow()
{
    static Lumivane* window = nullptr;
    if (!window) {
        window = BenchSupport::mainWindow();
        window->loadDatabase(database());
    }
    return window;
}

void openWindows(Lumivane* w)
{
    // Closing what is open first leaves exactly 50 table windows, whatever an earlier benchmark
    // left behind.
    w->closeAllWorkspaceWindows();
    for (int i = 0; i < kWindows; ++i) {
        TableWindow* table
            = w->createTableWindow(QStringList { queryFor(i) }, QStringList { database() });
        w->setNumberedWindowTitle(table, "Table", database());
    }
    QApplication::processEvents();
}

void BM_LayoutSave50(benchmark::State& state)
{
    Lumivane* w = mainWindow();
    openWindows(w);
    QTemporaryDir dir;
    for (auto _ : state) {
        // A fresh document each iteration keeps saves from piling onto one another.
        XmlStateDocument document("Layout");
        w->writeLayout(document);
        benchmark::DoNotOptimize(document.saveFile(dir.path() + "/layout.lvt"));
    }
}

void BM_LayoutLoad50(benchmark::State& state)
{
    Lumivane* w = mainWindow();
    openWindows(w);
    QTemporaryDir dir;
    const QString path = dir.path() + "/layout.lvt";
    // The layout is saved once; each iteration then closes all windows outside the timing and
    // measures only the load.
    BenchSupport::saveLayout(w, path);
    for (auto _ : state) {
        state.PauseTiming();
        w->closeAllWorkspaceWindows();
        QApplication::processEvents();
        state.ResumeTiming();
        BenchSupport::loadLayout(w, path);
        // Each window has its result; the layout has been restored when every row is there.
        for (QWidget* window : w->workspace()->windowList())
            if (auto* model = dynamic_cast<AnimatedModel*>(window))
                rowCountFetchAll(model->model());
    }
    // This counts the windows left by the last load, which should be 50.
    state.counters["windows"] = w->workspace()->windowList().size();
}

void BM_Queries50(benchmark::State& state)
{
    Lumivane* w = mainWindow();
    w->closeAllWorkspaceWindows();
    for (auto _ : state) {
        for (int i = 0; i < kWindows; ++i) {
            // Each model is built and destroyed per query, so only the query and its fetch-all are
            // timed, with no table window open.
            AnimatedModel model;
            model.setQuery(queryFor(i), QString(), database());
            benchmark::DoNotOptimize(rowCountFetchAll(model.model()));
        }
    }
}
}

BENCHMARK(BM_LayoutSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutLoad50)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Queries50)->Unit(benchmark::kMillisecond)->Iterations(3);

LV_BENCHMARK_MAIN()
