#pragma once
#include "builds/stream/StreamProfile.h"
#include "builds/stream/StreamProjectSettings.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <any>
#include <functional>

class QDataStream;
class StreamReader;

// The head of a window record. Type ids are the saveable window types (0 SQL query tool,
// 1 pie chart, 2 2D plot, 3 3D scatter plot, 4 table, 5 image viewer).
struct WindowRecordHead
{
    static constexpr int firstType = 0;
    static constexpr int lastType = 5;
    static constexpr int imageViewerType = 5;

    int typeId = -1;
    QString title;
    // Types 0 to 4 only.
    QString databaseFile;
    QString query;
    int version = 0;

    bool hasQuery() const { return typeId != imageViewerType; }
    // The saved title up to its first ':' (the whole title when it has none), at most 200
    // characters.
    QString titleBase() const;

    // Type id, title, database file and query (types 0 to 4), version 0.
    void write(QDataStream& stream) const;
    // Refuses a type id outside 0 to 5 and a negative version.
    bool read(StreamReader& reader);
};

// One window of a layout: its head and the body that the codec of its type read.
struct WindowRecord
{
    WindowRecordHead head;
    std::any body;
};

// Reads and writes the body of one window type, the part after the head.
struct WindowRecordCodec
{
    // Reads exactly the body into `body`; returns false (with the reader's error) on failure.
    std::function<bool(StreamReader& reader, const WindowRecordHead& head, std::any& body)> read;
    // Returns the cause when `body` does not hold this type's record, else an empty string.
    std::function<QString(QDataStream& stream, const WindowRecordHead& head, const std::any& body)>
        write;
};
using WindowRecordCodecs = QHash<int, WindowRecordCodec>;

struct LayoutFile
{
    // As read; a writer writes the build's own name and version 0.
    QString versionName;
    int version = 0;
    QVector<WindowRecord> windows;
};

struct ProjectFile
{
    QString versionName;
    int version = 0;
    QByteArray geometry;
    QByteArray state;
    StreamProjectSettings settings;
    QStringList databases;
    QString mostRecentProjectPath;
    QString mostRecentDatabasePath;
    QString mostRecentLayoutPath;
    LayoutFile layout;
    QStringList clipboard;
};

// The outcome of reading a layout or project file.
struct StreamLoadResult
{
    enum Kind { Loaded, CannotOpen, Newer, Damaged };
    Kind kind = Loaded;
    // CannotOpen: the file's error text. Newer: the build's refusal text. Damaged: names the
    // file and the cause.
    QString message;
    bool ok() const { return kind == Loaded; }
};

namespace StreamLayout {

// Stream forms. A writer returns the cause of a failure (a window without a codec for its
// type), or an empty string. A reader fills its output only when the whole form was read; on a
// refused newer version `newerMessage` receives the build's text.
QString writeLayout(QDataStream& stream, const LayoutFile& layout, const StreamProfile& profile,
    const WindowRecordCodecs& codecs);
bool readLayout(StreamReader& reader, LayoutFile& layout, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, QString* newerMessage = nullptr);
QString writeProject(QDataStream& stream, const ProjectFile& project,
    const StreamProfile& profile, const WindowRecordCodecs& codecs);
bool readProject(StreamReader& reader, ProjectFile& project, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, QString* newerMessage = nullptr);

// Whole files. A load reads and checks the whole file, nothing left over, before `layout` or
// `project` is changed; a save is atomic and returns the cause of a failure, or an empty string.
StreamLoadResult loadLayoutFile(const QString& path, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, LayoutFile& layout);
StreamLoadResult loadProjectFile(const QString& path, const StreamProfile& profile,
    const WindowRecordCodecs& codecs, ProjectFile& project);
QString saveLayoutFile(const QString& path, const LayoutFile& layout,
    const StreamProfile& profile, const WindowRecordCodecs& codecs);
QString saveProjectFile(const QString& path, const ProjectFile& project,
    const StreamProfile& profile, const WindowRecordCodecs& codecs);

}
