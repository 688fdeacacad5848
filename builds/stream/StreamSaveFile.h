#pragma once
#include <QDataStream>
#include <QString>
#include <functional>

// Writes the file at `path` through `write`, with the stream conventions, atomically: the old file
// is replaced only when every byte has been written and flushed, and stays whole otherwise. Only
// a regular file (or nothing) is replaced. `write` returns the cause of a failure of its own, or
// an empty string. Returns an empty string on success, else the cause.
QString saveStreamFile(const QString& path, const std::function<QString(QDataStream&)>& write);

// The cause that keeps `path` from being replaced by a save, or an empty string.
QString streamFileReplaceError(const QString& path);
