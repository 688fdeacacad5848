// One timeline step on a table window of 1M rows: the window selects the rows of the step and
// scrolls the first to the top. Needs a display (run under xvfb-run).
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "builds/newest/TableWindow.h"

#include <QApplication>

namespace {
const int kRows = 1000000;

TableWindow* tableWindow()
{
    static TableWindow* table = nullptr;
    if (!table) {
        Lumivane* w = BenchSupport::mainWindow();
        const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
        if (!w->databases().contains(path))
            w->loadDatabase(path);
        table = w->createTableWindow(QStringList { "SELECT * FROM defaultNetworkStatisticsTable" },
            QStringList { path });
        rowCountFetchAll(table->model());
        QApplication::processEvents();
    }
    return table;
}

// Argument: rows selected per step. Steps walk down the table so every step changes the
// selection and the scroll position.
void BM_TableStep(benchmark::State& state)
{
    TableWindow* table = tableWindow();
    const int selected = int(state.range(0));
    int first = 0;
    for (auto _ : state) {
        table->setAnimationRange(first, first + selected - 1, first * 10.0, (first + selected - 1) * 10.0);
        QApplication::processEvents(); // the repaint the step causes
        first = (first + selected + 997) % (kRows - selected);
    }
    table->stopAnimation();
}
}

BENCHMARK(BM_TableStep)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

LV_BENCHMARK_MAIN()
