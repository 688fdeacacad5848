// The tool's actions that hand its results to other windows: the seven views, Clone, the
// image double-click, and the help and wizard boxes.
#include "views/query/SQLQueryTool.h"

#include <QImage>

#include "core/ImageDecoding.h"
#include "core/Prompts.h"
#include "core/WindowHost.h"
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
void openResultsAs(SQLQueryTool* tool, WindowHost::ResultView view, const QString& titleBase)
{
    WindowHost* host = WindowHost::instance();
    if (!host)
        return;
    if (!host->hasResultView(view)) {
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
    if (QWidget* window = host->openResultView(view, queries, databases, databaseName))
        host->setNumberedWindowTitle(window, titleBase, databaseName);
}

}

void SQLQueryTool::on_actionTable_activated()
{
    openResultsAs(this, WindowHost::TableResult, "Table");
}

void SQLQueryTool::on_actionLine_Graph_activated()
{
    openResultsAs(this, WindowHost::LineGraphResult, "Line Graph");
}

void SQLQueryTool::on_actionHistogram_activated()
{
    openResultsAs(this, WindowHost::HistogramResult, "Histogram");
}

void SQLQueryTool::on_actionPie_Chart_activated()
{
    openResultsAs(this, WindowHost::PieChartResult, "Pie Chart");
}

void SQLQueryTool::on_actionHeat_Map_activated()
{
    openResultsAs(this, WindowHost::HeatMapResult, "Heat Map");
}

void SQLQueryTool::on_actionBubble_Chart_activated()
{
    openResultsAs(this, WindowHost::SymbolChartResult, "Symbol Chart");
}

void SQLQueryTool::on_actionScatter_Plot_activated()
{
    openResultsAs(this, WindowHost::ScatterPlotResult, "Scatter Plot");
}

void SQLQueryTool::on_actionNew_activated()
{
    // The clone gets the results on display now, not those of the run below.
    QStringList queries;
    QStringList databases;
    collectResultQueries(queries, databases);
    execute(false);
    if (WindowHost* host = WindowHost::instance())
        host->openSQLQueryTool(queries, databases);
}

void SQLQueryTool::on_tableView_doubleClicked(const QModelIndex& index)
{
    QImage image;
    WindowHost* host = WindowHost::instance();
    if (!host || !loadImageFromIndex(index, image))
        return;
    // The image comes from a cell, not from a file.
    host->openImageViewer(image);
}

void SQLQueryTool::on_actionHow_Do_I_activated()
{
    showSQLQueryToolHelp(this);
}

void SQLQueryTool::on_actionWizard_activated()
{
    showSQLQueryToolWizard(this);
}
