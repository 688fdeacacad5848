#include "core/AnimatedModel.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

AnimatedModel::AnimatedModel() { joinRegistry(); }

AnimatedModel::~AnimatedModel() = default;

QString AnimatedModel::setQuery(const QString& query, const QString& tickDefinition,
    const QString& databaseName)
{
    // Qt runs a query given an unknown or unopened connection on the default connection, or
    // not at all without reporting an error; both would pass for success here.
    QString failure;
    QSqlDatabase db;
    if (!QSqlDatabase::contains(databaseName)) {
        failure = QString("No database connection named \"%1\".").arg(databaseName);
    } else {
        db = QSqlDatabase::database(databaseName, true);
        if (!db.isOpen()) {
            const QString cause = db.lastError().text().trimmed();
            failure = QString("Cannot open the database \"%1\"%2").arg(databaseName,
                cause.isEmpty() ? QString(".") : QString(": ") + cause);
        }
    }

    if (failure.isEmpty())
        m_model.setQuery(query, db);
    else
        m_model.clear();
    setTickDefinition(tickDefinition);
    if (!failure.isEmpty())
        return failure;

    QSqlError error = m_model.lastError();
    // A result cut short by an error while fetching is a failed query, not a smaller result.
    if (error.type() == QSqlError::NoError && !readAheadToEnd(&m_model, &error))
        m_model.clear();
    if (error.type() != QSqlError::NoError) {
        QString text = error.databaseText();
        if (text.isEmpty())
            text = error.text();
        if (text.isEmpty())
            text = QString("The query failed on \"%1\".").arg(databaseName);
        return text;
    }
    m_databaseName = databaseName;
    m_queryNotRun.clear();
    return QString();
}

void AnimatedModel::holdQuery(const QString& query, const QString& tickDefinition,
    const QString& databaseName)
{
    m_model.clear();
    // Prepared only for its text: SQLite compiles it and nothing runs.
    QSqlQuery held(QSqlDatabase::database(databaseName, true));
    held.prepare(query);
    m_model.setQuery(held);
    setTickDefinition(tickDefinition);
    m_databaseName = databaseName;
}
