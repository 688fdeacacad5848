// The views a query result opens as in this build: which view factory serves which view kind,
// and the database name each kind of window reports for its title.
#include "app/Lumivane.h"

#include "builds/newest/PieWindow.h"
#include "builds/newest/TableWindow.h"
#include "views/plot2d/QwtWindow.h"
#include "views/scatter3d/ScatterPlotWindow.h"

namespace {

// Each opener returns the new window, or null when the main window creates none; databaseName is
// written only on success, so on failure the caller's string keeps its previous value.
QWidget* openTable(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName)
{
    TableWindow* window = main.createTableWindow(queries, databases);
    if (window)
        databaseName = window->databaseName();
    return window;
}

QWidget* openPieChart(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName)
{
    PieWindow* window = main.createPieWindow(queries, databases);
    if (window)
        databaseName = window->databaseName();
    return window;
}

// PlotType is a template argument so each 2D plot kind gets its own three-argument function that
// can be bound without an extra placeholder.
template <int PlotType>
QWidget* openPlot2d(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName)
{
    QwtWindow* window = main.createQwtWindow(queries, databases, PlotType);
    if (window)
        databaseName = window->databaseName();
    return window;
}

// One function serves both heat maps and scatter plots; heatMap is fixed when the opener is bound.
QWidget* openScatterPlot(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName, bool heatMap)
{
    ScatterPlotWindow* window = main.createScatterPlotWindow(queries, databases, heatMap);
    if (window)
        databaseName = window->databaseName();
    return window;
}

}

void registerNewestResultViews(Lumivane& main)
{
    using namespace std::placeholders;
    // std::ref binds a reference to main rather than a copy, so main must outlive the openers; _1
    // to _3 pass on the queries, the database names and the name to report.
    main.setResultViewOpener(WindowHost::TableResult, std::bind(&openTable, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::PieChartResult, std::bind(&openPieChart, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::LineGraphResult,
        std::bind(&openPlot2d<QwtWindow::LineGraph>, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::HistogramResult,
        std::bind(&openPlot2d<QwtWindow::Histogram>, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::SymbolChartResult,
        std::bind(&openPlot2d<QwtWindow::SymbolChart>, std::ref(main), _1, _2, _3));
    // HeatMapResult and ScatterPlotResult differ only in the bound flag.
    main.setResultViewOpener(WindowHost::HeatMapResult,
        std::bind(&openScatterPlot, std::ref(main), _1, _2, _3, true));
    main.setResultViewOpener(WindowHost::ScatterPlotResult,
        std::bind(&openScatterPlot, std::ref(main), _1, _2, _3, false));
}
