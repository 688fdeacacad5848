/*
 * Runs the SQL query tool window: one input tab per database, a database tree, and result pages in
 * tabWidget, whose last page is never a result page and is where error messages in listWidget are
 * shown. A run gathers each input tab's text, splits it into statements, writes the normalised
 * text back into the tabs, and runs each statement on its database's connection into a model. All
 * earlier result pages are then replaced by one page per statement. The first error aborts the
 * whole run, and a run identical to the last one does nothing. captureState saves the tabs, the
 * limit, the geometry and the tree selection. applyState reruns the saved text with
 * m_runningSavedQueries set, so statements that would change data are refused.
 */
#include "views/query/SQLQueryTool.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidgetItem>

#include "core/QSqlQueryModelFetchAll.h"
#include "core/SqlIdentifier.h"
#include "core/BuildProfile.h"
#include "core/SqliteDriver.h"
#include "core/StatementCheck.h"
#include "core/StatementSplitter.h"
#include "core/WindowHost.h"
#include "views/query/DatabaseTree.h"
#include "views/query/SQLQueryToolState.h"
#include "views/query/SavedTreeSelection.h"
#include "views/query/QueryInputTab.h"
#include "views/query/QueryOutputTab.h"
#include "views/query/SQLQueryToolOutputTab.h"

namespace {

// Run when a database item is clicked, and written into that database's input tab like any other
// run.
const char* const tableListQuery = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";

QStringList loadedDatabases()
{
    WindowHost* host = WindowHost::instance();
    // Without a main window host the list is empty, so the tree gets no items.
    return host ? host->databases() : QStringList();
}

// Loaded databases have a connection under their name; without a main window, any connection
// of that name will do.
bool isLoaded(const QString& databaseName)
{
    return WindowHost::instance() ? loadedDatabases().contains(databaseName)
                                  : QSqlDatabase::contains(databaseName);
}

// The tab text of a database: its file name, whichever separator the path uses.
QString tabTitleFor(const QString& databaseName)
{
    QString title = databaseName;
    // Cuts after the last '/' and then after the last '\', so "C:\data/run\a.db" gives "a.db";
    // with no separator lastIndexOf gives -1 and the whole name stays.
    title = title.mid(title.lastIndexOf(QLatin1Char('/')) + 1);
    title = title.mid(title.lastIndexOf(QLatin1Char('\\')) + 1);
    return title;
}

}

SQLQueryTool::SQLQueryTool(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    const int designerPage = sqlEntryTabWidget->indexOf(tab);
    // Drops the placeholder page from the designer form, so the entry tab widget holds only
    // QueryInputTab pages.
    sqlEntryTabWidget->removeTab(designerPage);
    delete tab;
    // Nulled so the form's pointer does not dangle after the delete.
    tab = nullptr;
    m_savedSelection = new SavedTreeSelection(treeWidget);
    connectActions();
}

QSize SQLQueryTool::sizeHint() const
{
    // Once the window has been resized, its current size is reported instead of the layout's hint.
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

SQLQueryTool::~SQLQueryTool()
{
    deleteTreeItems();
}

void SQLQueryTool::connectActions()
{
    // QAction emits triggered, not activated, so Qt's name-based auto-connection would not match
    // these slots; each is connected here by hand.
    connect(actionHow_Do_I, &QAction::triggered, this, &SQLQueryTool::on_actionHow_Do_I_activated);
    connect(actionQuery, &QAction::triggered, this, &SQLQueryTool::on_actionQuery_activated);
    connect(actionNew, &QAction::triggered, this, &SQLQueryTool::on_actionNew_activated);
    connect(actionTable, &QAction::triggered, this, &SQLQueryTool::on_actionTable_activated);
    connect(actionLine_Graph, &QAction::triggered, this, &SQLQueryTool::on_actionLine_Graph_activated);
    connect(actionHistogram, &QAction::triggered, this, &SQLQueryTool::on_actionHistogram_activated);
    connect(actionPie_Chart, &QAction::triggered, this, &SQLQueryTool::on_actionPie_Chart_activated);
    connect(actionHeat_Map, &QAction::triggered, this, &SQLQueryTool::on_actionHeat_Map_activated);
    connect(actionBubble_Chart, &QAction::triggered, this, &SQLQueryTool::on_actionBubble_Chart_activated);
    connect(actionScatter_Plot, &QAction::triggered, this, &SQLQueryTool::on_actionScatter_Plot_activated);
    connect(actionWizard, &QAction::triggered, this, &SQLQueryTool::on_actionWizard_activated);

    // The Edit menu works on the editor of the current input tab; the editors keep their own keys.
    auto onEditor = [this](void (QPlainTextEdit::*operation)()) {
        // Returns a slot that calls the given editor operation on the current input tab, and does
        // nothing when no input tab is current.
        return [this, operation]() {
            if (QueryInputTab* input = currentInputTab())
                (input->editor.*operation)();
        };
    };
    connect(actionUndo, &QAction::triggered, this, onEditor(&QPlainTextEdit::undo));
    connect(actionRedo, &QAction::triggered, this, onEditor(&QPlainTextEdit::redo));
    connect(actionCut, &QAction::triggered, this, onEditor(&QPlainTextEdit::cut));
    connect(actionCopy, &QAction::triggered, this, onEditor(&QPlainTextEdit::copy));
    connect(actionPaste, &QAction::triggered, this, onEditor(&QPlainTextEdit::paste));
    connect(actionClear, &QAction::triggered, this, [this]() {
        // Clearing goes through replaceText, so it can be undone and leaves an already empty
        // editor's history alone.
        if (QueryInputTab* input = currentInputTab())
            input->replaceText(QString());
    });
    connect(actionSelect_All, &QAction::triggered, this, onEditor(&QPlainTextEdit::selectAll));
}

QueryInputTab* SQLQueryTool::currentInputTab() const
{
    // Null when the current page is not an input tab or there is no page.
    return dynamic_cast<QueryInputTab*>(sqlEntryTabWidget->currentWidget());
}

// ---------------------------------------------------------------------------------------------
// Input tabs

void SQLQueryTool::addDatabaseTab(const QString& databaseName)
{
    // An empty name or a database that already has a tab adds nothing, so each database has one
    // input tab at most.
    if (databaseName.isEmpty() || inputTabFor(databaseName))
        return;
    auto* input = new QueryInputTab(databaseName);
    const int index = sqlEntryTabWidget->addTab(input, tabTitleFor(databaseName));
    sqlEntryTabWidget->setTabToolTip(index, databaseName);
    input->setToolTip(databaseName);
    // The tree is built from the loaded databases, not from the tabs, so a tab whose database is
    // not loaded has no tree item; depth 0 shows the tables but not the columns.
    rebuildDatabaseTree();
    treeWidget->expandToDepth(0);
}

void SQLQueryTool::addDatabaseTabs(const QStringList& databaseNames)
{
    for (const QString& name : databaseNames) {
        // addDatabaseTab checks again, so a name repeated in the list still makes one tab.
        if (!inputTabFor(name))
            addDatabaseTab(name);
    }
}

bool SQLQueryTool::removeDatabaseTabs(const QString& databaseName)
{
    QueryInputTab* input = inputTabFor(databaseName);
    // False when the database has no input tab; its result pages are then left as they are.
    if (!input)
        return false;
    sqlEntryTabWidget->removeTab(sqlEntryTabWidget->indexOf(input));
    delete input;

    int index = 0;
    // Stops before the last page; the index moves on only when nothing was removed, because a
    // removal shifts the later pages down by one.
    while (index < tabWidget->count() - 1) {
        auto* page = dynamic_cast<QueryOutputTab*>(tabWidget->widget(index));
        if (page && page->databaseName == databaseName)
            removeResultPage(index);
        else
            ++index;
    }
    rebuildDatabaseTree();
    treeWidget->expandToDepth(0);
    return true;
}

void SQLQueryTool::appendQueryText(const QString& text)
{
    QVector<QueryInputTab*> tabs;
    // Appends to the last input tab only; with no input tab the text is dropped.
    if (inputTabs(tabs) > 0)
        tabs.last()->editor.appendPlainText(text);
}

int SQLQueryTool::inputTabs(QVector<QueryInputTab*>& tabs) const
{
    tabs.clear();
    for (int i = 0; i < sqlEntryTabWidget->count(); ++i) {
        if (auto* input = dynamic_cast<QueryInputTab*>(sqlEntryTabWidget->widget(i)))
            tabs.append(input);
    }
    return tabs.size();
}

QueryInputTab* SQLQueryTool::inputTabFor(const QString& databaseName) const
{
    for (int i = 0; i < sqlEntryTabWidget->count(); ++i) {
        auto* input = dynamic_cast<QueryInputTab*>(sqlEntryTabWidget->widget(i));
        if (input && input->databaseName == databaseName)
            return input;
    }
    return nullptr;
}

QueryInputTab* SQLQueryTool::showInputTab(const QString& databaseName)
{
    QueryInputTab* input = inputTabFor(databaseName);
    if (input)
        sqlEntryTabWidget->setCurrentWidget(input);
    return input;
}

// ---------------------------------------------------------------------------------------------
// Database tree

void SQLQueryTool::deleteTreeItems()
{
    // Deletes every tree item and with it the tree's selection.
    treeWidget->clear();
}

SQLQueryTool::ColumnIcon SQLQueryTool::columnIconForType(const QString& declaredType)
{
    return ColumnIcon(DatabaseTree::columnIconForType(declaredType));
}

void SQLQueryTool::rebuildDatabaseTree()
{
    m_savedSelection->quietly([this]() {
        DatabaseTree::rebuild(treeWidget, loadedDatabases(), DatabaseTree::Icons::fromProfile());
    });
}

void SQLQueryTool::on_updateTreeView_released()
{
    rebuildDatabaseTree();
    // The user's refresh clears the selection, and with it the one read from a file.
    m_savedSelection->forget();
}

void SQLQueryTool::selectDatabaseItem(int index)
{
    // topLevelItem gives null for an index out of range, and then nothing happens.
    if (QTreeWidgetItem* item = treeWidget->topLevelItem(index)) {
        item->setSelected(true);
        item->setExpanded(true);
    }
}

void SQLQueryTool::deselectAllTreeItems(QTreeWidget* tree)
{
    DatabaseTree::deselectAll(tree);
}

void SQLQueryTool::setSubtreeSelected(QTreeWidgetItem* item, bool selected)
{
    DatabaseTree::setSubtreeSelected(item, selected);
}

void SQLQueryTool::setAncestorsSelected(QTreeWidgetItem* item, bool selected)
{
    DatabaseTree::setAncestorsSelected(item, selected);
}

bool SQLQueryTool::isSubtreeSelected(QTreeWidgetItem* item)
{
    return DatabaseTree::isSubtreeSelected(item);
}

void SQLQueryTool::on_treeWidget_itemClicked(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    if (item->parent()) {
        // A table or column click writes and runs the SELECT for its database's selection.
        generateQuery(DatabaseTree::applyTableOrColumnClick(treeWidget, item));
        return;
    }

    DatabaseTree::applyDatabaseClick(treeWidget, item);
    const QString databaseName = item->text(0);
    addDatabaseTabs(QStringList(databaseName));
    // A database click makes sure its input tab exists, replaces that tab's text with the table
    // list query and runs it, recording it as the last query.
    executeQueries(QStringList(tableListQuery), QStringList(databaseName), true);
}

QString SQLQueryTool::selectStatement(const QVector<TableSelection>& selection, int limit)
{
    return DatabaseTree::selectStatement(selection, limit);
}

void SQLQueryTool::generateQuery(QTreeWidgetItem* databaseItem)
{
    // The spin box value becomes the LIMIT; 0 writes none.
    const QString statement = selectStatement(
        DatabaseTree::selectionUnder(databaseItem), limitRowsToSpinBox->value());
    // Nothing is chosen under this database, for example after the click deselected the last item,
    // so the input text is left alone.
    if (statement.isEmpty())
        return;

    QueryInputTab* input = showInputTab(databaseItem->text(0));
    // No input tab for this database leaves the statement unwritten and unrun.
    if (!input)
        return;
    if (WindowHost* host = WindowHost::instance())
        host->recordStatement(statement);
    input->replaceText(statement);
    // Runs the text of every input tab, not only the one just rewritten.
    execute(false);
}

void SQLQueryTool::on_limitRowsToSpinBox_editingFinished()
{
    const QList<QTreeWidgetItem*> selected = treeWidget->selectedItems();
    // Rewrites the query for the database of the first selected item; with only a database
    // selected, the empty statement changes nothing.
    if (!selected.isEmpty())
        generateQuery(DatabaseTree::topLevelItemOf(selected.first()));
}

// ---------------------------------------------------------------------------------------------
// Running statements

void SQLQueryTool::on_actionQuery_activated()
{
    execute(true);
}

void SQLQueryTool::execute(bool setLastQuery)
{
    QStringList queries;
    QStringList databases;
    collectInputQueries(queries, databases, false);
    executeQueries(queries, databases, setLastQuery);
}

void SQLQueryTool::splitStatements(const QString& text, QStringList& queries,
    const QString& databaseName, QStringList& databases)
{
    for (const QString& statement : StatementSplitter::split(text)) {
        // Each statement gets its database at the same position, which keeps the two lists
        // parallel.
        queries << statement;
        databases << databaseName;
    }
}

void SQLQueryTool::collectInputQueries(QStringList& queries, QStringList& databases,
    bool keepEmptyTabs) const
{
    queries.clear();
    databases.clear();
    QVector<QueryInputTab*> tabs;
    inputTabs(tabs);
    for (QueryInputTab* input : tabs) {
        const int before = queries.size();
        splitStatements(input->editor.toPlainText(), queries, input->databaseName, databases);
        // With keepEmptyTabs, a tab without statements still adds an empty entry, so saved state
        // brings back tabs that had no text.
        if (queries.size() == before && keepEmptyTabs) {
            queries << QString();
            databases << input->databaseName;
        }
    }
}

void SQLQueryTool::executeQueries(const QStringList& queries, const QStringList& databases,
    bool setLastQuery)
{
    // Makes input tabs for every database named, even unloaded ones, so text from a file always
    // has a tab to go back into.
    addDatabaseTabs(databases);

    // The run's pieces: every one that is not blank. Comment pieces are written back with the
    // statements but never run.
    QStringList runQueries;
    QStringList runDatabases;
    for (int i = 0; i < queries.size(); ++i) {
        // Blank pieces are dropped before the repeat check and the write-back alike.
        if (StatementSplitter::isBlank(queries.at(i)))
            continue;
        runQueries << queries.at(i);
        runDatabases << databases.value(i);
    }
    if (runQueries.isEmpty())
        return;

    QStringList statements;
    QStringList statementDatabases;
    for (int i = 0; i < runQueries.size(); ++i) {
        if (StatementSplitter::isStatement(runQueries.at(i))) {
            statements << runQueries.at(i);
            statementDatabases << runDatabases.at(i);
        }
    }
    // A repeat of the last run leaves the text and the pages as they are: same databases in the
    // same order, and statements equal by comparison key, with comment pieces ignored.
    if (!statements.isEmpty() && statementDatabases == lastRunDatabases
        && statements.size() == lastRunQueries.size()) {
        bool same = true;
        for (int i = 0; same && i < statements.size(); ++i) {
            same = StatementSplitter::comparisonKey(statements.at(i))
                == StatementSplitter::comparisonKey(lastRunQueries.at(i));
        }
        if (same)
            return;
    }

    // Write the run back into the input tabs of its databases, one paragraph per statement. A
    // comment piece carries the blanks or line break that led it and goes on where the text
    // before it ends, so the comments stand where the user wrote them.
    QVector<QueryInputTab*> tabs;
    inputTabs(tabs);
    for (QueryInputTab* input : tabs) {
        if (!runDatabases.contains(input->databaseName))
            continue;
        QStringList paragraphs;
        for (int i = 0; i < runQueries.size(); ++i) {
            if (runDatabases.at(i) != input->databaseName)
                continue;
            // A comment piece with no statement before it opens the first paragraph; otherwise it
            // is glued to the end of the previous one.
            if (!StatementSplitter::isStatement(runQueries.at(i))) {
                runQueries[i] = StatementSplitter::normaliseComment(runQueries.at(i));
                if (paragraphs.isEmpty())
                    paragraphs << runQueries.at(i);
                else
                    paragraphs.last() += runQueries.at(i);
                continue;
            }
            // Normalised in place, so the statements run below are the text now shown in the tab.
            runQueries[i] = StatementSplitter::normalise(runQueries.at(i));
            paragraphs << runQueries.at(i);
            if (!runQueries.at(i).endsWith(QLatin1Char(';'), Qt::CaseInsensitive))
                paragraphs << QStringLiteral(";");
        }
        // One undoable replacement per tab, made before any statement runs, so failing statements
        // stay visible as written.
        input->replaceText(paragraphs.join(QLatin1Char('\n')));
    }

    // Only statements run.
    statements.clear();
    statementDatabases.clear();
    for (int i = 0; i < runQueries.size(); ++i) {
        if (StatementSplitter::isStatement(runQueries.at(i))) {
            statements << runQueries.at(i);
            statementDatabases << runDatabases.at(i);
        }
    }
    // A run of comments only has been written back but runs nothing and keeps the old pages.
    if (statements.isEmpty())
        return;
    runQueries = statements;
    runDatabases = statementDatabases;

    QVector<QSqlQueryModelFetchAll*> models;
    for (int i = 0; i < runQueries.size(); ++i) {
        // Held by the tool until its page takes it, so that nothing of a failed run can linger.
        auto* model = new QSqlQueryModelFetchAll(this);
        QString error;
        // false: only looks the connection up, without opening it.
        QSqlDatabase db = QSqlDatabase::database(runDatabases.at(i), false);
        if (!isLoaded(runDatabases.at(i))) {
            // A statement from a file whose database is not loaded has no connection to run on.
            error = QString("Database \"%1\" is not loaded.").arg(runDatabases.at(i));
        } else if (db.isValid() && !db.isOpen() && !QFileInfo::exists(runDatabases.at(i))) {
            // Opening would create an empty database where the loaded file was moved or
            // deleted; report it in SQLite's own words instead.
            error = QStringLiteral("unable to open database file");
        } else if (m_runningSavedQueries
            && wouldChangeData(QSqlDatabase::database(runDatabases.at(i), true), runQueries.at(i))) {
            // A file may not change a database behind the user's back; the statement stays in
            // its input tab for the user to run.
            error = notRunOnLoadText(runQueries.at(i));
        } else {
            // Opens the connection if needed; the model is a child of the tool until its page
            // takes it.
            model->setQuery(runQueries.at(i), QSqlDatabase::database(runDatabases.at(i), true));
            // The statement's own error comes first, then the one fetchError reports for fetching
            // the model's rows.
            if (model->lastError().isValid())
                error = model->lastError().databaseText();
            else if (fetchError(model).isValid())
                error = fetchError(model).databaseText();
        }
        // The first failure aborts the run: this model and every earlier one are deleted, the old
        // pages stay and lastRun is unchanged, so the same statements can run again.
        if (!error.isEmpty()) {
            QString message = error;
            // Numbered from 1 only when the run has more than one statement, as "Query 2: no such
            // table".
            if (runQueries.size() > 1)
                message = QString("Query %1: ").arg(i + 1) + message;
            delete model;
            qDeleteAll(models);
            listWidget->addItem(message);
            listWidget->setCurrentRow(listWidget->count() - 1);
            tabWidget->setCurrentIndex(tabWidget->count() - 1);
            return;
        }
        // Rows come lazily as the view asks; an error on the way drops the page later.
        connect(model, &QSqlQueryModelFetchAll::fetchFailed, this,
            [this, model](const QSqlError& failure) {
                const QString text = failure.databaseText();
                // The page, and with it the model, may be deleted by a newer run before the timer
                // fires; the guard then turns null and the callback does nothing.
                QPointer<QSqlQueryModelFetchAll> guard(model);
                // Not from inside the fetch that the page's own view is running.
                QTimer::singleShot(0, this, [this, guard, text] {
                    if (guard)
                        dropResultCutShort(guard, text);
                });
            });
        models.append(model);
    }

    WindowHost* host = WindowHost::instance();
    // Records every statement only when asked to and when a host exists.
    if (setLastQuery && host) {
        for (const QString& statement : runQueries)
            host->recordStatement(statement);
    }

    // Removes every old result page from the back, keeping the last page.
    for (int index = tabWidget->count() - 2; index >= 0; --index)
        removeResultPage(index);
    for (int i = 0; i < models.size(); ++i) {
        // The page keeps the statement text the model reports, together with its database.
        auto* page = new QueryOutputTab(runDatabases.at(i), models.at(i)->query().lastQuery(),
            models.at(i));
        // Inserted at position i before the last page, so pages follow the statement order as
        // "Result 1", "Result 2" and so on.
        tabWidget->insertTab(i, page, QString("Result %1").arg(i + 1));
        connect(page->outputTab->tableView, &QTableView::doubleClicked, this,
            &SQLQueryTool::on_tableView_doubleClicked);
        page->setWhatsThis(tr("Result of the currently executed SQL query. Read-only."));
    }
    tabWidget->setCurrentIndex(0);

    // Stored only after a run that made its pages, for the next repeat check.
    lastRunQueries = runQueries;
    lastRunDatabases = runDatabases;
}

void SQLQueryTool::dropResultCutShort(QSqlQueryModel* model, const QString& error)
{
    for (int index = 0; index < tabWidget->count() - 1; ++index) {
        auto* page = dynamic_cast<QueryOutputTab*>(tabWidget->widget(index));
        // Finds the page through its view's model; when the page is already gone nothing is
        // reported.
        if (!page || page->outputTab->tableView->model() != model)
            continue;
        QString message = error;
        // Numbered by the page's current position when the last run had more than one statement.
        if (lastRunQueries.size() > 1)
            message = QString("Query %1: ").arg(index + 1) + message;
        removeResultPage(index);
        listWidget->addItem(message);
        listWidget->setCurrentRow(listWidget->count() - 1);
        tabWidget->setCurrentIndex(tabWidget->count() - 1);
        return;
    }
}

void SQLQueryTool::removeResultPage(int index)
{
    QWidget* page = tabWidget->widget(index);
    tabWidget->removeTab(index);
    // The page owns its view and the view's model; a new run must not leave them behind. A run
    // can start while Qt is still delivering an event to the old view (a click on a result
    // cell takes the focus from the limit box, which reruns the query), so the page goes only
    // once control is back in the event loop.
    page->hide();
    page->deleteLater();
}

void SQLQueryTool::collectResultQueries(QStringList& queries, QStringList& databases) const
{
    queries.clear();
    databases.clear();
    // Excludes the last page and skips any page that is not a result page.
    for (int i = 0; i < tabWidget->count() - 1; ++i) {
        if (auto* page = dynamic_cast<QueryOutputTab*>(tabWidget->widget(i))) {
            queries << page->query;
            databases << page->databaseName;
        }
    }
}

int SQLQueryTool::resultTabs(QVector<QueryOutputTab*>& tabs) const
{
    tabs.clear();
    for (int i = 0; i < tabWidget->count(); ++i)
        tabs.append(dynamic_cast<QueryOutputTab*>(tabWidget->widget(i)));
    return tabs.size();
}

// ---------------------------------------------------------------------------------------------
// Saved state

void SQLQueryTool::captureState(SQLQueryToolState& state)
{
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    state.queries.clear();
    state.databases.clear();
    // keepEmptyTabs is true, so a tab with no statements is saved and comes back on restore.
    collectInputQueries(state.queries, state.databases, true);
    state.limitRows = limitRowsToSpinBox->value();
    // The tool's place in the workspace comes back with the layout like every other window's.
    captureGeometry(this, state.geometry);

    state.selectedItems.clear();
    for (const DatabaseTree::SelectedPath& path : m_savedSelection->paths())
        state.selectedItems.append({ path.text, path.indices });
}

void SQLQueryTool::applyState(const SQLQueryToolState& state)
{
    // Set only for this run, so statements from the file that would change data are refused and
    // stay in their input tabs.
    m_runningSavedQueries = true;
    // Not recorded as the last query.
    executeQueries(state.queries, state.databases, false);
    m_runningSavedQueries = false;

    // The run has made the input tabs and rebuilt the tree, so the saved selection is set
    // afterwards on the new items.
    deselectAllTreeItems(treeWidget);
    limitRowsToSpinBox->setValue(state.limitRows);
    applyGeometry(this, state.geometry);

    QList<DatabaseTree::SelectedPath> paths;
    for (const SQLQueryToolState::SelectedItem& selected : state.selectedItems)
        paths.append({ selected.text, selected.indices });
    m_savedSelection->apply(paths);
}
