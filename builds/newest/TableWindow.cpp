/*
 * Wires the table window body to its own animated model: queries go to the window host, and
 * animation range and stop calls reach the model before the window's matching notification.
 */
#include "builds/newest/TableWindow.h"

#include "core/WindowHost.h"

TableWindow::TableWindow(QWidget* parent, Qt::WindowFlags flags)
    : TableWindowBody(parent, flags)
{
}

TableWindow::~TableWindow()
{
    // The views read this model, which goes before the body does.
    deleteViews();
}

void TableWindow::runQueries(const QStringList& queries, const QStringList& databaseNames)
{
    // Without a host instance the queries are not run.
    if (WindowHost* host = WindowHost::instance())
        host->runViewQueries(*this, queries, databaseNames);
}

void TableWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    animationRangeChanged(firstRow, lastRow);
}

void TableWindow::stopAnimation()
{
    AnimatedModel::stopAnimation();
    animationStopped();
}
