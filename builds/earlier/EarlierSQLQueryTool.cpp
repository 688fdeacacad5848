/*
 * Runs the editor's SQL statements against one database connection owned by the tool, and shows
 * each statement's rows in a ResultPage tab placed before the Messages tab, which is always the
 * last tab. Connections are held through a shared ToolConnection, so a result page keeps its
 * connection registered until the page goes. Switching to another file makes a new, uniquely named
 * connection. Clicks in the database tree open a connection, write a statement into the editor and
 * run it. The open-as actions pass the chosen page's last query and database file to the host's
 * result views, and captureState/applyState save and restore the editor text, database, row limit
 * and tree selection.
 */
#include "builds/earlier/EarlierSQLQueryTool.h"

#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "builds/earlier/AnimatedModelContainer.h"
#include "core/BuildProfile.h"
#include "core/ImageDecoding.h"
#include "core/Prompts.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/StatementCheck.h"
#include "core/StatementSplitter.h"
#include "views/query/DatabaseTree.h"
#include "views/query/ResultView.h"
#include "views/query/SQLQueryToolHelp.h"
#include "views/query/SQLQueryToolState.h"
#include "views/query/SavedTreeSelection.h"

namespace earlier {

namespace {

// Run after a database item in the tree is clicked; lists that database's tables by name.
const char* const tableListQuery = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";

// Shared by every tool in the process, so no two connections get the same name; a window titled
// "SQL" gets "SQL #1", then "SQL #2" on its next new connection.
int s_connectionsMade = 0;

QStringList loadedDatabases()
{
    // The host can be absent, and then the tree shows no databases and a database unload never
    // reopens anything.
    WindowHost* host = WindowHost::instance();
    return host ? host->databases() : QStringList();
}

// The statements of an editor's text; pieces holding only comments are no statements.
QStringList statementsOf(const QString& text)
{
    QStringList statements;
    // The splitter cuts the text into pieces, and only the pieces it accepts as statements are
    // kept, in order.
    for (const QString& piece : StatementSplitter::split(text)) {
        if (StatementSplitter::isStatement(piece))
            statements << piece;
    }
    return statements;
}

QString errorText(const QSqlError& error)
{
    // The driver's own message is preferred; Qt's combined text is the fallback when the driver
    // gave none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

}

// ---------------------------------------------------------------------------------------------
// Connections and result pages

ToolConnection::ToolConnection(const QString& name, const QString& databaseFile)
    : name(name)
    , databaseFile(databaseFile)
{
}

// Runs when the last QSharedPointer holder, either the tool or a result page, lets go, so the name
// leaves Qt's connection registry only after nothing reads rows through it.
ToolConnection::~ToolConnection()
{
    QSqlDatabase::removeDatabase(name);
}

ResultPage::ResultPage(QSqlQueryModelFetchAll* model, const QSharedPointer<ToolConnection>& connection)
    : m_model(model)
    , m_connection(connection)
{
    // The page is deleted when it is closed, not only hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("tab");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    tableView = new QTableView(this);
    tableView->setAttribute(Qt::WA_DeleteOnClose);
    layout->addWidget(tableView);
    showQueryResult(tableView, model, this);
    tableView->setWhatsThis(
        QCoreApplication::translate("SQLQueryToolClass", "Result of the currently executed SQL query. Read-only."));
}

ResultPage::~ResultPage()
{
    // The view lets go of the model, and the model of its statement, before the connection
    // may go with the page.
    tableView->setModel(nullptr);
    // The page owns its model; the shared connection is released after this body runs.
    delete m_model;
}

// ---------------------------------------------------------------------------------------------
// The tool

SQLQueryTool::SQLQueryTool(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Must come first, because the later calls use the widgets and actions that setupUi creates.
    setupUi(this);
    m_savedSelection = new SavedTreeSelection(treeWidget);
    applyProfileIcons();
    connectActions();
}

SQLQueryTool::~SQLQueryTool()
{
    treeWidget->clear();
    // The connection goes once the result pages, deleted with the tool, let go of it.
    m_connection.reset();
}

QSize SQLQueryTool::sizeHint() const
{
    // After the window has been resized, its current size becomes the hint, so the workspace frame
    // keeps that size instead of the form's default.
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

void SQLQueryTool::applyProfileIcons()
{
    const BuildProfile& profile = BuildProfile::current();
    setWindowIcon(QIcon(profile.icon("Resources/sql_query.png")));
    // Pairs each action with its icon path; the build profile resolves each path.
    const struct
    {
        QAction* action;
        const char* icon;
    } icons[] = {
        { actionQuery, "Resources/execute_query.png" },
        { actionNew, "Resources/clone.png" },
        { actionWizard, "Resources/wizard.png" },
        { actionTable, "Resources/table.png" },
        { actionLine_Graph, "Resources/line_graph.png" },
        { actionHistogram, "Resources/bargraph.png" },
        { actionPie_Chart, "Resources/pie_chart.png" },
        { actionHeat_Map, "Resources/heatmap.png" },
        { actionBubble_Chart, "Resources/bubble_chart.png" },
        { actionScatter_Plot, "Resources/scatter_plot.png" },
    };
    for (const auto& entry : icons)
        entry.action->setIcon(QIcon(profile.icon(QLatin1String(entry.icon))));
}

void SQLQueryTool::connectActions()
{
    // Connected explicitly to triggered(), whatever the handlers' names suggest.
    connect(actionQuery, &QAction::triggered, this, &SQLQueryTool::on_actionQuery_activated);
    connect(actionNew, &QAction::triggered, this, &SQLQueryTool::on_actionNew_activated);
    connect(actionTable, &QAction::triggered, this, &SQLQueryTool::on_actionTable_activated);
    connect(actionLine_Graph, &QAction::triggered, this, &SQLQueryTool::on_actionLine_Graph_activated);
    connect(actionHistogram, &QAction::triggered, this, &SQLQueryTool::on_actionHistogram_activated);
    connect(actionPie_Chart, &QAction::triggered, this, &SQLQueryTool::on_actionPie_Chart_activated);
    connect(actionHeat_Map, &QAction::triggered, this, &SQLQueryTool::on_actionHeat_Map_activated);
    connect(actionBubble_Chart, &QAction::triggered, this, &SQLQueryTool::on_actionBubble_Chart_activated);
    connect(actionScatter_Plot, &QAction::triggered, this, &SQLQueryTool::on_actionScatter_Plot_activated);
    connect(actionHow_Do_I, &QAction::triggered, this, &SQLQueryTool::on_actionHow_Do_I_activated);
    connect(actionWizard, &QAction::triggered, this, &SQLQueryTool::on_actionWizard_activated);

    // Edit actions act directly on the editor; the tool adds nothing to them.
    connect(actionUndo, &QAction::triggered, plainTextEdit, &QPlainTextEdit::undo);
    connect(actionRedo, &QAction::triggered, plainTextEdit, &QPlainTextEdit::redo);
    connect(actionCut, &QAction::triggered, plainTextEdit, &QPlainTextEdit::cut);
    connect(actionCopy, &QAction::triggered, plainTextEdit, &QPlainTextEdit::copy);
    connect(actionPaste, &QAction::triggered, plainTextEdit, &QPlainTextEdit::paste);
    connect(actionClear, &QAction::triggered, plainTextEdit, &QPlainTextEdit::clear);
    connect(actionSelect_All, &QAction::triggered, plainTextEdit, &QPlainTextEdit::selectAll);

    connect(updateTreeView, &QPushButton::released, this, &SQLQueryTool::on_updateTreeView_released);
    connect(treeWidget, &QTreeWidget::itemClicked, this, &SQLQueryTool::on_treeWidget_itemClicked);
    // QOverload picks the int overload of valueChanged, because QSpinBox also has a text overload.
    connect(limitRowsToSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &SQLQueryTool::on_limitRowsToSpinBox_valueChanged);
}

void SQLQueryTool::addMessage(const QString& message)
{
    listWidget->addItem(message);
    // Selects the newest message and switches to the Messages tab (always the last), so every
    // message is brought into view.
    listWidget->setCurrentRow(listWidget->count() - 1);
    tabWidget->setCurrentIndex(tabWidget->count() - 1);
}

// ---------------------------------------------------------------------------------------------
// The tool's connection

bool SQLQueryTool::openToolConnection(const QString& databaseFile)
{
    // Asking again for the file already open keeps the present connection and reports success
    // without reconnecting.
    if (m_connection && m_connection->databaseFile == databaseFile)
        return true;
    // An empty file fails silently, with no message and no remembered file.
    if (databaseFile.isEmpty())
        return false;

    // A fresh name each time: the connection in use stays whole for the results it shows.
    const QString name = QStringLiteral("%1 #%2").arg(windowTitle()).arg(++s_connectionsMade);
    // Never creates a file where the database has gone.
    const QString cause = AnimatedModelContainer::openExistingDatabase(name, databaseFile);
    if (!cause.isEmpty()) {
        // The failed name is removed from Qt's registry, so it does not linger there unused.
        QSqlDatabase::removeDatabase(name);
        addMessage(QStringLiteral("Cannot open database %1: %2").arg(databaseFile, cause));
        // A tool with no database yet keeps the one it was given for its saved record.
        if (!m_connection)
            m_unopenedDatabaseFile = databaseFile;
        return false;
    }
    // A successful open makes the remembered failed file obsolete.
    m_unopenedDatabaseFile.clear();

    // Only the first connection rebuilds the tree. A switch replaces m_connection, and the old
    // connection lives on while any result page still holds it.
    const bool hadNone = !m_connection;
    m_connection = QSharedPointer<ToolConnection>::create(name, databaseFile);
    if (hadNone)
        rebuildDatabaseTree();
    return true;
}

bool SQLQueryTool::closeToolConnection(const QString& databaseFile)
{
    // Only the file currently open can be closed; any other file leaves the connection untouched.
    if (!m_connection || m_connection->databaseFile != databaseFile)
        return false;
    m_connection.reset();
    return true;
}

QString SQLQueryTool::currentDatabaseFile() const
{
    return m_connection ? m_connection->databaseFile : QString();
}

QString SQLQueryTool::connectionName() const
{
    return m_connection ? m_connection->name : QString();
}

// ---------------------------------------------------------------------------------------------
// Running statements

void SQLQueryTool::setQueryText(const QString& text)
{
    plainTextEdit->setPlainText(text);
}

void SQLQueryTool::execute(bool addToClipboard, Origin origin)
{
    executeQueries(plainTextEdit->toPlainText(), addToClipboard, origin);
}

void SQLQueryTool::on_actionQuery_activated()
{
    // A run from the menu adds each statement that runs to the query clipboard.
    execute(true);
}

void SQLQueryTool::runFromClipboard(const QString& text)
{
    setQueryText(text);
    execute(true);
}

// Works in two passes. First every statement runs into its own model; any failure discards all the
// models and leaves the old tabs as they were. Only when all have run are the old result pages
// replaced.
void SQLQueryTool::executeQueries(const QString& text, bool addToClipboard, Origin origin)
{
    const QStringList statements = statementsOf(text);
    if (statements.isEmpty())
        return;
    WindowHost* host = WindowHost::instance();

    QVector<QSqlQueryModelFetchAll*> models;
    for (int i = 0; i < statements.size(); ++i) {
        const QString& statement = statements.at(i);
        auto* model = new QSqlQueryModelFetchAll;
        QString error;
        // With no connection the first statement already fails, so nothing runs.
        if (!m_connection) {
            error = QStringLiteral("No database is open: click a database in the tree");
        } else {
            // Fetches the registered connection by name without asking Qt to open it again.
            const QSqlDatabase db = QSqlDatabase::database(m_connection->name, false);
            // Only text that did not come from typing is checked, so the user can still run
            // changing statements by hand.
            if (origin != Typed && wouldChangeData(db, statement)) {
                // A file or the settings may not change a database behind the user's back; the
                // statement stays in the editor for the user to run.
                error = origin == SavedFile
                    ? notRunOnLoadText(statement)
                    : QStringLiteral("Predefined query not run, as it would change the database: %1")
                          .arg(statement);
            } else {
                model->setQuery(statement, db);
                // An error from setQuery comes first; otherwise an error that fetchError reports
                // for the model counts as a failure too.
                if (model->lastError().isValid())
                    error = errorText(model->lastError());
                else if (fetchError(model).isValid())
                    error = errorText(fetchError(model));
            }
        }
        if (!error.isEmpty()) {
            delete model;
            qDeleteAll(models);
            // With three statements where the third fails, the message reads "Query 3: <error>"; a
            // single statement shows its error bare.
            addMessage(statements.size() > 1 ? QStringLiteral("Query %1: ").arg(i + 1) + error : error);
            return;
        }
        // Each statement goes to the clipboard as soon as it has run, so when a later statement
        // fails, the earlier ones stay on the clipboard even though their results are dropped.
        if (addToClipboard && host)
            host->addToQueryClipboard(statement);
        models.append(model);
    }

    // count - 2 is the last result page, so Messages at count - 1 stays. Removing from the back
    // keeps the lower indices valid during the loop.
    for (int index = tabWidget->count() - 2; index >= 0; --index) {
        QWidget* page = tabWidget->widget(index);
        tabWidget->removeTab(index);
        // A run can start while Qt still delivers an event to the old view; the page, and with
        // it the old connection when nothing else holds it, goes back in the event loop.
        page->hide();
        page->deleteLater();
    }
    for (int i = 0; i < models.size(); ++i) {
        // Every new page shares the current connection, which keeps it alive as long as the page
        // shows rows.
        auto* page = new ResultPage(models.at(i), m_connection);
        // Inserting at i keeps results ahead of Messages; two results give the tabs "Result 1",
        // "Result 2", "Messages".
        tabWidget->insertTab(i, page, QStringLiteral("Result %1").arg(i + 1));
        connect(page->tableView, &QTableView::doubleClicked, this, &SQLQueryTool::on_tableView_doubleClicked);
    }
    tabWidget->setCurrentIndex(0);
}

ResultPage* SQLQueryTool::resultPage(int index) const
{
    // Out-of-range indices, and a widget that is not a ResultPage, both give null.
    return index >= 0 && index < resultCount() ? dynamic_cast<ResultPage*>(tabWidget->widget(index)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The database tree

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

void SQLQueryTool::expandDatabaseTree()
{
    treeWidget->expandToDepth(0);
}

void SQLQueryTool::selectDatabaseItem(int index)
{
    // An index past the last database yields no item, and then nothing happens.
    if (QTreeWidgetItem* item = treeWidget->topLevelItem(index)) {
        item->setSelected(true);
        item->setExpanded(true);
    }
}

void SQLQueryTool::databaseLoaded(const QString&)
{
    rebuildDatabaseTree();
}

void SQLQueryTool::databaseUnloaded(const QString& databaseFile)
{
    const QStringList databases = loadedDatabases();
    // Only when the unloaded file was this tool's database does the tool move to the first
    // database still loaded; when none is left, the tool stays without a connection.
    if (closeToolConnection(databaseFile) && !databases.isEmpty())
        openToolConnection(databases.first());
    rebuildDatabaseTree();
    expandDatabaseTree();
}

void SQLQueryTool::on_treeWidget_itemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // Child items are tables or columns, and they write a SELECT; top-level items are databases.
    if (item->parent()) {
        generateQuery(DatabaseTree::applyTableOrColumnClick(treeWidget, item));
        return;
    }
    DatabaseTree::applyDatabaseClick(treeWidget, item);
    // A database that fails to open leaves the editor's text alone; openToolConnection has already
    // posted the reason, unless the item's text was empty.
    if (!openToolConnection(item->text(0)))
        return;
    // The table listing replaces the editor's text, and it also goes to the clipboard.
    setQueryText(QString::fromLatin1(tableListQuery));
    execute(true);
}

void SQLQueryTool::generateQuery(QTreeWidgetItem* databaseItem)
{
    const QString statement = DatabaseTree::selectStatement(
        DatabaseTree::selectionUnder(databaseItem), limitRowsToSpinBox->value());
    // When nothing under the database is selected, the statement is empty and nothing changes. The
    // connection is made to the item's own database before the run, and that run does not feed the
    // clipboard.
    if (statement.isEmpty() || !openToolConnection(databaseItem->text(0)))
        return;
    setQueryText(statement);
    execute(false);
}

void SQLQueryTool::on_limitRowsToSpinBox_valueChanged(int)
{
    const QList<QTreeWidgetItem*> selected = treeWidget->selectedItems();
    // A new row limit rewrites the statement for the database of the first selected item; with
    // nothing selected, the limit only changes.
    if (!selected.isEmpty())
        generateQuery(DatabaseTree::topLevelItemOf(selected.first()));
}

// ---------------------------------------------------------------------------------------------
// Opening results in other windows

ResultPage* SQLQueryTool::selectedResultPage()
{
    const int results = resultCount();
    if (results == 0) {
        Prompts::instance().message(QMessageBox::Information, this, "No query to display",
            "Type an SQL Query, or click the tree to the left", QMessageBox::Ok);
        return nullptr;
    }
    if (results == 1)
        return resultPage(0);
    // The Messages tab's index equals the result count; with two results, tabs 0 and 1 are results
    // and tab 2 is Messages.
    if (tabWidget->currentIndex() == results) {
        Prompts::instance().message(QMessageBox::Warning, this, "Select a result tab",
            "Multiple SQL query result tabs are active, but the messages tab is selected. Choose "
            "the result tab you want to use.",
            QMessageBox::Ok);
        return nullptr;
    }
    return resultPage(tabWidget->currentIndex());
}

QSqlQueryModel* SQLQueryTool::selectedResultModel()
{
    ResultPage* page = selectedResultPage();
    return page ? page->model() : nullptr;
}

bool SQLQueryTool::openResultsAs(WindowHost::ResultView view, const QString& titleBase)
{
    ResultPage* page = selectedResultPage();
    WindowHost* host = WindowHost::instance();
    if (!page || !host)
        return false;
    if (!host->hasResultView(view)) {
        Prompts::instance().message(QMessageBox::Information, this, "View not available",
            QString("The %1 view is not available in this build.").arg(titleBase),
            QMessageBox::Ok);
        return false;
    }
    // The result's own database: after a switch that failed to run, the results shown are
    // still those of the database before.
    QString databaseName;
    QWidget* window = host->openResultView(view, QStringList(page->model()->query().lastQuery()),
        QStringList(page->databaseFile()), databaseName);
    if (window)
        host->setNumberedWindowTitle(window, titleBase, databaseName);
    // The results count as handed over even when no window comes back; only then is the title set.
    return true;
}

void SQLQueryTool::on_actionTable_activated()
{
    // No result chosen ends the action before the clipboard.
    if (openResultsAs(WindowHost::TableResult, "Table"))
        WindowHost::instance()->addToQueryClipboard(plainTextEdit->toPlainText());
}

void SQLQueryTool::on_actionLine_Graph_activated()
{
    openResultsAs(WindowHost::LineGraphResult, "Line Graph");
}

void SQLQueryTool::on_actionHistogram_activated()
{
    openResultsAs(WindowHost::HistogramResult, "Histogram");
}

void SQLQueryTool::on_actionPie_Chart_activated()
{
    openResultsAs(WindowHost::PieChartResult, "Pie Chart");
}

void SQLQueryTool::on_actionHeat_Map_activated()
{
    openResultsAs(WindowHost::HeatMapResult, "Heat Map");
}

void SQLQueryTool::on_actionBubble_Chart_activated()
{
    // The bubble-chart action opens the symbol-chart view under the title "Symbol Chart".
    openResultsAs(WindowHost::SymbolChartResult, "Symbol Chart");
}

void SQLQueryTool::on_actionScatter_Plot_activated()
{
    openResultsAs(WindowHost::ScatterPlotResult, "Scatter Plot");
}

void SQLQueryTool::on_actionNew_activated()
{
    WindowHost* host = WindowHost::instance();
    if (!host)
        return;
    const QString text = plainTextEdit->toPlainText();
    // The new tool gets this editor's text and the current database, or an empty file when none is
    // open; the same text goes to the clipboard.
    host->openSQLQueryTool(text, currentDatabaseFile());
    host->addToQueryClipboard(text);
}

void SQLQueryTool::on_tableView_doubleClicked(const QModelIndex& index)
{
    QImage image;
    WindowHost* host = WindowHost::instance();
    // Only cells that loadImageFromIndex turns into an image open a viewer; any other cell does
    // nothing.
    if (!host || !loadImageFromIndex(index, image))
        return;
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

// ---------------------------------------------------------------------------------------------
// Saved state

void SQLQueryTool::captureState(SQLQueryToolState& state)
{
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    state.queries = QStringList(plainTextEdit->toPlainText());
    // Without a connection, the file that failed to open is saved instead, so the record keeps the
    // database the tool was given; when there is neither, an empty name is saved.
    state.databases = QStringList(m_connection ? currentDatabaseFile() : m_unopenedDatabaseFile);
    state.limitRows = limitRowsToSpinBox->value();
    state.selectedItems.clear();
    for (const DatabaseTree::SelectedPath& path : m_savedSelection->paths())
        state.selectedItems.append({ path.text, path.indices });
}

void SQLQueryTool::applyState(const SQLQueryToolState& state)
{
    // Clears the tree first, so that only the saved paths end up selected; the saved text and
    // database are not applied here.
    DatabaseTree::deselectAll(treeWidget);
    limitRowsToSpinBox->setValue(state.limitRows);
    QList<DatabaseTree::SelectedPath> paths;
    for (const SQLQueryToolState::SelectedItem& item : state.selectedItems)
        paths.append({ item.text, item.indices });
    m_savedSelection->apply(paths);
}

}
