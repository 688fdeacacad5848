#pragma once
#include <QString>

class QSqlDatabase;

// What SQLite makes of a statement text on a connection when it compiles it against the
// schema without running it.
struct StatementCheck
{
    // Every statement in the text compiled; when false, `error` holds SQLite's text.
    bool compiled = false;
    // No statement in the text can change a database file or the connection's databases
    // (writes, ATTACH/DETACH, pragmas that set something).
    bool readOnly = false;
    QString error;
};

// Compiles every statement of `sql` on the open SQLite connection `db` and runs none of them.
// A connection that is not open, or not SQLite, gives compiled == false with the reason.
StatementCheck checkStatement(const QSqlDatabase& db, const QString& sql);

// True when `sql` compiles on `db` and would change data (see readOnly). A text that does not
// compile cannot run, and is left to fail with its own error.
bool wouldChangeData(const QSqlDatabase& db, const QString& sql);

// What a window shows in place of the result of a statement from a layout or project file that
// was not run because it would change data.
QString notRunOnLoadText(const QString& statement);

// What a window tells of a query that failed on a database, or whose rows stopped short.
QString failedQueryText(const QString& statement, const QString& database, const QString& cause);
