// The views a query result opens as in this build: which view factory serves which view kind,
// and the database name each kind of window reports for its title.
#include "app/Lumivane.h"

#include "builds/newest/PieWindow.h"
#include "builds/newest/TableWindow.h"
#include "views/plot2d/QwtWindow.h"

namespace {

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

}

// The 3D scatter plot window (heat map on or off) is not part of this build yet: its kinds
// have no opener.
void registerNewestResultViews(Lumivane& main)
{
    using namespace std::placeholders;
    main.setResultViewOpener(WindowHost::TableResult, std::bind(&openTable, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::PieChartResult, std::bind(&openPieChart, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::LineGraphResult,
        std::bind(&openPlot2d<QwtWindow::LineGraph>, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::HistogramResult,
        std::bind(&openPlot2d<QwtWindow::Histogram>, std::ref(main), _1, _2, _3));
    main.setResultViewOpener(WindowHost::SymbolChartResult,
        std::bind(&openPlot2d<QwtWindow::SymbolChart>, std::ref(main), _1, _2, _3));
}
