#include "core/AnimatedModel.h"

#include <QSqlDatabase>
#include <QSqlError>

AnimatedModel* AnimatedModel::s_firstInstance = nullptr;

AnimatedModel::AnimatedModel()
{
    AnimatedModel** link = &s_firstInstance;
    while (*link)
        link = &(*link)->nextInstance;
    *link = this;
}

AnimatedModel::~AnimatedModel()
{
    for (AnimatedModel** link = &s_firstInstance; *link; link = &(*link)->nextInstance) {
        if (*link == this) {
            *link = nextInstance;
            break;
        }
    }
}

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
    return QString();
}
