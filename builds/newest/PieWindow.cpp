/*
 * Hooks the pie window's query running to the main window host, and its animation range changes to
 * a notification.
 */
#include "builds/newest/PieWindow.h"

#include "core/WindowHost.h"

PieWindow::PieWindow(QWidget* parent, Qt::WindowFlags flags)
    : PieWindowBody(parent, flags)
{
}

PieWindow::~PieWindow() = default;

void PieWindow::runQueries(const QStringList& queries, const QStringList& databaseNames)
{
    if (WindowHost* host = WindowHost::instance())
        host->runViewQueries(*this, queries, databaseNames);
}

void PieWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    // Base state is updated first so animationRangeChanged sees the new range.
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    animationRangeChanged();
}

void PieWindow::stopAnimation()
{
    AnimatedModel::stopAnimation();
    animationRangeChanged();
}
