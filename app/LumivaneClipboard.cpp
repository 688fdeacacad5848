/*
 * Records the statements the user runs and feeds them back to SQL query tools. Depending on the
 * build profile, a statement goes either into the query clipboard, a list kept newest first, or
 * into the Last Query box, from which a button copies it into the list. A window counts as a query
 * tool when its title, up to the first colon, matches the tool's title. In self-filling builds a
 * single click runs an entry in the active tool; otherwise a double click appends the entry's text
 * to it.
 */
#include "app/Lumivane.h"

#include "core/BuildProfile.h"
#include "core/Prompts.h"
#include "core/QueryClipboardTarget.h"
#include "core/Workspace.h"
#include "views/query/SQLQueryTool.h"

namespace {
const char* const SQLQueryToolTitle = "SQL Query Tool";

bool isSQLQueryToolTitle(const QString& title)
{
    // section(':', 0, 0) keeps only the text before the first colon, so "SQL Query Tool:3"
    // matches; a title with no colon is compared whole.
    return title.section(QLatin1Char(':'), 0, 0) == QLatin1String(SQLQueryToolTitle);
}
}

void Lumivane::recordStatement(const QString& statement)
{
    if (BuildProfile::current().selfFillingQueryClipboard)
        addToQueryClipboard(statement);
    else
        setLastQuery(statement);
}

bool Lumivane::hasOpenSQLQueryTool() const
{
    // A main window that has no workspace yet has no tools open.
    if (!m_workspace)
        return false;
    for (QWidget* window : m_workspace->windowList()) {
        if (isSQLQueryToolTitle(window->windowTitle()))
            return true;
    }
    return false;
}

void Lumivane::setLastQuery(const QString& text)
{
    // An empty statement leaves the previous one in the box.
    if (text.isEmpty())
        return;
    lastQueryLineEdit->setText(text);
    // The start of a long statement is what identifies it.
    lastQueryLineEdit->setCursorPosition(0);
}

void Lumivane::on_addLastQueryPushButton_released()
{
    const QString text = lastQueryLineEdit->text();
    if (text.isEmpty()) {
        Prompts::instance().message(QMessageBox::Warning, this, "Cannot add to query clipboard",
            "Last Query editbox is empty. Either type in a query manually, or use the SQL query "
            "tool to generate a query.",
            QMessageBox::Ok);
        return;
    }
    addToQueryClipboard(text);
}

void Lumivane::addToQueryClipboard(const QString& query)
{
    if (query.isEmpty())
        return;
    // A repeated statement is moved to row 0 instead of being added a second time, so the list
    // holds each text once at the top.
    const QList<QListWidgetItem*> same = queryClipboard->findItems(query, Qt::MatchExactly);
    QListWidgetItem* item = nullptr;
    if (!same.isEmpty()) {
        // findItems keeps list order, so this is the topmost copy.
        item = queryClipboard->takeItem(queryClipboard->row(same.first()));
        queryClipboard->insertItem(0, item);
    } else {
        queryClipboard->insertItem(0, query);
        item = queryClipboard->item(0);
    }
    // Selecting the entry makes the newest or re-used statement the current row.
    queryClipboard->setCurrentItem(item);
}

QString Lumivane::editWindowQuery(const QString& current,
    const std::function<QString(const QString&)>& run)
{
    for (;;) {
        bool ok = false;
        const QString text = Prompts::instance().text(this, "Edit Query", "SQL Query",
            QLineEdit::Normal, current, &ok);
        // Cancel, an empty text or an unchanged text all return an empty string, which tells the
        // caller nothing changed.
        if (!ok || text.isEmpty() || text == current)
            return QString();
        // run returns an error text, which is empty when the statement succeeded.
        const QString error = run(text);
        if (error.isEmpty()) {
            addToQueryClipboard(text);
            return text;
        }
        // The warning is titled with the failed statement, and the next prompt starts again from
        // the original text, not from the failed one.
        Prompts::instance().message(QMessageBox::Warning, this, text, error, QMessageBox::Ok);
    }
}

void Lumivane::on_queryClipboard_itemDoubleClicked(QListWidgetItem* item)
{
    // Where the clipboard fills itself, a single click runs the entry instead.
    if (!item || BuildProfile::current().selfFillingQueryClipboard)
        return;
    QWidget* active = m_workspace->activeWindow();
    if (!active || !isSQLQueryToolTitle(active->windowTitle()))
        return;
    // A matching title alone is not enough; the window must also really be a query tool before its
    // text is changed.
    if (auto* tool = qobject_cast<SQLQueryTool*>(active))
        tool->appendQueryText(item->text());
}

void Lumivane::on_queryClipboard_itemClicked(QListWidgetItem* item)
{
    if (!item || !BuildProfile::current().selfFillingQueryClipboard)
        return;
    QWidget* active = m_workspace->activeWindow();
    if (!active || !isSQLQueryToolTitle(active->windowTitle()))
        return;
    if (auto* tool = dynamic_cast<QueryClipboardTarget*>(active))
        tool->runFromClipboard(item->text());
}

void Lumivane::on_removeSelectedQueryPushButton_released()
{
    // Deleting the items also removes them from the list; an empty selection changes nothing.
    qDeleteAll(queryClipboard->selectedItems());
}
