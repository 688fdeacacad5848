// Opening query results as a view: which view factory serves which view kind, and the
// database name each kind of window reports for its title. The SQL query tool knows only the
// kinds; a window kind becomes available by giving it an opener here.
#include "app/Lumivane.h"

#include "views/pie/PieWindow.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "views/table/TableWindow.h"

namespace {

using Opener = QWidget* (*)(Lumivane& main, const QStringList& queries,
    const QStringList& databases, QString& databaseName);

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

QWidget* openScatterPlot(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName, bool heatMap)
{
    ScatterPlotWindow* window = main.createScatterPlotWindow(queries, databases, heatMap);
    if (window)
        databaseName = window->databaseName();
    return window;
}

QWidget* openHeatMap(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName)
{
    return openScatterPlot(main, queries, databases, databaseName, true);
}

QWidget* openPlainScatterPlot(Lumivane& main, const QStringList& queries,
    const QStringList& databases, QString& databaseName)
{
    return openScatterPlot(main, queries, databases, databaseName, false);
}

// The 2D plot window (line graph 0, histogram 1, symbol chart 2) is not part of this build
// yet: its kinds have no opener.
Opener openerFor(Lumivane::ResultView view)
{
    switch (view) {
    case Lumivane::TableResult:
        return &openTable;
    case Lumivane::PieChartResult:
        return &openPieChart;
    case Lumivane::HeatMapResult:
        return &openHeatMap;
    case Lumivane::ScatterPlotResult:
        return &openPlainScatterPlot;
    case Lumivane::LineGraphResult:
    case Lumivane::HistogramResult:
    case Lumivane::SymbolChartResult:
        break;
    }
    return nullptr;
}

}

bool Lumivane::hasResultView(ResultView view) const
{
    return openerFor(view) != nullptr;
}

QWidget* Lumivane::openResultView(ResultView view, const QStringList& queries,
    const QStringList& databases, QString& databaseName)
{
    databaseName.clear();
    const Opener opener = openerFor(view);
    if (!opener)
        return nullptr;
    // A window must never pair a query with a database past the end of the other list.
    const int pairs = qMin(queries.size(), databases.size());
    return opener(*this, queries.mid(0, pairs), databases.mid(0, pairs), databaseName);
}
