#include "builds/earlier/AnimatedModelContainer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include "core/BuildProfile.h"
#include "core/StatementCheck.h"

namespace {
int s_connectionCounter = 0;
}

QString AnimatedModelContainer::openExistingUri(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/"))
        + QStringLiteral("?mode=rw");
}

QString AnimatedModelContainer::databaseFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile())
        return QString();
    if (!path.isEmpty() && info.exists())
        return QStringLiteral("it is not a regular file");
    // Opening a missing file fails at once, with the system's own words for why.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

QString AnimatedModelContainer::openExistingDatabase(const QString& connectionName,
    const QString& path)
{
    QString cause = databaseFileProblem(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(BuildProfile::current().databaseDriver(), connectionName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(openExistingUri(path));
    if (cause.isEmpty() && !db.open())
        cause = db.lastError().text();
    return cause;
}

AnimatedModelContainer::AnimatedModelContainer(const QString& query,
    const QString& tickDefinition, const QString& databaseFile, bool fromFile)
{
    m_databaseName = databaseFile;
    m_connectionName = QStringLiteral("LumivaneViewWindow%1").arg(++s_connectionCounter);
    const QString cause = openExistingDatabase(m_connectionName, databaseFile);
    if (!cause.isEmpty()) {
        m_openError = QStringLiteral("Cannot open database %1: %2").arg(databaseFile, cause);
        m_lastError = m_openError;
        keepQueryNotRun(query, databaseFile);
    }
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_lastError.isEmpty() && fromFile && wouldChangeData(db, query)) {
        // A file may not change a database behind the user's back: the statement is prepared,
        // so that the window shows and saves it, and runs only when the user runs it.
        QSqlQuery held(db);
        held.prepare(query);
        m_model.setQuery(held);
        m_lastError = notRunOnLoadText(query);
    } else if (m_lastError.isEmpty()) {
        runQuery(query);
    }
    joinRegistry();
    setTickDefinition(tickDefinition);
    animating = false;
}

AnimatedModelContainer::~AnimatedModelContainer()
{
    // The model's query holds the connection; it must let go before the connection goes.
    m_model.clear();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString AnimatedModelContainer::runQuery(const QString& query)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Cannot run \"%1\": %2").arg(query, m_openError);
        return m_lastError;
    }
    m_model.setQuery(query, db);
    if (m_model.lastError().isValid())
        m_lastError = failedQueryText(query, m_databaseName, m_model.lastError().text());
    else
        m_lastError.clear();
    return m_lastError;
}

QString AnimatedModelContainer::lastError() const
{
    // Rows are read lazily: fetching may have stopped since the query ran.
    const QSqlError fetch = fetchError(&m_model);
    if (m_lastError.isEmpty() && fetch.isValid()) {
        return failedQueryText(queryText(), m_databaseName, errorCause(fetch));
    }
    return m_lastError;
}
