// The timeline's cost per frame and per step over real query results, and its row search
// against a scan from row 0.
//
//   ./bench/bench_timeline                         everything (the 100 x 1e6 frames need ~2.5 GB)
//   ./bench/bench_timeline --benchmark_filter=Search
//
// "median_us" is the median of the individual frames (or calls); Google Benchmark's own time
// column is their mean.
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/Clock.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqliteDriver.h"
#include "core/TimestampColumnIndex.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Without a display the main window still works on Qt's offscreen platform.
const bool g_platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

const char* const TimestampQuery
    = "SELECT TimestampNumeric FROM defaultNetworkStatisticsTable";
const char* const TickQuery = "SELECT TimestampNumeric, AutoTickCount, AutoIPAddress "
                              "FROM defaultNetworkStatisticsTable";
const char* const Column = "TimestampNumeric";

// Measures only the timeline: the window's own redraw is not part of it.
class QuietModel : public AnimatedModel
{
public:
    void setAnimationRange(int, int, double, double) override { }
    void stopAnimation() override { }
};

// A main window in a scratch working directory (it reads and writes its settings there), with
// one database loaded and a manual clock.
class Fixture
{
public:
    Fixture(int rows, bool bursty)
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        Clock::setInstance(&clock);
        window.reset(new Lumivane);
        g_mainWindow = window.get();
        WindowHost::setInstance(window.get());
        path = BenchSupport::cachedStatisticsDatabase(rows, bursty);
        window->loadDatabase(path);
    }
    ~Fixture()
    {
        models.clear();
        if (window)
            window->unloadDatabase(path);
        g_mainWindow = nullptr;
        WindowHost::setInstance(nullptr);
        window.reset();
        Clock::setInstance(nullptr);
        QDir::setCurrent(m_previousDir);
    }

    // Fetches every model, then runs one search on each outside the timing: whatever a model
    // prepares on its first search is a one-off cost, reported as "first_search_ms".
    void addModels(benchmark::State& state, int count, const char* query,
        const QString& tickDefinition)
    {
        for (int i = 0; i < count; ++i) {
            auto model = std::make_unique<QuietModel>();
            model->setQuery(query, tickDefinition, path);
            rowCountFetchAll(model->model());
            models.push_back(std::move(model));
        }
        window->recomputeTimelineRange();
        const auto start = std::chrono::steady_clock::now();
        window->syncModelsToSlider();
        state.counters["first_search_ms"]
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }

    QTemporaryDir m_dir;
    QString m_previousDir;
    ManualClock clock;
    std::unique_ptr<Lumivane> window;
    QString path;
    std::vector<std::unique_ptr<QuietModel>> models;
};

double median(std::vector<double>& samples)
{
    if (samples.empty())
        return 0;
    const size_t middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    return samples[middle];
}

using Clocked = std::chrono::steady_clock;

double microsecondsSince(Clocked::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clocked::now() - start).count();
}

// Arguments: models, rows, bursty. Every frame advances 33 ms at 1000 time units per second
// (interval 30 at 30 FPS) from a start time taken from a low-discrepancy sequence over the
// span, so that even a handful of frames samples the whole span; the search cost depends
// heavily on where the time lies in bursty data. Placing the time is not timed.
void BM_Frame(benchmark::State& state)
{
    const int modelCount = int(state.range(0));
    const int rows = int(state.range(1));
    const bool bursty = state.range(2) != 0;
    Fixture fixture(rows, bursty);
    fixture.addModels(state, modelCount, TimestampQuery, QString());
    Lumivane& window = *fixture.window;
    window.loopAnimationToolButton->setChecked(true);
    window.playbackFPSSpinBox->setValue(30);
    window.timestampIntervalSpinBox->setValue(30);
    window.playAnimationToolButton->click(); // recomputes the range and starts the clock
    const double low = window.timelineSlider->minimum();
    const double span = window.timelineSlider->maximum() - low;
    const qint64 elapsed = 33;
    const double golden = 0.6180339887498949;
    double position = 0;

    std::vector<double> frames;
    for (auto _ : state) {
        position += golden;
        position -= std::floor(position);
        window.timelineSlider->setValue(low + position * span);
        fixture.clock.advance(elapsed);
        const auto start = Clocked::now();
        window.animationTimerUpdate();
        frames.push_back(microsecondsSince(start));
    }
    state.counters["median_us"] = median(frames);
    state.counters["frames"] = double(frames.size());
    state.counters["peakMiB"] = BenchSupport::peakMemoryMiB();
    state.SetLabel(bursty ? "bursty" : "even");
}

// One step forward with the project's default tick definition. Arguments: models, rows,
// bursty. At the end of the range the time goes back to the start (not timed).
void BM_StepForward(benchmark::State& state)
{
    const int modelCount = int(state.range(0));
    const int rows = int(state.range(1));
    const bool bursty = state.range(2) != 0;
    Fixture fixture(rows, bursty);
    const QString ticks = fixture.window->settings().postfixTickDefinition;
    fixture.addModels(state, modelCount, TickQuery, ticks);
    Lumivane& window = *fixture.window;
    window.timelineSlider->setValue(window.timelineSlider->minimum());

    std::vector<double> steps;
    for (auto _ : state) {
        const double before = window.timelineSlider->value();
        const auto start = Clocked::now();
        window.stepForwardsToolButton->click();
        steps.push_back(microsecondsSince(start));
        if (window.timelineSlider->value() == before) {
            state.PauseTiming();
            window.timelineSlider->setValue(window.timelineSlider->minimum());
            for (auto& model : fixture.models)
                model->stepRow = model->previousStepRow = 0;
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = median(steps);
    state.SetLabel(bursty ? "bursty" : "even");
}

// The slider dragged to random times. Arguments: models, rows.
void BM_SyncModelsToSlider(benchmark::State& state)
{
    const int modelCount = int(state.range(0));
    const int rows = int(state.range(1));
    Fixture fixture(rows, false);
    fixture.addModels(state, modelCount, TimestampQuery, QString());
    Lumivane& window = *fixture.window;
    window.recomputeTimelineRange();
    const double low = window.timelineSlider->minimum();
    const double high = window.timelineSlider->maximum();
    QRandomGenerator random(7);

    std::vector<double> calls;
    for (auto _ : state) {
        window.timelineSlider->setValue(low + random.generateDouble() * (high - low));
        const auto start = Clocked::now();
        window.syncModelsToSlider();
        calls.push_back(microsecondsSince(start));
    }
    state.counters["median_us"] = median(calls);
}

// The rows at a random time: the model's own search (method 0), reading the column from row 0
// until the time is passed (1), and the cell-by-cell interpolated walk (2).
// Arguments: rows, bursty, method.
void BM_Search(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const bool bursty = state.range(1) != 0;
    const int method = int(state.range(2));
    const QString path = BenchSupport::cachedStatisticsDatabase(rows, bursty);
    const QString connection = "bench-search";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, connection);
        db.setDatabaseName(path);
        db.open();
    }
    {
        QuietModel model;
        model.setQuery(TimestampQuery, QString(), connection);
        QSqlQueryModel* result = model.model();
        const int n = rowCountFetchAll(result);
        double first = 0;
        double last = 0;
        getColumnRangeByName(result, Column, first, last);
        QRandomGenerator random(11);
        int firstRow = 0;
        int lastRow = 0;
        double firstTs = 0;
        double lastTs = 0;
        if (method == 0) {
            // Whatever the model prepares on its first search is a one-off cost.
            const auto start = Clocked::now();
            model.findRowsAtTimestamp(Column, first, firstRow, lastRow, firstTs, lastTs);
            state.counters["first_call_ms"] = microsecondsSince(start) / 1000.0;
        }

        std::vector<double> calls;
        for (auto _ : state) {
            const double t = first + random.generateDouble() * (last - first);
            const auto start = Clocked::now();
            if (method == 1) {
                int row = 0;
                while (row < n && result->data(result->index(row, 0)).toDouble() <= t)
                    ++row;
                benchmark::DoNotOptimize(row);
            } else if (method == 2) {
                benchmark::DoNotOptimize(findRowsAtTimestampWalk(result, 0, t, firstRow, lastRow,
                    firstTs, lastTs));
            } else {
                benchmark::DoNotOptimize(
                    model.findRowsAtTimestamp(Column, t, firstRow, lastRow, firstTs, lastTs));
            }
            calls.push_back(microsecondsSince(start));
        }
        state.counters["median_us"] = median(calls);
        static const char* const methods[] = { " model", " linear", " walk" };
        state.SetLabel(QString("%1%2").arg(bursty ? "bursty" : "even", methods[method])
                           .toStdString());
    }
    QSqlDatabase::removeDatabase(connection);
}

void frameArguments(benchmark::internal::Benchmark* b)
{
    for (int bursty : { 0, 1 })
        for (int rows : { 10000, 100000, 1000000 })
            for (int models : { 1, 10, 100 })
                b->Args({ models, rows, bursty });
}

void stepArguments(benchmark::internal::Benchmark* b)
{
    for (int bursty : { 0, 1 })
        for (int rows : { 10000, 100000, 1000000 })
            b->Args({ 1, rows, bursty });
    b->Args({ 10, 100000, 0 });
}

void searchArguments(benchmark::internal::Benchmark* b)
{
    for (int bursty : { 0, 1 })
        for (int rows : { 100000, 1000000 })
            for (int method : { 0, 1, 2 })
                b->Args({ rows, bursty, method });
}

}

BENCHMARK(BM_Search)->Apply(searchArguments)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Frame)->Apply(frameArguments)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_SyncModelsToSlider)
    ->Args({ 1, 100000 })
    ->Args({ 10, 100000 })
    ->Args({ 100, 100000 })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK(BM_StepForward)->Apply(stepArguments)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

LV_BENCHMARK_MAIN()
