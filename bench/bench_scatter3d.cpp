// The 3D view's per-repaint work. Depth sorting of 1M points (random, equal and ascending
// depths) against a plain copy of the same entries; and, with a display, whole frames of ten
// heat-map tabs of 2,048 points each at the default heat-map view and of four scatter tabs of
// 2,047 points each, against the view's 30 ms repaint timer ("timer_share" is the frame time
// as a fraction of 30 ms). Frame benchmarks are left out when there is no display.
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/SqliteDriver.h"
#include "views/scatter3d/PointDepthSorter.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"

#include <GL/gl.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {
const int kPoints = 1000000;

enum Order { Random, Equal, Ascending };

std::vector<DepthSortedPoint> makeEntries(Order order)
{
    std::vector<DepthSortedPoint> entries(kPoints);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(-1000.0f, 1000.0f);
    static ScatterPointSet sets[3];
    for (int i = 0; i < kPoints; ++i) {
        DepthSortedPoint& e = entries[i];
        e.z = order == Random ? uniform(rng) : order == Equal ? 5.0f : float(i) * 0.001f;
        e.source = &sets[i % 3];
    }
    return entries;
}

void BM_DepthSort(benchmark::State& state)
{
    const std::vector<DepthSortedPoint> entries = makeEntries(Order(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        PointDepthSorter sorter(kPoints, 0, 0, 0, 0, 0, 1);
        for (const DepthSortedPoint& e : entries)
            sorter.addPoint(e);
        state.ResumeTiming();
        sorter.sortAndBatch();
        benchmark::DoNotOptimize(sorter.batchCount());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DepthSort)->Arg(Random)->Arg(Equal)->Arg(Ascending)->Unit(benchmark::kMillisecond);

// The baseline: copying the same entries once.
void BM_PlainCopy(benchmark::State& state)
{
    const std::vector<DepthSortedPoint> entries = makeEntries(Order(state.range(0)));
    std::vector<DepthSortedPoint> copy(kPoints);
    for (auto _ : state) {
        std::copy(entries.begin(), entries.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainCopy)->Arg(Random)->Arg(Equal)->Arg(Ascending)->Unit(benchmark::kMillisecond);

// --- Frames ---

// Made by main when frames are timed, and removed when it returns.
QTemporaryDir* s_dataDir = nullptr;

QTemporaryDir* dataDir()
{
    return s_dataDir;
}

// A frame that drew nothing timed nothing: the run must not pass as a measurement.
bool s_emptyFrame = false;

// The run-time data the frames read from the working directory; empty when all is there.
QStringList missingRunData()
{
    QStringList missing;
    for (const char* path : { "Shaders/HeatMap.vsh", "Shaders/HeatMap.fsh", "ScatterPlot/HeatMap" })
        if (!QFileInfo::exists(QString::fromLatin1(path)))
            missing << QDir::current().absoluteFilePath(QString::fromLatin1(path));
    return missing;
}

QString positionsDatabase()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dataDir()->filePath("positions.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, "bench_scatter3d_setup");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE pos (PositionX REAL, PositionY REAL, PositionZ REAL, Intensity REAL, TimestampNumeric REAL)");
        db.transaction();
        q.prepare("INSERT INTO pos VALUES (?, ?, ?, ?, ?)");
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> uniform(0.0, 100.0);
        for (int i = 0; i < 2048; ++i) {
            q.addBindValue(uniform(rng));
            q.addBindValue(uniform(rng));
            q.addBindValue(uniform(rng));
            q.addBindValue(uniform(rng) / 100.0);
            q.addBindValue(double(i));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench_scatter3d_setup");
    BenchSupport::mainWindow()->loadDatabase(path);
    return path;
}

ScatterPlotWindow* openWindow(int tabs, bool heatMap)
{
    Lumivane* main = BenchSupport::mainWindow();
    main->resize(1200, 1000);
    const QString db = positionsDatabase();
    QStringList queries;
    QStringList databases;
    for (int i = 0; i < tabs; ++i) {
        queries << "SELECT * FROM pos";
        databases << db;
    }
    ScatterPlotWindow* window = main->createScatterPlotWindow(queries, databases, heatMap);
    // The GL view draws once X has mapped it.
    for (int i = 0; i < 200 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return window;
}

void runFrames(benchmark::State& state, ScatterPlotWindow* window)
{
    ScatterPlotWidget* view = window->widget();
    view->updateGL();
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        timer.start();
        view->updateGL();
        view->makeCurrent();
        glFinish();
        nanoseconds += timer.nsecsElapsed();
    }
    const double frameMs = double(nanoseconds) / 1e6 / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["timer_share"] = frameMs / ScatterPlotWidget::RepaintInterval;
    state.counters["points"] = view->lastFrame().pointsDrawn;
    state.counters["labels"] = view->lastFrame().labels;
    if (view->lastFrame().pointsDrawn == 0) {
        s_emptyFrame = true;
        state.SkipWithError("the frame drew no points");
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FrameHeatMap10x2048(benchmark::State& state)
{
    ScatterPlotWindow* window = openWindow(10, true);
    // A time step holding every row: 2,048 points per tab.
    for (ScatterPlotPointTab* tab : window->tabs())
        tab->animatedModel()->setAnimationRange(0, 2047, 0, 2047);
    runFrames(state, window);
}

void BM_FrameScatter4x2047(benchmark::State& state)
{
    ScatterPlotWindow* window = openWindow(4, false);
    window->ticksPerPlaneSpinbox->setValue(int(state.range(0)));
    runFrames(state, window);
}
}

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> data;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        app.reset(new QApplication(argc, argv));
        SqliteDriver::registerDriver();
        // The view reads its shaders and images from the working directory.
        const QString runDir = QString::fromLocal8Bit(qgetenv("LV_RUN_DIR"));
        if (!runDir.isEmpty() && !QDir::setCurrent(runDir)) {
            std::fprintf(stderr, "bench_scatter3d: LV_RUN_DIR \"%s\" is not a folder\n",
                qPrintable(runDir));
            return 2;
        }
        const QStringList missing = missingRunData();
        if (!missing.isEmpty()) {
            std::fprintf(stderr,
                "bench_scatter3d: the run-time data is missing (set LV_RUN_DIR to the build's "
                "run folder):\n  %s\n",
                qPrintable(missing.join("\n  ")));
            return 2;
        }
        data.reset(new QTemporaryDir);
        s_dataDir = data.get();
        benchmark::RegisterBenchmark("BM_FrameHeatMap10x2048", BM_FrameHeatMap10x2048)
            ->Unit(benchmark::kMillisecond)->Iterations(60);
        benchmark::RegisterBenchmark("BM_FrameScatter4x2047", BM_FrameScatter4x2047)
            ->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(60);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_emptyFrame) {
        std::fprintf(stderr, "bench_scatter3d: a frame drew no points; its time means nothing\n");
        return 1;
    }
    return 0;
}
