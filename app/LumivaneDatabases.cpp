// Loading and unloading databases, the timestamp columns they offer, and choosing the database
// a window's query runs on.
#include "app/Lumivane.h"

#include "app/MainWindowBuild.h"
#include "core/AnimatedModel.h"
#include "core/Prompts.h"
#include "core/SqlIdentifier.h"
#include "core/BuildProfile.h"
#include "core/SqliteDriver.h"
#include "core/StatementCheck.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QUrl>

namespace {

// The child window that holds `view`: the view itself, or the window around a plot tab.
QMainWindow* childWindowOf(QWidget* view)
{
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window && !qobject_cast<Lumivane*>(window))
            return window;
    }
    return nullptr;
}

const char* const TableListing = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";
const char* const ProbeConnection = "TEMP";

bool isNumericDeclaredType(const QString& declaredType)
{
    static const char* const numericTypes[] = { "smallint", "integer", "bigint", "decimal",
        "numeric", "real", "double precision", "serial", "bigserial" };
    for (const char* type : numericTypes) {
        if (declaredType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString failedToOpenText(const QString& path, const QString& cause)
{
    return QString("Failed to open \"%1\". %2").arg(path, cause);
}

// SQLite's URI for opening an existing file for reading and writing: a missing file is then an
// error in the driver's own words instead of a new empty database. "%", "?" and "#" in the
// path are escaped, since they would start an escape, the options or a fragment.
QString existingFileUri(const QString& path)
{
    QString encoded;
    for (const QChar c : path) {
        if (c == QLatin1Char('%'))
            encoded += QLatin1String("%25");
        else if (c == QLatin1Char('?'))
            encoded += QLatin1String("%3F");
        else if (c == QLatin1Char('#'))
            encoded += QLatin1String("%23");
        else
            encoded += c;
    }
    // An absolute path gets the empty authority, so a path starting "//" is no host name.
    const QLatin1String scheme(encoded.startsWith(QLatin1Char('/')) ? "file://" : "file:");
    return scheme + encoded + QLatin1String("?mode=rw");
}

// Table names, then for each numeric column its name, in the order SQLite lists them.
QStringList numericColumnsOf(const QSqlDatabase& db)
{
    QStringList tables;
    QSqlQuery listing(db);
    if (listing.exec(TableListing)) {
        while (listing.next())
            tables.append(listing.value(0).toString());
    }
    QStringList columns;
    for (const QString& table : tables) {
        QSqlQuery info(db);
        if (!info.exec("PRAGMA table_info(" + quoteSqlIdentifier(table) + ");"))
            continue;
        while (info.next()) {
            if (isNumericDeclaredType(info.value(2).toString()))
                columns.append(info.value(1).toString());
        }
    }
    return columns;
}

}

bool Lumivane::loadDatabase(const QString& path)
{
    LoadFailure failure;
    if (loadDatabase(path, failure))
        return true;
    reportLoadFailure(failure);
    return false;
}

bool Lumivane::loadDatabase(const QString& path, LoadFailure& failure)
{
    if (m_databases.contains(path))
        return false;

    if (!QSqlDatabase::isDriverAvailable(BuildProfile::current().databaseDriver())) {
        failure = { QMessageBox::Critical, "SQL Driver not available",
            "Can't open driver QSQLITE. Unable to load any database!" };
        return false;
    }

    // An empty name would open a temporary database of SQLite's own.
    if (path.isEmpty()) {
        failure = { QMessageBox::Warning, "Can't open file",
            failedToOpenText(path, "The file does not exist.") };
        return false;
    }
    // SQLite would wait forever for a FIFO's first bytes; a device is no database either. A
    // missing file is left to the driver, whose own words say so.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        failure = { QMessageBox::Warning, "Can't open file",
            failedToOpenText(path, "It is not a regular file.") };
        return false;
    }

    // Where a loaded database keeps no connection, the file is only probed.
    const bool keepConnection = BuildProfile::current().loadedDatabaseConnection;
    const QString connection = keepConnection ? path : QString(ProbeConnection);
    {
        // The connection keeps the file's name; SQLite is given its URI form.
        QSqlDatabase db = QSqlDatabase::addDatabase(BuildProfile::current().databaseDriver(), connection);
        db.setConnectOptions("QSQLITE_OPEN_URI");
        db.setDatabaseName(existingFileUri(path));
        if (!db.open() || db.isOpenError()) {
            failure = { QMessageBox::Warning, "Can't open file",
                failedToOpenText(path, db.lastError().text()) };
        } else if (!db.isValid()) {
            failure = { QMessageBox::Warning, "Invalid database",
                failedToOpenText(path, db.lastError().text()) };
        } else {
            QSqlQueryModel tables;
            tables.setQuery(TableListing, db);
            if (tables.lastError().isValid()) {
                failure = { QMessageBox::Critical, "Can't query database tables",
                    QString("\"%1\" can't be queried. %2")
                        .arg(path, tables.lastError().databaseText()) };
            }
        }
        db.close();
    }

    if (!failure.title.isEmpty() || !keepConnection) {
        // Removed on every failure, so that a second attempt starts from a clean slate.
        QSqlDatabase::removeDatabase(connection);
        if (!failure.title.isEmpty())
            return false;
    }

    m_mostRecentDatabasePath = QFileInfo(path).absolutePath();
    m_databases.append(path);
    discoverTimestampColumns(m_databases.size() - 1);
    emit databaseLoaded(path);
    return true;
}

void Lumivane::reportLoadFailure(const LoadFailure& failure)
{
    if (failure.title.isEmpty())
        return;
    if (m_loadFailureGathering > 0) {
        for (const LoadFailure& gathered : m_gatheredLoadFailures) {
            if (gathered.title == failure.title && gathered.text == failure.text)
                return;
        }
        m_gatheredLoadFailures.append(failure);
        return;
    }
    Prompts::instance().message(QMessageBox::Icon(failure.icon), this, failure.title,
        failure.text, QMessageBox::Ok);
}

LoadFailureGathering::LoadFailureGathering(Lumivane& main)
    : m_main(main)
{
    ++m_main.m_loadFailureGathering;
}

LoadFailureGathering::~LoadFailureGathering()
{
    if (--m_main.m_loadFailureGathering > 0)
        return;
    const QVector<Lumivane::LoadFailure> failures = m_main.m_gatheredLoadFailures;
    m_main.m_gatheredLoadFailures.clear();
    if (failures.isEmpty())
        return;
    Lumivane::LoadFailure all = failures.first();
    QStringList texts;
    for (const Lumivane::LoadFailure& failure : failures) {
        texts << failure.text;
        if (failure.title != all.title)
            all.title = "Can't open databases";
        if (failure.icon == QMessageBox::Critical)
            all.icon = QMessageBox::Critical;
    }
    all.text = texts.join(QLatin1Char('\n'));
    m_main.reportLoadFailure(all);
}

void Lumivane::unloadDatabase(const QString& path)
{
    const int index = m_databases.indexOf(path);
    if (index < 0)
        return;
    if (BuildProfile::current().loadedDatabaseConnection)
        QSqlDatabase::removeDatabase(path);
    m_databases.removeAt(index);
    // Unloading is no change a project keeps; the combo box's rebuild must not mark one.
    const bool wasModified = m_modified;
    rebuildTimestampColumns();
    m_modified = wasModified;
    emit databaseUnloaded(path);
}

void Lumivane::keepProjectDatabases(const QStringList& named)
{
    m_projectDatabaseOrder = named;
    m_unopenedDatabases.clear();
    const QSet<QString> loaded(m_databases.begin(), m_databases.end());
    QSet<QString> seen;
    for (const QString& path : named) {
        if (!loaded.contains(path) && !seen.contains(path)) {
            seen.insert(path);
            m_unopenedDatabases.append(path);
        }
    }
}

void Lumivane::forgetUnopenedDatabases()
{
    m_projectDatabaseOrder.clear();
    m_unopenedDatabases.clear();
}

QStringList Lumivane::projectDatabases() const
{
    if (m_unopenedDatabases.isEmpty())
        return m_databases;
    // Each unopened database goes after the nearest database listed before it that is loaded;
    // those with none before them go before the first loaded one the project lists.
    const QSet<QString> loaded(m_databases.begin(), m_databases.end());
    const QSet<QString> unopened(m_unopenedDatabases.begin(), m_unopenedDatabases.end());
    QHash<QString, QStringList> after;
    QStringList leading;
    QString firstListed;
    QString anchor;
    QSet<QString> placed;
    for (const QString& path : m_projectDatabaseOrder) {
        if (loaded.contains(path)) {
            if (firstListed.isEmpty())
                firstListed = path;
            anchor = path;
        } else if (unopened.contains(path) && !placed.contains(path)) {
            placed.insert(path);
            (anchor.isEmpty() ? leading : after[anchor]).append(path);
        }
    }
    QStringList result;
    for (const QString& path : m_databases) {
        if (path == firstListed) {
            result += leading;
            leading.clear();
        }
        result << path;
        result += after.value(path);
    }
    return result + leading;
}

void Lumivane::discoverTimestampColumns(int databaseIndex)
{
    if (databaseIndex < 0 || databaseIndex >= m_databases.size())
        return;
    const QString path = m_databases.at(databaseIndex);

    QStringList columns;
    // A file removed since it was loaded is not probed: opening it would create it anew.
    if (QFileInfo::exists(path)) {
        {
            QSqlDatabase probe = QSqlDatabase::addDatabase(BuildProfile::current().databaseDriver(), ProbeConnection);
            probe.setDatabaseName(path);
            if (probe.open())
                columns = numericColumnsOf(probe);
            probe.close();
        }
        QSqlDatabase::removeDatabase(ProbeConnection);
    }

    // The new names are gathered first and added in one call: looking each one up in the box
    // would cost the square of the column count for a database of many tables.
    QSet<QString> present;
    for (int i = 0; i < timestampColumnComboBox->count(); ++i)
        present.insert(timestampColumnComboBox->itemText(i));
    QStringList added;
    for (const QString& column : columns) {
        if (!present.contains(column)) {
            present.insert(column);
            added.append(column);
        }
    }
    if (added.isEmpty())
        return;
    timestampColumnComboBox->addItems(added);
    for (const QString& preferred : m_settings.columnLists[ProjectSettings::Time]) {
        const int index = timestampColumnComboBox->findText(preferred);
        if (index != -1) {
            timestampColumnComboBox->setCurrentIndex(index);
            break;
        }
    }
}

void Lumivane::rebuildTimestampColumns()
{
    timestampColumnComboBox->clear();
    for (int i = 0; i < m_databases.size(); ++i)
        discoverTimestampColumns(i);
}

QString Lumivane::promptLoadDatabase()
{
    const QString path = Prompts::instance().openFileName(this, "Open Database",
        m_mostRecentDatabasePath, "SQLite Files (*.sqlite);;All Files (*.*)");
    if (path.isEmpty() || !loadDatabase(path))
        return QString();
    setModified(true);
    return path;
}

void Lumivane::on_actionLoad_Database_triggered()
{
    const QString path = promptLoadDatabase();
    // An open SQL query tool shows the new database itself.
    if (path.isEmpty() || !BuildProfile::current().loadedDatabaseBox || hasOpenSQLQueryTool())
        return;
    Prompts::instance().message(QMessageBox::Information, this, "Loaded database",
        "Loaded " + path
            + ". Execute Queries / SQL Query from the file menu to run SQL queries on this "
              "database.",
        QMessageBox::Ok);
}

void Lumivane::on_actionUnload_Database_triggered()
{
    if (m_databases.isEmpty()) {
        Prompts::instance().message(QMessageBox::Warning, this, "Can't unload",
            "No databases are loaded.", QMessageBox::Ok);
        return;
    }
    bool ok = false;
    const QString path = Prompts::instance().item(this, "Unload Database",
        "Select database to unload", m_databases, 0, false, &ok);
    if (ok && !path.isEmpty()) {
        unloadDatabase(path);
        // Unloaded by the user, it leaves the project even when it had not opened at first.
        m_unopenedDatabases.removeAll(path);
    }
}

bool Lumivane::useDatabaseForQuery(AnimatedModel* model, const QString& query,
    const QString& databaseName, QString* error)
{
    if (error)
        error->clear();
    if (!model)
        return false;
    // The model's own definition is replaced: a saved query is reused with the project's ticks.
    const QString tickDefinition = m_settings.postfixTickDefinition;
    // Databases are told apart by compiling the statement against their schemas, which runs
    // nothing: a statement is run once, on the chosen database only.
    const auto compiles = [&query](const QString& database) {
        return checkStatement(QSqlDatabase::database(database, true), query).compiled;
    };
    const bool wasLoaded = m_databases.contains(databaseName);

    QStringList candidates;
    QString lastTried;
    if (wasLoaded && compiles(databaseName)) {
        candidates.append(databaseName);
    } else {
        const QStringList loaded = m_databases;
        for (const QString& database : loaded) {
            lastTried = database;
            if (compiles(database))
                candidates.append(database);
        }
    }

    bool loadedForThisQuery = false;
    LoadFailure loadFailure;
    if (!wasLoaded && loadDatabase(databaseName, loadFailure)) {
        loadedForThisQuery = true;
        lastTried = databaseName;
        if (compiles(databaseName))
            candidates.append(databaseName);
    }

    if (candidates.isEmpty()) {
        // Only a query that found no database at all needs to know why its own did not load.
        reportLoadFailure(loadFailure);
        // A statement that compiles nowhere stays the window's, with the database it names, and
        // is saved again as it was read; the last database tried tells why it cannot run.
        model->keepQueryNotRun(query, databaseName);
        model->setTickDefinition(tickDefinition);
        if (error && !lastTried.isEmpty()) {
            *error = failedQueryText(query, lastTried,
                checkStatement(QSqlDatabase::database(lastTried, true), query).error);
        }
        return false;
    }

    QString chosen = candidates.first();
    if (candidates.size() > 1) {
        bool ok = false;
        const QString picked = Prompts::instance().item(this, "Select database",
            "Select database to use with layout.", candidates, 0, true, &ok);
        if (ok)
            chosen = picked;
    }
    // The dialog is editable, and a typed name that is none of the candidates has no result.
    bool ran = false;
    if (candidates.contains(chosen)) {
        if (m_runningSavedQueries
            && wouldChangeData(QSqlDatabase::database(chosen, true), query)) {
            // A file may not change a database behind the user's back; the window keeps the
            // statement, and the user runs it from there.
            model->holdQuery(query, tickDefinition, chosen);
            if (QMainWindow* window = childWindowOf(dynamic_cast<QWidget*>(model)))
                window->statusBar()->showMessage(notRunOnLoadText(query));
        } else {
            const QString failure = model->setQuery(query, tickDefinition, chosen);
            ran = failure.isEmpty();
            if (!ran && error)
                *error = failedQueryText(query, chosen, failure);
            // A result cut short keeps the rows it read; a query that gave none stays the
            // window's as it was read.
            if (!ran && model->model()->rowCount() == 0)
                model->keepQueryNotRun(query, databaseName);
        }
    }
    if (loadedForThisQuery && chosen != databaseName)
        unloadDatabase(databaseName);
    return ran;
}

void Lumivane::useDatabasesForQueries(AnimatedModel* model, const QStringList& queries,
    const QStringList& databases, QString* error)
{
    if (error)
        error->clear();
    const int pairs = qMin(queries.size(), databases.size());
    for (int i = 0; i < pairs; ++i)
        useDatabaseForQuery(model, queries.at(i), databases.at(i), error);
}

void Lumivane::runViewQueries(AnimatedModel& model, const QStringList& queries,
    const QStringList& databases, QWidget* view)
{
    QString error;
    useDatabasesForQueries(&model, queries, databases, &error);
    if (!error.isEmpty())
        tellQueryError(view ? view : dynamic_cast<QWidget*>(&model), error);
}

void Lumivane::tellQueryError(QWidget* view, const QString& error)
{
    QMainWindow* window = childWindowOf(view);
    if (!window || error.isEmpty())
        return;
    MainWindowBuild* build = MainWindowBuild::current();
    if (build && build->tellQueryError(*this, window, error))
        return;
    window->statusBar()->showMessage(error);
}
