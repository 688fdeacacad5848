/*
 * Implements the 2D plot and 3D scatter plot windows, each over its own query container. The
 * window body is built first; then the container opens its connection and runs the query. Each
 * destructor detaches or removes whatever reads the container's model, because the container is
 * destroyed before the body. When the Edit Query dialog runs a statement, showNewResult refills
 * the tabs and redraws. Timeline calls reach the container first and then the window's markers or
 * plot.
 */
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"

#include "builds/earlier/ContainerQueryEdit.h"
#include "builds/earlier/EarlierHeatMap.h"
#include "views/plot2d/QwtModelScaleDraw.h"
#include "views/plot2d/QwtWindowTab.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"

// --- 2D plot ---

ContainerQwtWindow::ContainerQwtWindow(QWidget* parent, const QString& query,
    const QString& tickDefinition, const QString& databaseFile, Qt::WindowFlags flags,
    bool fromFile)
    : QwtWindow(parent, flags)
    , AnimatedModelContainer(query, tickDefinition, databaseFile, fromFile)
{
}

ContainerQwtWindow::~ContainerQwtWindow()
{
    // The tabs and the label scales read the container's model, which goes before the body.
    leftScaleDraw()->setModel(nullptr, QString());
    bottomScaleDraw()->setModel(nullptr, QString());
    // Tabs are removed after the scale draws are detached, while the container's model still
    // exists.
    removeAllTabs();
}

void ContainerQwtWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    // The container takes the range first; the plot's two time markers then move to the same rows
    // and timestamps.
    AnimatedModelContainer::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    setTimeMarkers(firstRow, lastRow, firstTimestamp, lastTimestamp);
}

void ContainerQwtWindow::stopAnimation()
{
    AnimatedModelContainer::stopAnimation();
    // The plot is redrawn only after the container has stopped animating.
    replot();
}

void ContainerQwtWindow::on_actionEditSQL_triggered(bool)
{
    // An empty return means nothing changed, including when there is no window host, so the plot
    // is left as it was.
    if (!editContainerQuery(*this).isEmpty())
        showNewResult();
}

void ContainerQwtWindow::showNewResult()
{
    // Kept columns are dropped first, so the new result's columns are not matched against those
    // saved with the file's query.
    forgetKeptColumns();
    // The tabs share this window's rows, so setting their query only refills them.
    for (QwtWindowTab* tab : tabs())
        tab->setQuery(queryText(), databaseName());
    // The combo boxes are refilled from the new columns before the scale columns are applied, and
    // replot comes last.
    fillScaleComboBoxes();
    applyLeftScaleColumn();
    applyBottomScaleColumn();
    replot();
}

// --- 3D scatter plot ---

ScatterPlotOptions ContainerScatterPlotWindow::earlierOptions()
{
    ScatterPlotOptions options;
    // The factory reads the profile when each view is made, not here.
    options.heatMapRendererFactory = earlierHeatMapRendererFactory();
    return options;
}

ContainerScatterPlotWindow::ContainerScatterPlotWindow(QWidget* parent, const QString& query,
    const QString& tickDefinition, const QString& databaseFile, Qt::WindowFlags flags,
    bool fromFile, const ScatterPlotOptions& options)
    : ScatterPlotWindow(parent, flags, options)
    , AnimatedModelContainer(query, tickDefinition, databaseFile, fromFile)
{
}

ContainerScatterPlotWindow::~ContainerScatterPlotWindow()
{
    // The point tabs read the container's model, which goes before the body.
    releaseTextures();
    // Textures are released before the tabs are removed, and both happen while the model still
    // exists.
    removeAllTabs();
}

void ContainerScatterPlotWindow::on_actionEdit_SQL_triggered(bool)
{
    if (!editContainerQuery(*this).isEmpty())
        showNewResult();
}

void ContainerScatterPlotWindow::showNewResult()
{
    for (ScatterPlotPointTab* tab : tabs()) {
        tab->forgetKeptColumns();
        tab->fillColumnComboBoxes();
    }
    // The view is repainted, and that is when the tabs pick up rows.
    widget()->update();
}
