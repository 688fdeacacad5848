/*
 * Writes and reads the stream forms of the earlier builds' layout and project files, and loads and
 * saves them as whole files. A layout is an optional version name, a version and a window count,
 * then each window's head followed by a body handled by the codec registered for its type id. A
 * project places a layout after the main window state, settings, databases and recent folders, and
 * before the clipboard texts. Head, layout and project reads fill a local copy and move it out
 * only on success, and loadFile wraps either reader in open, size and trailing-byte checks.
 */
#include "builds/stream/StreamLayoutFile.h"

#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSaveFile.h"
#include "builds/stream/StreamSettingsFiles.h"
#include "core/WindowFactories.h"

#include <QDataStream>
#include <QFile>

namespace {
// Type id, title and version: the least a window record can take.
const qint64 minWindowRecordBytes = 3 * 4;

// Builds the refusal text, for example "Layout was saved with incompatible/newer version X our
// version is Y." for saved name X and build name Y.
QString newerText(const char* what, const QString& savedName, const StreamProfile& profile)
{
    return QStringLiteral("%1 was saved with incompatible/newer version ").arg(QLatin1String(what))
        + savedName + QStringLiteral(" our version is ") + profile.versionName
        + QStringLiteral(".");
}
}

QString WindowRecordHead::titleBase() const
{
    return WindowSeed::titleBaseOf(title);
}

// The version is always written as 0, whatever the head holds, and the database file and query are
// written only for types that have a query.
void WindowRecordHead::write(QDataStream& stream) const
{
    stream << qint32(typeId) << title;
    if (hasQuery())
        stream << databaseFile << query;
    stream << qint32(0);
}

bool WindowRecordHead::read(StreamReader& reader)
{
    WindowRecordHead read;
    if (!reader.readInt(read.typeId, QStringLiteral("the window type id")))
        return false;
    // An unknown type is refused before the title is read.
    if (read.typeId < firstType || read.typeId > lastType)
        return reader.fail(QStringLiteral("the window type id %1 is unknown").arg(read.typeId));
    if (!reader.readString(read.title, QStringLiteral("the window title")))
        return false;
    // The image viewer, type 5, has neither a database file nor a query in its head.
    if (read.hasQuery()
        && (!reader.readString(read.databaseFile, QStringLiteral("the window's database file"))
            || !reader.readString(read.query, QStringLiteral("the window's query"))))
        return false;
    // Read and not looked at: a window's own version decides nothing.
    if (!reader.readInt(read.version, QStringLiteral("the window version")))
        return false;
    *this = read;
    return true;
}

namespace StreamLayout {

QString writeLayout(QDataStream& stream, const LayoutFile& layout, const StreamProfile& profile,
    const WindowRecordCodecs& codecs)
{
    // Profiles without a layout version name start directly with the version, written as 0,
    // followed by the window count.
    if (profile.layoutHasVersionName)
        stream << profile.versionName;
    stream << qint32(0) << qint32(layout.windows.size());
    for (const WindowRecord& window : layout.windows) {
        // Writing stops at the first window whose type has no codec or no writer.
        const auto codec = codecs.constFind(window.head.typeId);
        if (codec == codecs.constEnd() || !codec->write)
            return QStringLiteral("A window of type %1 cannot be saved.").arg(window.head.typeId);
        window.head.write(stream);
        // A codec error ends the layout write and is returned unchanged.
        const QString error = codec->write(stream, window.head, window.body);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

bool readLayout(StreamReader& reader, LayoutFile& layout, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, QString* newerMessage)
{
    LayoutFile read;
    if (profile.layoutHasVersionName
        && !reader.readString(read.versionName, QStringLiteral("the layout version name")))
        return false;
    if (!reader.readInt(read.version, QStringLiteral("the layout version")))
        return false;
    // Only a newer version is refused; a build that compares none reads any number.
    if (profile.versionChecked && read.version > 0) {
        const QString text = newerText("Layout", read.versionName, profile);
        if (newerMessage)
            *newerMessage = text;
        return reader.fail(text);
    }
    int count = 0;
    // Each window needs at least 12 bytes, the minimum passed for the count check.
    if (!reader.readCount(count, QStringLiteral("the window count"), minWindowRecordBytes))
        return false;
    StreamReader::reserveFor(read.windows, count);
    for (int i = 0; i < count; ++i) {
        // The prefix, for example "window 2 of 5: ", stays on the reader after a failure and is
        // cleared only once every window has been read.
        reader.setContext(QStringLiteral("window %1 of %2: ").arg(i + 1).arg(count));
        WindowRecord window;
        if (!window.head.read(reader))
            return false;
        const auto codec = codecs.constFind(window.head.typeId);
        if (codec == codecs.constEnd() || !codec->read)
            return reader.fail(
                QStringLiteral("windows of type %1 cannot be read").arg(window.head.typeId));
        // The body is left to the codec of the head's type, and a failed body read ends the layout
        // read.
        if (!codec->read(reader, window.head, window.body))
            return reader.fail(QStringLiteral("the window record could not be read"));
        read.windows.append(std::move(window));
    }
    reader.setContext(QString());
    layout = std::move(read);
    return true;
}

QString writeProject(QDataStream& stream, const ProjectFile& project,
    const StreamProfile& profile, const WindowRecordCodecs& codecs)
{
    // Profiles with a project header write their version name and version 0 before the main window
    // geometry and state.
    if (profile.projectHasHeader)
        stream << profile.versionName << qint32(0);
    stream << project.geometry << project.state;
    project.settings.write(stream);
    stream << project.databases << project.mostRecentProjectPath << project.mostRecentDatabasePath
           << project.mostRecentLayoutPath;
    // The embedded layout uses the same profile and codecs, and its error stops the write before
    // the clipboard is written.
    const QString layoutError = writeLayout(stream, project.layout, profile, codecs);
    if (!layoutError.isEmpty())
        return layoutError;
    stream << qint32(project.clipboard.size());
    for (const QString& text : project.clipboard)
        stream << text;
    return QString();
}

bool readProject(StreamReader& reader, ProjectFile& project, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, QString* newerMessage)
{
    ProjectFile read;
    if (profile.projectHasHeader) {
        if (!reader.readString(read.versionName, QStringLiteral("the project version name"))
            || !reader.readInt(read.version, QStringLiteral("the project version")))
            return false;
        if (profile.versionChecked && read.version > 0) {
            const QString text = newerText("Project", read.versionName, profile);
            if (newerMessage)
                *newerMessage = text;
            return reader.fail(text);
        }
    }
    // Fields are read in writeProject's order, and the chain stops at the first failure.
    // newerMessage is passed on so that a refused embedded layout is still reported as newer.
    if (!reader.readByteArray(read.geometry, QStringLiteral("the main window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the main window state"))
        || !read.settings.read(reader)
        || !reader.readStringList(read.databases, QStringLiteral("the database count"))
        || !reader.readString(read.mostRecentProjectPath, QStringLiteral("the project folder"))
        || !reader.readString(read.mostRecentDatabasePath, QStringLiteral("the database folder"))
        || !reader.readString(read.mostRecentLayoutPath, QStringLiteral("the layout folder"))
        || !readLayout(reader, read.layout, profile, codecs, newerMessage))
        return false;
    int count = 0;
    if (!reader.readCount(count, QStringLiteral("the clipboard count"), StreamReader::stringMinBytes))
        return false;
    StreamReader::reserveFor(read.clipboard, count);
    for (int i = 0; i < count; ++i) {
        QString text;
        if (!reader.readString(text, QStringLiteral("clipboard text %1 of %2").arg(i + 1).arg(count)))
            return false;
        read.clipboard.append(text);
    }
    project = std::move(read);
    return true;
}

namespace {
// Shared body of both loads: open the file, check its size, read it with the given form, then
// require the end of the file.
template <typename Record, typename ReadForm>
StreamLoadResult loadFile(const QString& path, const char* kind, Record& out, ReadForm readForm)
{
    StreamLoadResult result;
    QFile file(path);
    const QString openError = StreamSettingsFiles::openForReading(file);
    if (!openError.isEmpty()) {
        result.kind = StreamLoadResult::CannotOpen;
        result.message = openError;
        return result;
    }
    const QString sizeError = StreamSettingsFiles::checkFileSize(file);
    if (!sizeError.isEmpty()) {
        // A file over the size limit is treated as damaged and is not read.
        result.kind = StreamLoadResult::Damaged;
        result.message = QStringLiteral("The %1 %2 is too large to be a %1 of this program: %3")
                             .arg(QLatin1String(kind), path, sizeError);
        return result;
    }
    StreamReader reader(&file);
    Record read;
    QString newer;
    // Bytes left over after a complete read count as damage, so out changes only when the form
    // used the whole file. In that case result keeps its default Loaded kind.
    if (readForm(reader, read, &newer) && reader.expectEnd(QStringLiteral("the %1").arg(kind))) {
        out = std::move(read);
        return result;
    }
    // A newer-version refusal is reported as Newer with its own text, and any other failure as
    // Damaged with the reader's error.
    if (!newer.isEmpty()) {
        result.kind = StreamLoadResult::Newer;
        result.message = newer;
    } else {
        result.kind = StreamLoadResult::Damaged;
        result.message = QStringLiteral("The %1 %2 is damaged or not a %1 of this program: %3.")
                             .arg(QLatin1String(kind), path, reader.error());
    }
    return result;
}
}

StreamLoadResult loadLayoutFile(const QString& path, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, LayoutFile& layout)
{
    // The lambda binds profile and codecs so that loadFile can call either reader with the same
    // three arguments.
    return loadFile(path, "layout", layout,
        [&](StreamReader& reader, LayoutFile& read, QString* newer) {
            return readLayout(reader, read, profile, codecs, newer);
        });
}

StreamLoadResult loadProjectFile(const QString& path, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, ProjectFile& project)
{
    return loadFile(path, "project", project,
        [&](StreamReader& reader, ProjectFile& read, QString* newer) {
            return readProject(reader, read, profile, codecs, newer);
        });
}

QString saveLayoutFile(const QString& path, const LayoutFile& layout,
    const StreamProfile& profile, const WindowRecordCodecs& codecs)
{
    return saveStreamFile(path, [&](QDataStream& stream) {
        return writeLayout(stream, layout, profile, codecs);
    });
}

QString saveProjectFile(const QString& path, const ProjectFile& project,
    const StreamProfile& profile, const WindowRecordCodecs& codecs)
{
    return saveStreamFile(path, [&](QDataStream& stream) {
        return writeProject(stream, project, profile, codecs);
    });
}

}
