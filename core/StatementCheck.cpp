/*
 * Compiles SQL text on an open SQLite connection without running it, to tell whether any statement
 * in it could change a database or the connection. checkStatement takes the raw sqlite3 handle out
 * of the Qt driver and installs noteSideEffects as the authorizer, which SQLite calls while
 * preparing. It then prepares each statement in turn, combining sqlite3_stmt_readonly with what
 * the authorizer recorded, and removes the authorizer again. wouldChangeData is built on
 * checkStatement, and the two text functions format the messages windows show.
 */
#include "core/StatementCheck.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <sqlite3.h>

namespace {
// Pragmas that take an argument and only read.
bool isQueryPragma(const char* name)
{
    static const char* const queries[] = { "table_info", "table_xinfo", "table_list",
        "index_info", "index_xinfo", "index_list", "foreign_key_list", "foreign_key_check",
        "integrity_check", "quick_check" };
    for (const char* query : queries) {
        if (name && sqlite3_stricmp(name, query) == 0)
            return true;
    }
    return false;
}

// Notes, without denying anything, what a statement would do beyond what
// sqlite3_stmt_readonly sees: ATTACH creates files, and setting pragmas changes the connection.
int noteSideEffects(void* changes, int action, const char* first, const char* second,
    const char*, const char*)
{
    bool& changing = *static_cast<bool*>(changes);
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        changing = true;
        break;
    case SQLITE_PRAGMA:
        if (second && !isQueryPragma(first))
            changing = true;
        break;
    case SQLITE_FUNCTION:
        // For SQLITE_FUNCTION the function name comes in the second string, not the first.
        if (second && sqlite3_stricmp(second, "load_extension") == 0)
            changing = true;
        break;
    default:
        break;
    }
    // Always allowing means the authorizer never makes a compile fail; it only records side
    // effects.
    return SQLITE_OK;
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Casting the handle is only sound once its type name shows it is the SQLite driver's handle.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}
}

StatementCheck checkStatement(const QSqlDatabase& db, const QString& sql)
{
    StatementCheck check;
    sqlite3* handle = handleOf(db);
    if (!handle) {
        check.error = db.isOpen() ? QStringLiteral("The connection is not an SQLite database.")
                                  : QStringLiteral("The database is not open.");
        return check;
    }

    bool changing = false;
    // The authorizer fires during prepare, so it must be in place before the loop. It is removed
    // afterwards so that later statements on the connection never write to `changing` once this
    // call has returned.
    sqlite3_set_authorizer(handle, &noteSideEffects, &changing);
    bool readOnly = true;
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* const end = tail + text.size();
    bool ok = true;
    // Each prepare consumes one statement and sets `next` past it. A remainder holding only white
    // space or comments gives a null statement and nothing to check. Stopping when `next` does not
    // advance avoids an endless loop.
    while (ok && tail < end) {
        sqlite3_stmt* statement = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(handle, tail, int(end - tail), &statement, &next) != SQLITE_OK) {
            check.error = QString::fromUtf8(sqlite3_errmsg(handle));
            ok = false;
        } else if (statement) {
            readOnly = readOnly && sqlite3_stmt_readonly(statement);
        }
        sqlite3_finalize(statement);
        if (!next || next == tail)
            break;
        tail = next;
    }
    sqlite3_set_authorizer(handle, nullptr, nullptr);

    check.compiled = ok;
    // Text that fails to compile is never reported as read-only, and wouldChangeData then returns
    // false, because such text cannot run.
    check.readOnly = ok && readOnly && !changing;
    return check;
}

QString notRunOnLoadText(const QString& statement)
{
    return QString("Not run on load, as it would change the database: %1").arg(statement);
}

QString failedQueryText(const QString& statement, const QString& database, const QString& cause)
{
    return QStringLiteral("Query \"%1\" failed on %2: %3").arg(statement, database, cause);
}

bool wouldChangeData(const QSqlDatabase& db, const QString& sql)
{
    const StatementCheck check = checkStatement(db, sql);
    return check.compiled && !check.readOnly;
}
