/*
 * Runs an edited statement on a container's own named connection and drives the dialog that offers
 * it. editContainerQuery passes the host's dialog a callback, and each statement tried goes
 * through runOnContainerConnection.
 */
#include "builds/earlier/ContainerQueryEdit.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "builds/earlier/AnimatedModelContainer.h"
#include "core/WindowHost.h"

QString runOnContainerConnection(AnimatedModelContainer& container, const QString& statement)
{
    // Passing false fetches the connection without opening it, so a connection that failed at
    // construction stays closed and is reported.
    const QSqlDatabase db = QSqlDatabase::database(container.connectionName(), false);
    if (!db.isOpen()) {
        const QString cause = db.lastError().isValid() ? db.lastError().text()
                                                       : QStringLiteral("it is not open");
        return QStringLiteral("Cannot use database %1: %2").arg(container.databaseName(), cause);
    }
    // Executed here and handed to the model, so that it runs once and an error leaves the
    // model's old result in place.
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        const QSqlError error = query.lastError();
        // The driver's own text is preferred; Qt's combined text is used when the driver gave
        // none.
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
    container.model()->setQuery(query);
    // Setting the tick definition again matches it against the new result's columns.
    container.setTickDefinition(container.tickDefinition());
    return QString();
}

QString editContainerQuery(AnimatedModelContainer& container)
{
    WindowHost* host = WindowHost::instance();
    // Without a host there is no dialog, so nothing changes.
    if (!host)
        return QString();
    return host->editWindowQuery(container.queryText(),
        [&container](const QString& statement) {
            return runOnContainerConnection(container, statement);
        });
}
