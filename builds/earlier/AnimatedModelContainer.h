#pragma once
#include <QString>

#include "core/AnimatedRowSet.h"

// The one query result of a view window of the earlier programs: a row set in the registry the
// timeline walks, whose query runs at construction on a connection of its own, opened on the
// window's database file. The connection has a name no other connection has: in Qt 5 adding a
// connection under a name already in use cuts the lazily fetched results of the old one short.
class AnimatedModelContainer : public AnimatedRowSet
{
public:
    // Opens the database file (an existing one only: a missing file is not created), runs the
    // query and sets the tick definition. A failure is kept in lastError(); the model is then
    // empty. A query from a file (`fromFile`) that would change data is kept but not run.
    AnimatedModelContainer(const QString& query, const QString& tickDefinition,
        const QString& databaseFile, bool fromFile = false);
    ~AnimatedModelContainer() override;

    QString connectionName() const override { return m_connectionName; }

    // Runs a query on the container's connection, replacing the result. Returns the error (also
    // kept in lastError()), or an empty text.
    QString runQuery(const QString& query);

    // Why the database did not open, the last query failed, or fetching its rows stopped short
    // so far (a damaged page, the memory: the rows fetched before stay); empty otherwise.
    QString lastError() const;

    // The SQLite URI that opens `path` read-write but never creates it.
    static QString openExistingUri(const QString& path);
    // Why `path` cannot be opened as a database file (missing: the file's own error text; not
    // a regular file); empty for a regular file. Nothing that could block is opened.
    static QString databaseFileProblem(const QString& path);
    // Adds the connection and opens it on the existing database file `path`; returns why it did
    // not open, or an empty text. The connection stays registered either way.
    static QString openExistingDatabase(const QString& connectionName, const QString& path);

private:
    QString m_connectionName;
    // Why the database did not open; empty when it did.
    QString m_openError;
    QString m_lastError;
};
