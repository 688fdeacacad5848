// View factories of the main window: the windows that show query results over time. Each one
// creates its window with the main window as parent, lets it run its queries, puts it into the
// workspace and returns it; callers give the title.
#include "app/Lumivane.h"

#include "builds/newest/PieWindow.h"
#include "builds/newest/TableWindow.h"
#include "builds/newest/GlewHeatMapRenderer.h"
#include "views/plot2d/QwtWindow.h"
#include "views/scatter3d/ScatterPlotWindow.h"

TableWindow* Lumivane::createTableWindow(QStringList queries, QStringList databases)
{
    auto* window = new TableWindow(this, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases);
    addWorkspaceWindow(window);
    return window;
}

PieWindow* Lumivane::createPieWindow(QStringList queries, QStringList databases)
{
    auto* window = new PieWindow(this, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases);
    addWorkspaceWindow(window);
    return window;
}

QwtWindow* Lumivane::createQwtWindow(QStringList queries, QStringList databases, int plotType)
{
    auto* window = new QwtWindow(this, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases, plotType);
    addWorkspaceWindow(window);
    return window;
}

ScatterPlotWindow* Lumivane::createScatterPlotWindow(QStringList queries, QStringList databases,
    bool heatMap)
{
    auto* window = new ScatterPlotWindow(this, Qt::WindowStaysOnTopHint, newestScatterPlotOptions());
    window->initialize(queries, databases, heatMap);
    addWorkspaceWindow(window);
    return window;
}
