// The tool's actions that hand its results to other windows: the seven views, Clone, the
// image double-click, and the help and wizard boxes.
#include "views/query/SQLQueryTool.h"

#include <QImage>

#include "app/Lumivane.h"
#include "core/ImageDecoding.h"
#include "core/Prompts.h"
#include "views/image/ImageViewer.h"
#include "views/query/SQLQueryToolHelp.h"

namespace {

// False, after the warning, when there is no result to hand to another window.
bool hasQueriesToDisplay(SQLQueryTool* tool, const QStringList& queries)
{
    if (!queries.isEmpty() && !queries.first().isEmpty())
        return true;
    Prompts::instance().message(QMessageBox::Warning, tool, "No queries to display",
        "Type an SQL query and press execute, or click on the tree view to generate a query "
        "automatically.",
        QMessageBox::Ok);
    return false;
}

// Runs the input tabs (unless they are what ran last) and opens the result tabs' statements
// as the view, titled `titleBase` and the database the new window reports.
void openResultsAs(SQLQueryTool* tool, Lumivane::ResultView view, const QString& titleBase)
{
    if (!g_mainWindow)
        return;
    if (!g_mainWindow->hasResultView(view)) {
        // Nothing runs and nothing opens: the action must not look as if it worked.
        Prompts::instance().message(QMessageBox::Information, tool, "View not available",
            QString("The %1 view is not available in this build.").arg(titleBase),
            QMessageBox::Ok);
        return;
    }

    tool->execute(false);
    QStringList queries;
    QStringList databases;
    tool->collectResultQueries(queries, databases);
    if (!hasQueriesToDisplay(tool, queries))
        return;

    QString databaseName;
    if (QWidget* window = g_mainWindow->openResultView(view, queries, databases, databaseName))
        g_mainWindow->setNumberedWindowTitle(window, titleBase, databaseName);
}

}

void SQLQueryTool::on_actionTable_activated()
{
    openResultsAs(this, Lumivane::TableResult, "Table");
}

void SQLQueryTool::on_actionLine_Graph_activated()
{
    openResultsAs(this, Lumivane::LineGraphResult, "Line Graph");
}

void SQLQueryTool::on_actionHistogram_activated()
{
    openResultsAs(this, Lumivane::HistogramResult, "Histogram");
}

void SQLQueryTool::on_actionPie_Chart_activated()
{
    openResultsAs(this, Lumivane::PieChartResult, "Pie Chart");
}

void SQLQueryTool::on_actionHeat_Map_activated()
{
    openResultsAs(this, Lumivane::HeatMapResult, "Heat Map");
}

void SQLQueryTool::on_actionBubble_Chart_activated()
{
    openResultsAs(this, Lumivane::SymbolChartResult, "Symbol Chart");
}

void SQLQueryTool::on_actionScatter_Plot_activated()
{
    openResultsAs(this, Lumivane::ScatterPlotResult, "Scatter Plot");
}

void SQLQueryTool::on_actionNew_activated()
{
    // The clone gets the results on display now, not those of the run below.
    QStringList queries;
    QStringList databases;
    collectResultQueries(queries, databases);
    execute(false);
    if (g_mainWindow)
        g_mainWindow->openSQLQueryTool(queries, databases);
}

void SQLQueryTool::on_tableView_doubleClicked(const QModelIndex& index)
{
    QImage image;
    if (!g_mainWindow || !loadImageFromIndex(index, image))
        return;
    ImageViewer* viewer = g_mainWindow->createImageViewer();
    g_mainWindow->setNumberedWindowTitle(viewer, "Image Viewer", QString());
    // The image comes from a cell, not from a file.
    viewer->setImage(image, QString());
}

void SQLQueryTool::on_actionHow_Do_I_activated()
{
    auto* help = new SQLQueryToolHelp(QMessageBox::Information, "SQL Query Tool Help",
        "Not Done Yet", QMessageBox::Ok, this,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setModal(false);
    help->show();
}

void SQLQueryTool::on_actionWizard_activated()
{
    Prompts::instance().message(QMessageBox::Information, this, "TODO", "Not done yet.",
        QMessageBox::Ok);
}
