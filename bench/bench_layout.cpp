// Saving and loading a layout of 50 table windows against running their 50 queries alone, in
// the same run. The "ratio" counter is (save + load) / queries: what the layout itself adds.
//
//   xvfb-run -a ./bench/bench_layout        (the table windows draw through OpenGL)
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/Prompts.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "core/Workspace.h"
#include "core/XmlStateDocument.h"
#include "views/table/TableWindow.h"
#include "widgets/StartupTips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <memory>

namespace {

const int kWindows = 50;
const int kRows = 2000;
const char* const kQuery = "SELECT * FROM defaultNetworkStatisticsTable";

// Nothing may wait for a person here.
class SilentPrompts : public DialogPrompts
{
public:
    QMessageBox::StandardButton message(QMessageBox::Icon, QWidget*, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton) override
    {
        qWarning("bench_layout: unexpected box %s: %s", qPrintable(title), qPrintable(text));
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
};

void BM_LayoutOf50TableWindows(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentPrompts prompts;
    Prompts::setInstance(&prompts);
    const QString database = BenchSupport::cachedStatisticsDatabase(kRows, false);

    std::unique_ptr<Lumivane> main(new Lumivane);
    g_mainWindow = main.get();
    for (StartupTips* tips : main->findChildren<StartupTips*>())
        delete tips;
    main->show();
    if (!main->loadDatabase(database)) {
        state.SkipWithError("cannot load the database");
        return;
    }
    for (int i = 0; i < kWindows; ++i) {
        TableWindow* window = main->createTableWindow(QStringList(kQuery), QStringList(database));
        main->setNumberedWindowTitle(window, "Table", database);
    }
    const QString path = dir.filePath("fifty.lvt");

    double saveMs = 0;
    double loadMs = 0;
    double queryMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            XmlStateDocument document("Layout");
            main->writeLayout(document);
            document.saveFile(path);
        }
        saveMs += timer.nsecsElapsed() / 1e6;

        state.PauseTiming();
        main->closeAllWorkspaceWindows();
        state.ResumeTiming();

        timer.restart();
        {
            XmlStateDocument document("Layout");
            document.loadFile(path);
            main->loadLayout(document);
        }
        loadMs += timer.nsecsElapsed() / 1e6;

        // The same 50 queries, each fetched whole on the loaded database's connection.
        timer.restart();
        for (int i = 0; i < kWindows; ++i) {
            QSqlQueryModelFetchAll model;
            model.setQuery(kQuery, QSqlDatabase::database(database));
            rowCountFetchAll(&model);
        }
        queryMs += timer.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = saveMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["queries_ms"] = queryMs / n;
    state.counters["ratio"] = (saveMs + loadMs) / queryMs;
    state.counters["windows"] = main->workspace()->windowList().size();

    main->closeAllWorkspaceWindows();
    main->unloadDatabase(database);
    main.reset();
    g_mainWindow = nullptr;
    Prompts::setInstance(nullptr);
    QDir::setCurrent(QDir::tempPath());
}
BENCHMARK(BM_LayoutOf50TableWindows)->Unit(benchmark::kMillisecond)->Iterations(5);

}

LV_BENCHMARK_MAIN();
