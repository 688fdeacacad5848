// The 2D plot window on a 1M-row result: a line-graph replot against a bare curve with the same
// samples on a plot of the same size; building the samples from the result against the
// result's own fetch-all; a symbol chart drawn by size groups against one call per point; and
// a timeline step on a window of four tabs (replots and column reads per step).
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindow.h"
#include "views/plot2d/QwtWindowTab.h"

#include <QApplication>
#include <QImage>
#include <QSqlQueryModel>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_renderer.h>
#include <qwt_symbol.h>

#include <random>

namespace {
const int kRows = 1000000;
const char* const kQuery = "SELECT TimestampNumeric, BytesSent, Ping FROM defaultNetworkStatisticsTable";

QString database()
{
    const QString path = BenchSupport::cachedStatisticsDatabase(kRows, false);
    Lumivane* main = BenchSupport::mainWindow();
    if (!main->databases().contains(path))
        main->loadDatabase(path);
    return path;
}

QwtWindow* lineGraph(int tabs)
{
    static QwtWindow* windows[5] = {};
    if (!windows[tabs]) {
        QStringList queries;
        QStringList databases;
        for (int i = 0; i < tabs; ++i) {
            queries << kQuery;
            databases << database();
        }
        windows[tabs] = BenchSupport::mainWindow()->createQwtWindow(queries, databases, 0);
        QCoreApplication::processEvents();
    }
    return windows[tabs];
}

void immediate(QwtPlot* plot)
{
    if (auto* canvas = qobject_cast<QwtPlotCanvas*>(plot->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
}

// The window's replot of its 1M-point line graph, painted at once.
void BM_LineGraphReplot_QwtWindow(benchmark::State& state)
{
    QwtWindow* window = lineGraph(1);
    immediate(window->plot());
    for (auto _ : state)
        window->replot();
    state.counters["points"] = window->tabs().first()->curve()->dataSize();
    state.counters["plotWidth"] = window->plot()->canvas()->width();
}

// A bare curve with the same samples on a plot of the same size.
void BM_LineGraphReplot_BareCurve(benchmark::State& state)
{
    QwtWindow* window = lineGraph(1);
    const QwtSymbolCurve* source = window->tabs().first()->curve();
    QVector<QPointF> samples;
    samples.reserve(int(source->dataSize()));
    for (size_t i = 0; i < source->dataSize(); ++i)
        samples << source->sample(int(i));
    QwtPlot plot;
    plot.setCanvasBackground(Qt::white);
    plot.resize(window->plot()->size());
    QwtPlotCurve curve;
    curve.setSamples(samples);
    curve.attach(&plot);
    plot.show();
    immediate(&plot);
    plot.replot();
    QCoreApplication::processEvents();
    for (auto _ : state)
        plot.replot();
    curve.detach();
    state.counters["points"] = samples.size();
    state.counters["plotWidth"] = plot.canvas()->width();
}

// Building the curve and histogram from the result: every column read again from the model.
void BM_BuildSamplesFromResult(benchmark::State& state)
{
    QwtWindowTab* tab = lineGraph(1)->tabs().first();
    for (auto _ : state) {
        tab->forgetColumns();
        tab->updateCurveData(true);
    }
    state.counters["columnsRead"] = tab->columnCache().columnReads();
}

// A data-setting change once the columns are held: no reading of the result.
void BM_BuildSamplesFromHeldColumns(benchmark::State& state)
{
    QwtWindowTab* tab = lineGraph(1)->tabs().first();
    for (auto _ : state)
        tab->updateCurveData(true);
}

// The result's own fetch-all, for comparison with building the samples.
void BM_FetchAllOfTheResult(benchmark::State& state)
{
    const QString path = database();
    int rows = 0;
    for (auto _ : state) {
        AnimatedModel model;
        model.setQuery(kQuery, QString(), path);
        rows = rowCountFetchAll(model.model());
    }
    state.counters["rows"] = rows;
}

// 1M symbols of 30 sizes drawn into an 800 x 600 image, grouped by size (1) or one call per
// point (0).
void BM_SymbolChart(benchmark::State& state)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coordinate(0, 1);
    std::uniform_int_distribution<int> size(1, 30);
    QVector<double> xs(kRows), ys(kRows), sizes(kRows);
    for (int i = 0; i < kRows; ++i) {
        xs[i] = coordinate(rng);
        ys[i] = coordinate(rng);
        sizes[i] = size(rng) + 0.5;
    }
    QwtPlot plot;
    plot.setAxisScale(QwtPlot::xBottom, 0, 1);
    plot.setAxisScale(QwtPlot::yLeft, 0, 1);
    plot.resize(800, 600);
    QwtSymbolCurve curve;
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::gray), QPen(Qt::black, 0), QSize(12, 12)));
    curve.setSamples(xs, ys);
    curve.setSizes(sizes);
    curve.setGroupedSymbols(state.range(0) != 0);
    curve.attach(&plot);
    QImage image(800, 600, QImage::Format_RGB32);
    QwtPlotRenderer renderer;
    for (auto _ : state) {
        image.fill(Qt::white);
        renderer.renderTo(&plot, image);
    }
    curve.detach();
    state.counters["symbols"] = kRows;
}

// One timeline step on a window of four 1M-row tabs: the markers move, the plot is drawn once.
void BM_TimelineStepFourTabs(benchmark::State& state)
{
    Lumivane* main = BenchSupport::mainWindow();
    QwtWindow* window = lineGraph(4);
    immediate(window->plot());
    main->timestampColumnComboBox->setCurrentText("TimestampNumeric");
    main->recomputeTimelineRange();
    int reads = 0;
    for (QwtWindowTab* tab : window->tabs())
        reads += tab->columnCache().columnReads();
    const int replots = window->replotCount();
    double t = 1000;
    int steps = 0;
    for (auto _ : state) {
        main->timelineSlider->setValue(t);
        main->syncModelsToSlider();
        QCoreApplication::processEvents();
        t += 10;
        ++steps;
    }
    int readsAfter = 0;
    for (QwtWindowTab* tab : window->tabs())
        readsAfter += tab->columnCache().columnReads();
    state.counters["tabs"] = window->tabs().size();
    state.counters["replotsPerStep"] = double(window->replotCount() - replots) / qMax(1, steps);
    state.counters["columnReadsPerStep"] = double(readsAfter - reads) / qMax(1, steps);
}
}

BENCHMARK(BM_LineGraphReplot_QwtWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LineGraphReplot_BareCurve)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BuildSamplesFromResult)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildSamplesFromHeldColumns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FetchAllOfTheResult)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SymbolChart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TimelineStepFourTabs)->Unit(benchmark::kMillisecond)->Iterations(20);

LV_BENCHMARK_MAIN();
