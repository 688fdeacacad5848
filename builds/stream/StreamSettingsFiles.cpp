#include "builds/stream/StreamSettingsFiles.h"

#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace StreamSettingsFiles {

const char* const appSettingsFileName = "AppSettings.dat";
const char* const recentProjectsFileName = "RecentProjects.dat";

QString openForReading(QFile& file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("The file does not exist.");
    if (!info.isFile())
        return QStringLiteral("The path is not a regular file.");
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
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
    StreamReader reader(&file);
    bool flag = true;
    if (!reader.readBool(flag, QStringLiteral("the show-tips flag"))
        || !reader.expectEnd(QStringLiteral("the show-tips flag")))
        return reader.error();
    showTips = flag;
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
    QFile file(path);
    const QString openError = openWithinLimit(file);
    if (!openError.isEmpty())
        return openError;
    StreamReader reader(&file);
    QStringList read;
    if (!reader.readStringList(read, QStringLiteral("the recent project count"), maxRecentProjects)
        || !reader.expectEnd(QStringLiteral("the recent projects"))) {
        paths.clear();
        return reader.error();
    }
    paths = read;
    return QString();
}

QString writeRecentProjects(const QString& path, const QStringList& paths)
{
    const QStringList kept = paths.mid(0, maxRecentProjects);
    return saveStreamFile(path, [&kept](QDataStream& stream) {
        stream << kept;
        return QString();
    });
}

}
