#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerQueryEdit.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "core/WindowHost.h"
#include "views/pie/PieWidget.h"

namespace {

// The container ran its query when it was made; the body asks for it again when it
// initialises or applies a saved state, which must not run a statement twice. Another query
// runs on the container's own connection (the database file cannot change).
void runOnContainer(AnimatedModelContainer& container, const QStringList& queries,
    const QStringList& databaseNames)
{
    const int pairs = qMin(queries.size(), databaseNames.size());
    if (pairs == 0)
        return;
    const QString query = queries.at(pairs - 1);
    if (query == container.queryText())
        return;
    container.runQuery(query);
}

}

ContainerTableWindow::ContainerTableWindow(QWidget* parent, const QString& query,
    const QString& tickDefinition, const QString& databaseFile, Qt::WindowFlags flags,
    bool fromFile)
    : TableWindowBody(parent, flags)
    , AnimatedModelContainer(query, tickDefinition, databaseFile, fromFile)
{
}

ContainerTableWindow::~ContainerTableWindow()
{
    // The views read the container's model, which goes before the body does.
    deleteViews();
}

void ContainerTableWindow::runQueries(const QStringList& queries, const QStringList& databaseNames)
{
    runOnContainer(*this, queries, databaseNames);
}

void ContainerTableWindow::typedStatementRan(const QString& statement)
{
    if (WindowHost* host = WindowHost::instance())
        host->addToQueryClipboard(statement);
}

void ContainerTableWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    AnimatedModelContainer::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    animationRangeChanged(firstRow, lastRow);
}

void ContainerTableWindow::stopAnimation()
{
    AnimatedModelContainer::stopAnimation();
    animationStopped();
}

ContainerPieWindow::ContainerPieWindow(QWidget* parent, const QString& query,
    const QString& tickDefinition, const QString& databaseFile, Qt::WindowFlags flags,
    bool fromFile)
    : PieWindowBody(parent, flags)
    , AnimatedModelContainer(query, tickDefinition, databaseFile, fromFile)
{
}

ContainerPieWindow::~ContainerPieWindow() = default;

void ContainerPieWindow::runQueries(const QStringList& queries, const QStringList& databaseNames)
{
    runOnContainer(*this, queries, databaseNames);
}

void ContainerPieWindow::on_actionEdit_SQL_triggered(bool)
{
    if (editContainerQuery(*this).isEmpty())
        return;
    updateSlices();
    if (pieWidget())
        pieWidget()->repaint();
}

void ContainerPieWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    AnimatedModelContainer::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    animationRangeChanged();
}

void ContainerPieWindow::stopAnimation()
{
    AnimatedModelContainer::stopAnimation();
    animationRangeChanged();
}
