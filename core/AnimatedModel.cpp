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

    const auto errorText = [&databaseName](const QSqlError& error) {
        QString text = errorCause(error);
        if (text.isEmpty())
            text = QString("The query failed on \"%1\".").arg(databaseName);
        return text;
    };
    if (m_model.lastError().isValid())
        return errorText(m_model.lastError());
    // The statement ran here. A result cut short while its rows are read (a damaged page, no
    // memory left) keeps the rows read before, but is reported like a failed query.
    m_databaseName = databaseName;
    m_queryNotRun.clear();
    QSqlError fetchFailure;
    if (!readAheadToEnd(&m_model, &fetchFailure))
        return errorText(fetchFailure);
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
