/*
 * Checks first that the path may be replaced, then writes through a QSaveFile with the stream
 * conventions applied. Any failure of `write`, of the stream or of the flush cancels the save so
 * the old file stays whole; commit runs only after every byte is out.
 */
#include "builds/stream/StreamSaveFile.h"

#include "builds/stream/StreamConventions.h"

#include <QFileInfo>
#include <QSaveFile>

QString streamFileReplaceError(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("No file name was given.");
    const QFileInfo info(path);
    // QFileInfo::exists() follows the link, so a dangling link reports no file and would pass the
    // next test as if nothing were there.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("The path is a link to nothing.");
    if (info.exists() && !info.isFile())
        return info.isDir() ? QStringLiteral("The path is a folder.")
                            : QStringLiteral("The path is not a regular file.");
    return QString();
}

QString saveStreamFile(const QString& path, const std::function<QString(QDataStream&)>& write)
{
    const QString refused = streamFileReplaceError(path);
    if (!refused.isEmpty())
        return refused;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QDataStream stream(&file);
    // Set before `write` runs, so every value it writes follows the stream conventions.
    StreamConventions::apply(stream);
    const QString writeError = write(stream);
    if (!writeError.isEmpty()) {
        file.cancelWriting();
        return writeError;
    }
    // QSaveFile::commit() does not notice that its buffered bytes could not be flushed (a full
    // disk) and would put a short file in place of the old one.
    if (stream.status() != QDataStream::Ok || !file.flush()) {
        QString cause = file.errorString();
        // A bad stream status with no device error leaves no real cause in errorString(), so a
        // plain text stands in for it.
        if (cause.isEmpty() || file.error() == QFileDevice::NoError)
            cause = QStringLiteral("The data could not be written.");
        file.cancelWriting();
        return cause;
    }
    // If commit fails, the old file is left in place.
    if (!file.commit()) {
        const QString cause = file.errorString();
        return cause.isEmpty() ? QStringLiteral("The file could not be replaced.") : cause;
    }
    return QString();
}
