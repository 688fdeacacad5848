// Opening query results as a view: which view factory serves which view kind, and the
// database name each kind of window reports for its title. The SQL query tool knows only the
// kinds; a window kind becomes available by giving it an opener here.
#include "app/Lumivane.h"

#include "views/pie/PieWindow.h"
#include "views/plot2d/QwtWindow.h"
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

template <int PlotType>
QWidget* openPlot2d(Lumivane& main, const QStringList& queries, const QStringList& databases,
    QString& databaseName)
{
    QwtWindow* window = main.createQwtWindow(queries, databases, PlotType);
    if (window)
        databaseName = window->databaseName();
    return window;
}

// The 3D scatter plot window (heat map on or off) is not part of this build yet: its kinds
// have no opener.
Opener openerFor(Lumivane::ResultView view)
{
    switch (view) {
    case Lumivane::TableResult:
        return &openTable;
    case Lumivane::PieChartResult:
        return &openPieChart;
    case Lumivane::LineGraphResult:
        return &openPlot2d<QwtWindow::LineGraph>;
    case Lumivane::HistogramResult:
        return &openPlot2d<QwtWindow::Histogram>;
    case Lumivane::SymbolChartResult:
        return &openPlot2d<QwtWindow::SymbolChart>;
    case Lumivane::HeatMapResult:
    case Lumivane::ScatterPlotResult:
        break;
    }
    return nullptr;
}

}

bool Lumivane::hasResultView(ResultView view) const
{
    return !m_withheldViews.contains(view) && openerFor(view) != nullptr;
}

QWidget* Lumivane::openResultView(ResultView view, const QStringList& queries,
    const QStringList& databases, QString& databaseName)
{
    databaseName.clear();
    const Opener opener = hasResultView(view) ? openerFor(view) : nullptr;
    if (!opener)
        return nullptr;
    // A window must never pair a query with a database past the end of the other list.
    const int pairs = qMin(queries.size(), databases.size());
    return opener(*this, queries.mid(0, pairs), databases.mid(0, pairs), databaseName);
}
