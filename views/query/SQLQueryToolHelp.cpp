/*
 * Shows the SQL query tool's help as a message box parented to the tool that does not block it,
 * and the wizard action's message through the shared prompts.
 */
#include "views/query/SQLQueryToolHelp.h"

#include "core/Prompts.h"

SQLQueryToolHelp::SQLQueryToolHelp(QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent,
    Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    setupUi(this);
}

void showSQLQueryToolHelp(QWidget* tool)
{
    auto* help = new SQLQueryToolHelp(QMessageBox::Information, "SQL Query Tool Help",
        "Not Done Yet", QMessageBox::Ok, tool, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Deleted when closed, since no pointer to the box is kept after show() returns.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setModal(false);
    help->show();
}

void showSQLQueryToolWizard(QWidget* tool)
{
    Prompts::instance().message(QMessageBox::Information, tool, "TODO", "Not done yet.",
        QMessageBox::Ok);
}
