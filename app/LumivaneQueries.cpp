// The SQL query tool factory and the main window's query actions.
#include "app/Lumivane.h"

#include "app/MainWindowBuild.h"
#include "core/Prompts.h"
#include "core/BuildProfile.h"
#include "core/SqliteDriver.h"
#include "core/Workspace.h"
#include "views/query/SQLQueryTool.h"

#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs a query on a read-only probe connection: the probe must neither change the database
// nor create an empty file where a loaded one has been moved or deleted.
bool queryRunsOn(const QString& databaseName, const QString& query)
{
    // Stays false when the file cannot be opened.
    bool ok = false;
    {
        // The handle lives in its own block so that it is destroyed before removeDatabase;
        // otherwise Qt would find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(BuildProfile::current().databaseDriver(), "TEMP");
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.setDatabaseName(databaseName);
        if (db.open()) {
            QSqlQuery probe(db);
            // The query must run, and also leave no error behind.
            ok = probe.exec(query) && !probe.lastError().isValid();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("TEMP");
    return ok;
}

// The build's own kind of tool, or null when the build has none.
QWidget* makeBuildSQLQueryTool(Lumivane& main)
{
    MainWindowBuild* build = MainWindowBuild::current();
    QWidget* window = build ? build->makeSQLQueryTool(main) : nullptr;
    // A build tool of any other kind is thrown away, and the shared tool is used instead.
    if (window && !dynamic_cast<SingleDatabaseQueryTool*>(window)) {
        delete window;
        return nullptr;
    }
    return window;
}

}

SQLQueryTool* Lumivane::openSQLQueryTool(const QStringList& queries, const QStringList& databases)
{
    // A single-database tool is no SQLQueryTool, so callers of this overload get null in that
    // case.
    if (QWidget* own = makeBuildSQLQueryTool(*this)) {
        // This kind holds one statement text on one database.
        startSingleDatabaseTool(own, queries.value(0), databases.value(0), SingleDatabaseQueryTool::Typed);
        return nullptr;
    }
    auto* tool = new SQLQueryTool(this, Qt::WindowFlags());
    m_workspace->addWindow(tool);

    // Each named database that is not loaded yet is loaded here; a failure is reported by
    // loadDatabase itself.
    for (const QString& name : databases) {
        if (!m_databases.contains(name))
            loadDatabase(name);
    }

    tool->setAttribute(Qt::WA_DeleteOnClose);
    // Each window takes the next counter value, giving titles such as "SQL Query Tool:4", which
    // isSQLQueryToolTitle recognises.
    tool->setWindowTitle(QString("SQL Query Tool:%1").arg(m_windowCounter++));

    connect(tool, &QObject::destroyed, this, &Lumivane::onWindowClosed);
    // UniqueConnection keeps the workspace signal connected only once, however many tools are
    // opened.
    connect(m_workspace, &Workspace::windowActivated, this, &Lumivane::onWorkspaceWindowGotFocus,
        Qt::UniqueConnection);
    // Loads and unloads reach the tool from now on, in the order the tools were opened.
    connect(this, &Lumivane::databaseLoaded, tool, &SQLQueryTool::addDatabaseTab);
    connect(this, &Lumivane::databaseUnloaded, tool, &SQLQueryTool::removeDatabaseTabs);

    if (queries.isEmpty())
        tool->addDatabaseTabs(databases);
    else
        tool->executeQueries(queries, databases, true);

    m_workspace->showWindow(tool);

    connect(tool, &QObject::destroyed, this, &Lumivane::on_sqlQueryTool_destroyed);
    m_sqlQueryTools.append(tool);

    tool->treeWidget->expandToDepth(0);
    addWindowMenuEntry(tool);
    markActiveWindowEntry(m_workspace->activeWindow());
    // The flag is set directly, the same as startSingleDatabaseTool does, instead of going through
    // setModified.
    m_modified = true;
    return tool;
}

QWidget* Lumivane::openSQLQueryTool(const QString& query, const QString& databaseFile)
{
    return openSQLQueryTool(query, databaseFile, SingleDatabaseQueryTool::Typed);
}

QWidget* Lumivane::openSQLQueryTool(const QString& query, const QString& databaseFile,
    SingleDatabaseQueryTool::Origin origin)
{
    if (QWidget* own = makeBuildSQLQueryTool(*this))
        return startSingleDatabaseTool(own, query, databaseFile, origin);
    // Empty arguments become empty lists, not lists holding one empty string.
    return openSQLQueryTool(query.isEmpty() ? QStringList() : QStringList(query),
        databaseFile.isEmpty() ? QStringList() : QStringList(databaseFile));
}

QWidget* Lumivane::startSingleDatabaseTool(QWidget* window, const QString& query,
    const QString& databaseFile, SingleDatabaseQueryTool::Origin origin)
{
    // makeBuildSQLQueryTool has already checked that the window is of this kind.
    auto* tool = dynamic_cast<SingleDatabaseQueryTool*>(window);
    m_workspace->addWindow(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The tool's connection is named after its title, so the title comes first.
    window->setWindowTitle(QString("SQL Query Tool:%1").arg(m_windowCounter++));
    connect(window, &QObject::destroyed, this, &Lumivane::onWindowClosed);
    connect(m_workspace, &Workspace::windowActivated, this, &Lumivane::onWorkspaceWindowGotFocus,
        Qt::UniqueConnection);
    // The window is the context of these lambdas, so they are disconnected when it is destroyed,
    // and they never reach a deleted tool.
    connect(this, &Lumivane::databaseLoaded, window,
        [tool](const QString& path) { tool->databaseLoaded(path); });
    connect(this, &Lumivane::databaseUnloaded, window,
        [tool](const QString& path) { tool->databaseUnloaded(path); });

    const bool opened = tool->openToolConnection(databaseFile);
    tool->setQueryText(query);
    // A file that did not open is told in the tool; its statements do not run elsewhere.
    if (opened)
        tool->execute(true, origin);

    m_workspace->showWindow(window);
    connect(window, &QObject::destroyed, this, &Lumivane::on_sqlQueryTool_destroyed);
    m_sqlQueryTools.append(window);
    tool->expandDatabaseTree();
    addWindowMenuEntry(window);
    markActiveWindowEntry(m_workspace->activeWindow());
    m_modified = true;
    return window;
}

void Lumivane::on_actionSQL_Query_activated()
{
    if (m_databases.isEmpty())
        promptLoadDatabase();
    // Checked again because the user may cancel the prompt, or the load may fail.
    if (m_databases.isEmpty()) {
        Prompts::instance().message(QMessageBox::Warning, this,
            "Cannot open SQL Query Tool without a database",
            "No sqlite databases are loaded. Open one with file / load database first. See the "
            "manual on how to generate databases from code, or use one created by a third party "
            "application.",
            QMessageBox::Ok);
        return;
    }
    if (BuildProfile::current().queryToolOnOneDatabase)
        openSQLQueryTool(QString(), m_databases.first());
    else
        openSQLQueryTool(QStringList(), m_databases);
}

void Lumivane::runPredefinedQueryOnOneDatabase(const QString& query)
{
    // A copy is taken because opening a tool can load databases, which would change m_databases
    // and shift the indexes used below.
    const QStringList databases = m_databases;
    if (databases.isEmpty())
        return;
    // With a single database there is nothing to choose between, so no probing is done.
    if (databases.size() >= 2) {
        for (int i = 0; i < databases.size(); ++i) {
            // The first database on which the query runs read-only wins. For example, with three
            // databases where the query fails on the first and runs on the second, the tool opens
            // on the second and item 1 is selected.
            if (!queryRunsOn(databases.at(i), query))
                continue;
            QWidget* tool = openSQLQueryTool(query, databases.at(i), SingleDatabaseQueryTool::Settings);
            // Which kind of tool comes back depends on the build.
            if (auto* single = dynamic_cast<SingleDatabaseQueryTool*>(tool))
                single->selectDatabaseItem(i);
            else if (auto* shared = qobject_cast<SQLQueryTool*>(tool))
                shared->selectDatabaseItem(i);
            return;
        }
    }
    // When the query runs on no database, or only one is loaded, the first database is used
    // anyway.
    openSQLQueryTool(query, databases.first(), SingleDatabaseQueryTool::Settings);
}

void Lumivane::runPredefinedQuery(const QString& query)
{
    if (BuildProfile::current().queryToolOnOneDatabase) {
        runPredefinedQueryOnOneDatabase(query);
        return;
    }
    const QStringList databases = m_databases;
    if (databases.size() >= 2) {
        for (int i = 0; i < databases.size(); ++i) {
            if (queryRunsOn(databases.at(i), query)) {
                // The tool gets only the database on which the query ran.
                SQLQueryTool* tool = openSQLQueryTool(QStringList(query), QStringList(databases.at(i)));
                tool->selectDatabaseItem(i);
                return;
            }
        }
    }
    // As a fallback, the tool is opened on all loaded databases.
    if (!databases.isEmpty())
        openSQLQueryTool(QStringList(query), databases);
}

void Lumivane::on_actionFunction_Calls_activated()
{
    // Each menu action runs the matching query from the project settings.
    runPredefinedQuery(m_settings.functionCallQuery);
}

void Lumivane::on_actionPacket_Logs_activated()
{
    runPredefinedQuery(m_settings.packetLogQuery);
}

void Lumivane::on_actionNetwork_Statistics_activated()
{
    runPredefinedQuery(m_settings.networkStatisticsQuery);
}
