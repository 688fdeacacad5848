#include "builds/stream/StreamSettingsFiles.h"

#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSaveFile.h"
#include "core/GuardedFile.h"

#include <QFile>
#include <QFileInfo>

namespace StreamSettingsFiles {

const char* const appSettingsFileName = "AppSettings.dat";
const char* const recentProjectsFileName = "RecentProjects.dat";

QString openForReading(QFile& file)
{
    const GuardedFile::Result opened = GuardedFile::open(file, GuardedFile::NoSizeLimit);
    if (opened.ok())
        return QString();
    // A missing file is told by the system's own text, as the file's error would tell it.
    if (!QFileInfo::exists(file.fileName()))
        return opened.cause;
    return opened.cause + QLatin1Char('.');
}

QString checkFileSize(const QFile& file)
{
    const qint64 size = file.size();
    if (size <= StreamReader::maxFileBytes)
        return QString();
    return QStringLiteral("The file holds %1 bytes, more than the %2 MiB a file of this program "
                          "can hold.")
        .arg(size)
        .arg(StreamReader::maxFileBytes >> 20);
}

namespace {
QString openWithinLimit(QFile& file)
{
    const QString openError = openForReading(file);
    return openError.isEmpty() ? checkFileSize(file) : openError;
}
}

QString readAppSettings(const QString& path, bool& showTips)
{
    QFile file(path);
    const QString openError = openWithinLimit(file);
    if (!openError.isEmpty())
        return openError;
    // One bool as the stream reads it: a missing byte is false, any byte but 0 is true, and
    // nothing after it is looked at.
    char byte = 0;
    file.getChar(&byte);
    showTips = byte != 0;
    return QString();
}

QString writeAppSettings(const QString& path, bool showTips)
{
    return saveStreamFile(path, [showTips](QDataStream& stream) {
        stream << showTips;
        return QString();
    });
}

QString readRecentProjects(const QString& path, QStringList& paths)
{
    QByteArray bytes;
    const QString readError = readRecentProjectsFile(path, bytes);
    return readError.isEmpty() ? parseRecentProjects(bytes, paths) : readError;
}

QString readRecentProjectsFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    const QString openError = openWithinLimit(file);
    if (!openError.isEmpty())
        return openError;
    const QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString() + QLatin1Char('.');
    bytes = read;
    return QString();
}

QString parseRecentProjects(const QByteArray& bytes, QStringList& paths, int maxEntries)
{
    // One list as the stream reads it: the count, then entries until the count or the bytes
    // end. Each entry takes bytes of its own, so a hostile count allocates nothing.
    StreamReader reader(bytes);
    QStringList read;
    int count = 0;
    reader.readInt(count, QStringLiteral("the recent project count"));
    const quint32 wanted = qMin(quint32(count), quint32(qMax(0, maxEntries)));
    const QString entry = QStringLiteral("a recent project"); // the error gives the offset
    for (quint32 i = 0; i < wanted && !reader.atEnd(); ++i) {
        QString value;
        if (!reader.readString(value, entry))
            break;
        read.append(value);
    }
    paths = read;
    return reader.error();
}

QString writeRecentProjects(const QString& path, const QStringList& paths)
{
    return saveStreamFile(path, [&paths](QDataStream& stream) {
        stream << paths;
        return QString();
    });
}

}
