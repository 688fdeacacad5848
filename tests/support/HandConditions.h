#pragma once
// The conditions under which the hand-written layouts are loaded and saved again: the files
// they name as they stand when the layout is loaded.
#include <QFile>
#include <QImage>
#include <QStringList>

#include "support/TestSupport.h"

namespace HandConditions {

// Writes the database a hand-written layout names, over a table "t" of `rows` rows (id,
// TimestampNumeric = id × 10, name "n0" to "n4"), for the condition:
//   "present", "images gone": the table as the layout's queries want it;
//   "missing": no file at all;   "not a database": a text file;
//   "truncated": the first KiB of a larger database;
//   "column renamed": "id" is "ident", so that every query naming it fails;
//   "empty table": the table has its columns and no rows.
inline bool writeDatabase(const QString& path, const QString& condition, int rows = 20)
{
    QFile::remove(path);
    if (condition == "missing")
        return true;
    if (condition == "not a database") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly)
            && file.write(QByteArray("just some text, no database here\n").repeated(200)) > 0;
    }
    const QString id = condition == "column renamed" ? "ident" : "id";
    const int count = condition == "empty table" ? 0 : condition == "truncated" ? 2000 : rows;
    QStringList statements { QString("CREATE TABLE t (%1 INTEGER, TimestampNumeric REAL, name TEXT)").arg(id) };
    if (count > 0)
        statements << QString("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                              "WHERE x < %1) INSERT INTO t SELECT x, x * 10, 'n' || (x % 5) FROM c")
                          .arg(count);
    if (!TestSupport::execOnDatabase(path, statements))
        return false;
    if (condition != "truncated")
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.resize(1000);
}

// Small images at the paths, or none for the condition "images gone".
inline bool writeImages(const QStringList& paths, const QString& condition)
{
    for (const QString& path : paths) {
        QFile::remove(path);
        if (condition == "images gone")
            continue;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(path))
            return false;
    }
    return true;
}

}
