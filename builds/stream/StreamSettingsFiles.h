#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <climits>

class QFile;

// The two small files of the earlier builds, in the working directory.
namespace StreamSettingsFiles {
extern const char* const appSettingsFileName;    // "AppSettings.dat"
extern const char* const recentProjectsFileName; // "RecentProjects.dat"
constexpr int maxRecentProjects = 5;
// A longer list read from the file is kept (and written back) whole, but the Recent Projects
// menu shows no more than this many of its first entries.
constexpr int maxRecentProjectsInMenu = 2 * maxRecentProjects;

// Opens a regular file for reading (a folder or a pipe is refused before it is opened). Returns
// the cause of a failure, or an empty string.
QString openForReading(QFile& file);
// The cause when an open file is larger than StreamReader::maxFileBytes, or an empty string.
QString checkFileSize(const QFile& file);

// One flag, read as one bool: an empty file turns it off, and bytes after it are not looked
// at. A missing file leaves `showTips` as it is. Returns the cause of a failure, or an empty
// string.
QString readAppSettings(const QString& path, bool& showTips);
QString writeAppSettings(const QString& path, bool showTips);

// One list of project paths, newest first. A missing file leaves `paths` as it is; otherwise
// `paths` becomes the entries read before the count or the file ended (or an entry could not be
// read, which the returned cause tells). Returns the cause of a failure, or an empty string.
QString readRecentProjects(const QString& path, QStringList& paths);
// The same in two steps, for a reader that needs only the first entries at once: the file's
// bytes (left untouched on failure), then at most `maxEntries` of the entries they hold.
QString readRecentProjectsFile(const QString& path, QByteArray& bytes);
QString parseRecentProjects(const QByteArray& bytes, QStringList& paths, int maxEntries = INT_MAX);
QString writeRecentProjects(const QString& path, const QStringList& paths);
}
