// The tool's actions that hand its results to other windows. The windows they open are not
// part of the program yet; until they are, the actions say so instead of pretending to work.
#include "views/query/SQLQueryTool.h"

namespace {
void notAvailable(SQLQueryTool* tool, const QString& what)
{
    tool->Ui::SQLQueryToolClass::statusBar->showMessage(SQLQueryTool::tr("%1 is not available yet.").arg(what), 5000);
}
}

void SQLQueryTool::on_actionHow_Do_I_activated() { notAvailable(this, tr("Help")); }
void SQLQueryTool::on_actionNew_activated() { notAvailable(this, tr("Clone")); }
void SQLQueryTool::on_actionTable_activated() { notAvailable(this, tr("Table")); }
void SQLQueryTool::on_actionLine_Graph_activated() { notAvailable(this, tr("Line Graph")); }
void SQLQueryTool::on_actionHistogram_activated() { notAvailable(this, tr("Histogram")); }
void SQLQueryTool::on_actionPie_Chart_activated() { notAvailable(this, tr("Pie Chart")); }
void SQLQueryTool::on_actionHeat_Map_activated() { notAvailable(this, tr("Heat Map")); }
void SQLQueryTool::on_actionBubble_Chart_activated() { notAvailable(this, tr("Symbol Chart")); }
void SQLQueryTool::on_actionScatter_Plot_activated() { notAvailable(this, tr("Scatter Plot")); }
void SQLQueryTool::on_actionWizard_activated() { notAvailable(this, tr("Wizard")); }
void SQLQueryTool::on_tableView_doubleClicked(const QModelIndex& index) { }
