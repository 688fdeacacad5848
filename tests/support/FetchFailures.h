#pragma once
// Databases and statements whose rows stop short while they are read: a damaged page, a value
// SQLite cannot compute in a later row, a result that never ends. Header only: it writes with
// SQLite's own API, which the test support library does not link.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace FetchFailures {

const int DamagedTableRows = 4000;

// Never ends: each row makes the next, with a text of its own.
const char* const EndlessQuery = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                 "SELECT x, printf('%0100d', x) FROM c";

// Steps fine until row 500, whose value is the one integer abs() cannot take.
const char* const OverflowAt500Query
    = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
      "SELECT x, abs(-9223372036854775807 + 500 - x - 1) FROM c";

// Tables "early" and "late" (id INTEGER, note TEXT) of DamagedTableRows rows each on small
// pages, and an intact table "fine" (a) of two rows. The leaf page holding row `early` of
// "early" and the one holding row `late` of "late" are then overwritten, so that stepping
// fails there and not before.
inline bool writeDamagedDatabase(const QString& path, int early, int late)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QByteArray script = "PRAGMA page_size=1024; CREATE TABLE early (id INTEGER, note TEXT);"
                        "CREATE TABLE late (id INTEGER, note TEXT); CREATE TABLE fine (a);"
                        "INSERT INTO fine VALUES (1), (2); BEGIN;";
    for (const char* table : { "early", "late" }) {
        for (int i = 0; i < DamagedTableRows; ++i)
            script += QString("INSERT INTO %1 VALUES (%2, 'mark-%1-%2-%3');")
                          .arg(table).arg(i).arg(QString(60, 'x')).toUtf8();
    }
    script += "COMMIT;";
    const bool ok = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (const QByteArray& mark : { QString("mark-early-%1-").arg(early).toUtf8(),
             QString("mark-late-%1-").arg(late).toUtf8() }) {
        const int at = bytes.indexOf(mark);
        if (at < 0)
            return false;
        // Garbage over the whole page, header included.
        const int page = at / 1024 * 1024;
        for (int i = 0; i < 1024; ++i)
            bytes[page + i] = char(0xA5);
    }
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

}
