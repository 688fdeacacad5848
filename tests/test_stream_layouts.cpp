/*
 * Tests the stream-format layout (.lvt) and project (.lvproj) files as they are read and written
 * under the 1012 and 1018 build profiles. handLayout and handProject build complete files field by
 * field, and Patches swap single named fields to make damaged variants. loadBytes goes through the
 * file loaders and readBytes through the in-memory readers; both start from sentinel records, so a
 * refused file can be shown to have changed nothing. The tests cover exact field reads and
 * byte-identical rewrites, version checks, refused counts, type ids and lengths, every truncation,
 * seeded random byte changes, paths that cannot be opened, and saves that must keep the old file.
 */
#include "builds/stream/StreamConventions.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamWindowRecords.h"
#include "support/HandBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace StreamLayout;

// Replaced field values for building damaged files by hand, by field name.
using Patches = QHash<QString, qint64>;
Q_DECLARE_METATYPE(Patches)
Q_DECLARE_METATYPE(StreamLoadResult::Kind)

class TestStreamLayouts : public QObject
{
    Q_OBJECT
private slots:
    void handWrittenProjectReads_data();
    void handWrittenProjectReads();
    void roundTrip_data();
    void roundTrip();
    void emptyLayouts();
    void titleBase_data();
    void titleBase();
    void newerFilesRefused();
    void hostileFilesRefused_data();
    void hostileFilesRefused();
    void truncatedFilesRefused_data();
    void truncatedFilesRefused();
    void mutatedFilesLoadOrRefuse_data();
    void mutatedFilesLoadOrRefuse();
    void unreadablePathsReported();
    void unwritableWindowKeepsOldFile();
};

namespace {
// Opaque geometry bytes, 10 and 11 long; the tests only check that they come back byte for byte.
const QByteArray windowGeometry("\x01\xd9\xd0\xcb\x00\x03GEO", 10);
const QByteArray mainGeometry("\x01\xd9\xd0\xcb\x00\x03MAIN", 11);

// Returns the patched value for the field name, or the given default when the row does not patch
// that field.
qint64 at(const Patches& patches, const char* name, qint64 value)
{
    return patches.value(QLatin1String(name), value);
}

// A layout of four windows (table, pie chart, SQL query tool, image viewer) from the field tables.
QByteArray handLayout(bool build1018, const Patches& p = {})
{
    // Build 1018 files open with a version name string; 1012 files begin directly with the layout
    // version. Then come the window count, 4 unless patched, and each window in turn: type id,
    // title, database file and query, window version, then that kind's body.
    HandBytes b;
    if (build1018)
        b.str(p.contains("version name 2") ? "Lumivane Beta 2" : "Lumivane Beta 1");
    b.i32(at(p, "layout version", 0)).i32(at(p, "window count", 4));
    // Table window.
    b.i32(at(p, "type id", 4));
    // Writes a length of 7 followed by 7 bytes. QString lengths in a QDataStream count UTF-16
    // bytes, so an odd length cannot be valid.
    if (p.contains("odd title"))
        b.u32(7).raw("Table:2");
    else
        b.str("Table:2");
    b.str("/data/a.db").str("SELECT * FROM t").i32(at(p, "window version", 0));
    // A null state, which verifyHandLayout checks reads back as null rather than empty.
    b.bytes(windowGeometry).bytes(QByteArray()).str("AutoTickCount,CHANGED");
    // Pie chart window.
    b.i32(1).str("Pie Chart:3").str("/data/a.db").str("").i32(0);
    b.bytes("").bytes("STATE").str(QString()).str("Color").str("").str("Value");
    // SQL query tool.
    b.i32(0).str("SQL Query Tool:1").str("/data/b.db").str("SELECT 1;\nSELECT 2").i32(0).i32(250);
    if (build1018) {
        // Selections exist only in 1018 files: a count of 2, then each selection's text and its
        // path, written as a length followed by ints.
        b.i32(at(p, "selection count", 2));
        // The first selection is "events" with the path 0 then 3; patching "path index" replaces
        // the 3.
        b.str("events").i32(at(p, "path length", 2)).i32(0).i32(at(p, "path index", 3));
        // The second selection has empty text and the one-element path 1.
        b.str("").i32(1).i32(1);
    }
    // Image viewer: no database file or query.
    b.i32(5).str("Image Viewer:7").i32(0).bytes(windowGeometry).bytes(QByteArray()).boolean(true)
        .str(QString());
    return b.data();
}

// Builds a whole project. A 1018 file starts with a version name and project version; then come
// the main geometry, a null state, the settings record, the database list and three recent paths,
// then the layout from handLayout, then the clipboard. The magnitude list and the database list
// are written with explicit counts so that those counts can be patched.
QByteArray handProject(bool build1018, const Patches& p = {})
{
    HandBytes b;
    if (build1018)
        b.str("Lumivane Beta 1").i32(at(p, "project version", 0));
    b.bytes(mainGeometry).bytes(QByteArray());
    // Settings version and list count, then the five column lists, the first holding two names.
    b.i32(at(p, "settings version", 0)).i32(at(p, "list count", 5));
    b.u32(quint32(at(p, "magnitude count", 2))).str("Magnitude").str("Intensity");
    b.list({ "PositionX" }).list({}).list({ "PositionZ", "Z" }).list({ "TimestampNumeric" });
    // The colour column, then the function call, packet log, network statistics and tick texts,
    // one of them null and one empty.
    b.str("Color").str("SELECT f").str(QString()).str("").str("A,SAME");
    b.u32(quint32(at(p, "database count", 2))).str("/data/a.db").str("/data/b.db");
    // Recent project, database and layout paths: a text, a null string and an empty string.
    b.str("/projects").str(QString()).str("");
    // The same patches reach the embedded layout, so layout fields can be damaged inside a
    // project.
    b.raw(handLayout(build1018, p));
    // The clipboard holds three entries (a text, an empty string and a null string) behind a
    // signed count.
    b.i32(at(p, "clipboard count", 3)).str("SELECT 1").str("").str(QString());
    return b.data();
}

// Checks every field handLayout writes, including which strings and byte arrays are null and which
// are empty, and that each body holds the record type its type id calls for.
void verifyHandLayout(const LayoutFile& layout, bool build1018)
{
    QCOMPARE(layout.versionName, build1018 ? QString("Lumivane Beta 1") : QString());
    QCOMPARE(layout.windows.size(), 4);

    const WindowRecordHead& table = layout.windows[0].head;
    QCOMPARE(table.typeId, 4);
    QCOMPARE(table.title, QString("Table:2"));
    QCOMPARE(table.titleBase(), QString("Table"));
    QCOMPARE(table.databaseFile, QString("/data/a.db"));
    QCOMPARE(table.query, QString("SELECT * FROM t"));
    // any_cast on a pointer gives nullptr for the wrong type instead of throwing, so a body of the
    // wrong kind fails the QVERIFY below.
    const auto* tableBody = std::any_cast<TableWindowRecord>(&layout.windows[0].body);
    QVERIFY(tableBody);
    QCOMPARE(tableBody->geometry, windowGeometry);
    QVERIFY(tableBody->state.isNull());
    QCOMPARE(tableBody->tickDefinition, QString("AutoTickCount,CHANGED"));

    const WindowRecordHead& pie = layout.windows[1].head;
    QCOMPARE(pie.typeId, 1);
    QVERIFY(!pie.query.isNull() && pie.query.isEmpty());
    const auto* pieBody = std::any_cast<PieWindowRecord>(&layout.windows[1].body);
    QVERIFY(pieBody);
    QVERIFY(!pieBody->geometry.isNull() && pieBody->geometry.isEmpty());
    QCOMPARE(pieBody->state, QByteArray("STATE"));
    QVERIFY(pieBody->tickDefinition.isNull());
    QCOMPARE(pieBody->colorColumn, QString("Color"));
    QVERIFY(!pieBody->labelColumn.isNull() && pieBody->labelColumn.isEmpty());
    QCOMPARE(pieBody->valueColumn, QString("Value"));

    const WindowRecordHead& tool = layout.windows[2].head;
    QCOMPARE(tool.typeId, 0);
    QCOMPARE(tool.titleBase(), QString("SQL Query Tool"));
    QCOMPARE(tool.databaseFile, QString("/data/b.db"));
    QCOMPARE(tool.query, QString("SELECT 1;\nSELECT 2"));
    const auto* toolBody = std::any_cast<SqlQueryToolRecord>(&layout.windows[2].body);
    QVERIFY(toolBody);
    QCOMPARE(toolBody->rowLimit, 250);
    // Only 1018 files carry selections, so a 1012 read leaves the list empty.
    if (build1018) {
        QCOMPARE(toolBody->selections.size(), 2);
        QCOMPARE(toolBody->selections[0].text, QString("events"));
        QCOMPARE(toolBody->selections[0].path, QList<int>({ 0, 3 }));
        QVERIFY(!toolBody->selections[1].text.isNull() && toolBody->selections[1].text.isEmpty());
        QCOMPARE(toolBody->selections[1].path, QList<int>({ 1 }));
    } else {
        QVERIFY(toolBody->selections.isEmpty());
    }

    const WindowRecordHead& viewer = layout.windows[3].head;
    QCOMPARE(viewer.typeId, 5);
    QCOMPARE(viewer.title, QString("Image Viewer:7"));
    QVERIFY(viewer.databaseFile.isNull() && viewer.query.isNull());
    const auto* viewerBody = std::any_cast<ImageViewerRecord>(&layout.windows[3].body);
    QVERIFY(viewerBody);
    QCOMPARE(viewerBody->geometry, windowGeometry);
    QCOMPARE(viewerBody->fitToWindow, true);
    QVERIFY(viewerBody->imageFile.isNull());
}

StreamProfile profileOf(bool build1018)
{
    return build1018 ? StreamProfile::build1018() : StreamProfile::build1012();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recognizable output, a version name and one window that no test file produces, so isSentinel
// notices a failed read that replaced the name or the window list.
LayoutFile sentinelLayout()
{
    LayoutFile layout;
    layout.versionName = "sentinel";
    layout.windows.append(WindowRecord { WindowRecordHead(), TableWindowRecord() });
    return layout;
}

ProjectFile sentinelProject()
{
    ProjectFile project;
    project.clipboard = QStringList { "sentinel" };
    project.layout = sentinelLayout();
    return project;
}

bool isSentinel(const LayoutFile& layout)
{
    return layout.versionName == "sentinel" && layout.windows.size() == 1;
}

// A project sentinel also needs its clipboard entry and an empty database list.
bool isSentinel(const ProjectFile& project)
{
    return project.clipboard == QStringList { "sentinel" } && isSentinel(project.layout)
        && project.databases.isEmpty();
}

// Loads `bytes` as a layout or a project of a build; the output must change only on success.
StreamLoadResult loadBytes(const QByteArray& bytes, bool project, bool build1018,
    bool* unchanged = nullptr)
{
    // The temporary directory and the file in it are removed on return; error messages quote this
    // file name, which depends on the kind.
    QTemporaryDir dir;
    const QString path = dir.filePath(project ? "file.lvproj" : "file.lvt");
    writeFile(path, bytes);
    const StreamProfile profile = profileOf(build1018);
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    StreamLoadResult result;
    if (project) {
        // Loads into the sentinel; unchanged reports whether the sentinel survived, which is
        // expected to be false after a success.
        ProjectFile read = sentinelProject();
        result = loadProjectFile(path, profile, codecs, read);
        if (unchanged)
            *unchanged = isSentinel(read);
    } else {
        LayoutFile read = sentinelLayout();
        result = loadLayoutFile(path, profile, codecs, read);
        if (unchanged)
            *unchanged = isSentinel(read);
    }
    return result;
}

// As loadBytes, without a file: the form's reader itself must leave its output alone on failure.
bool readBytes(const QByteArray& bytes, bool project, bool build1018, bool* unchanged,
    QByteArray* rewritten = nullptr)
{
    // Reads straight from memory with the build's standard codecs. On success, and when rewritten
    // is given, it also writes the records back into a buffer using the stream conventions the
    // files use.
    const StreamProfile profile = profileOf(build1018);
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    StreamReader reader(bytes);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    StreamConventions::apply(stream);
    bool ok = false;
    if (project) {
        ProjectFile read = sentinelProject();
        ProjectFile whole = read;
        // The form is read into a copy, so any change made by a failing reader shows in whole
        // while read stays the sentinel.
        const bool formRead = readProject(reader, whole, profile, codecs);
        // If the form reader failed, it must still have left whole as the sentinel.
        const bool formUntouched = formRead || isSentinel(whole);
        // A form read can succeed with bytes left over. expectEnd then fails the whole read, and
        // read is replaced only when both checks pass.
        ok = formRead && reader.expectEnd("the project");
        if (ok)
            read = whole;
        *unchanged = formUntouched && isSentinel(read);
        // An empty string from writeProject means success; only then is the buffer handed back.
        if (ok && rewritten && writeProject(stream, read, profile, codecs).isEmpty())
            *rewritten = out;
    } else {
        LayoutFile read = sentinelLayout();
        LayoutFile whole = read;
        const bool formRead = readLayout(reader, whole, profile, codecs);
        const bool formUntouched = formRead || isSentinel(whole);
        ok = formRead && reader.expectEnd("the layout");
        if (ok)
            read = whole;
        *unchanged = formUntouched && isSentinel(read);
        if (ok && rewritten && writeLayout(stream, read, profile, codecs).isEmpty())
            *rewritten = out;
    }
    return ok;
}

// Files as the newest build writes them, in XML rather than stream data; the stream readers must
// refuse both.
const char* const newestLayoutXml
    = "<!DOCTYPE Layout>\n<Layout>\n <SaveableWindow WindowTypeId=\"4\" WindowTitle=\"Table:1\" "
      "VersionNumber=\"0\"/>\n</Layout>\n";
const char* const newestProjectXml
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE LumivaneProject>\n<LumivaneProject>\n"
      " <LumivaneSettings versionNumber=\"0\"/>\n <Layout/>\n</LumivaneProject>\n";
}

void TestStreamLayouts::handWrittenProjectReads_data()
{
    QTest::addColumn<bool>("build1018");
    QTest::newRow("1018") << true;
    QTest::newRow("1012") << false;
}

// For each build, reads the hand-built layout and project through the file loaders and checks
// every field. It then saves both back and compares the files byte for byte with the hand-built
// ones.
void TestStreamLayouts::handWrittenProjectReads()
{
    QFETCH(bool, build1018);
    const StreamProfile profile = profileOf(build1018);
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    QTemporaryDir dir;

    const QString layoutPath = dir.filePath("hand.lvt");
    writeFile(layoutPath, handLayout(build1018));
    LayoutFile layout;
    const StreamLoadResult layoutResult = loadLayoutFile(layoutPath, profile, codecs, layout);
    QVERIFY2(layoutResult.ok(), qPrintable(layoutResult.message));
    verifyHandLayout(layout, build1018);

    const QString projectPath = dir.filePath("hand.lvproj");
    writeFile(projectPath, handProject(build1018));
    ProjectFile project;
    const StreamLoadResult result = loadProjectFile(projectPath, profile, codecs, project);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(project.versionName, build1018 ? QString("Lumivane Beta 1") : QString());
    QCOMPARE(project.geometry, mainGeometry);
    QVERIFY(project.state.isNull());
    QCOMPARE(project.settings.columnLists[0], QStringList({ "Magnitude", "Intensity" }));
    QCOMPARE(project.settings.columnLists[1], QStringList { "PositionX" });
    QCOMPARE(project.settings.columnLists[2], QStringList());
    QCOMPARE(project.settings.functionCallQuery, QString("SELECT f"));
    QVERIFY(project.settings.packetLogQuery.isNull());
    QVERIFY(!project.settings.networkStatisticsQuery.isNull());
    QCOMPARE(project.databases, QStringList({ "/data/a.db", "/data/b.db" }));
    QCOMPARE(project.mostRecentProjectPath, QString("/projects"));
    QVERIFY(project.mostRecentDatabasePath.isNull());
    QVERIFY(!project.mostRecentLayoutPath.isNull() && project.mostRecentLayoutPath.isEmpty());
    verifyHandLayout(project.layout, build1018);
    QCOMPARE(project.clipboard.size(), 3);
    QCOMPARE(project.clipboard[0], QString("SELECT 1"));
    QVERIFY(!project.clipboard[1].isNull() && project.clipboard[1].isEmpty());
    QVERIFY(project.clipboard[2].isNull());

    // Our writer puts every field where the tables put it.
    const QString rewritten = dir.filePath("rewritten.lvproj");
    // Hex comparisons print readable bytes on failure. The same path is reused for the layout save
    // that follows.
    QCOMPARE(saveProjectFile(rewritten, project, profile, codecs), QString());
    QCOMPARE(fileBytes(rewritten).toHex(), handProject(build1018).toHex());
    QCOMPARE(saveLayoutFile(rewritten, layout, profile, codecs), QString());
    QCOMPARE(fileBytes(rewritten).toHex(), handLayout(build1018).toHex());
}

// Runs roundTrip once per build, with the same rows.
void TestStreamLayouts::roundTrip_data()
{
    handWrittenProjectReads_data();
}

// Saves a project full of edge values, loads it, compares each part, and saves it again; the
// second file must equal the first byte for byte.
void TestStreamLayouts::roundTrip()
{
    QFETCH(bool, build1018);
    const StreamProfile profile = profileOf(build1018);
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);

    ProjectFile project;
    project.geometry = mainGeometry;
    project.state = QByteArray(300, '\x7f');
    project.settings.defaultColorColumn = "Tint";
    // A non-ASCII path checks that strings keep their full text through the stream.
    project.databases = QStringList { "/x/ä.db" };
    project.mostRecentLayoutPath = "/layouts";
    project.clipboard = QStringList { "SELECT 2", QString(), "" };
    SqlQueryToolRecord tool;
    // A negative row limit must survive as well.
    tool.rowLimit = -1;
    // Selections are set only for 1018, since a 1012 file has no place for them; the second one
    // has a null text and an empty path.
    if (build1018)
        tool.selections = { { "t", { 2, 0, 5 } }, { QString(), {} } };
    WindowRecordHead toolHead;
    toolHead.typeId = 0;
    toolHead.title = "SQL Query Tool:4";
    toolHead.databaseFile = "/x/ä.db";
    toolHead.query = "SELECT 'x'";
    project.layout.windows.append({ toolHead, tool });
    PieWindowRecord pie;
    pie.labelColumn = "Label";
    // The pie chart reuses the tool's head with a different type id.
    WindowRecordHead pieHead = toolHead;
    pieHead.typeId = 1;
    project.layout.windows.append({ pieHead, pie });
    ImageViewerRecord viewer;
    viewer.imageFile = "/i.png";
    WindowRecordHead viewerHead;
    viewerHead.typeId = 5;
    // A null title must come back null.
    viewerHead.title = QString();
    project.layout.windows.append({ viewerHead, viewer });

    QTemporaryDir dir;
    const QString first = dir.filePath("first.lvproj");
    const QString second = dir.filePath("second.lvproj");
    QCOMPARE(saveProjectFile(first, project, profile, codecs), QString());
    ProjectFile read;
    const StreamLoadResult result = loadProjectFile(first, profile, codecs, read);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(read.geometry, project.geometry);
    QCOMPARE(read.state, project.state);
    QCOMPARE(read.settings, project.settings);
    QCOMPARE(read.databases, project.databases);
    QCOMPARE(read.mostRecentLayoutPath, project.mostRecentLayoutPath);
    // This path is never set, so it is saved as null and read back as null.
    QVERIFY(read.mostRecentProjectPath.isNull());
    QCOMPARE(read.clipboard, project.clipboard);
    // The null clipboard entry and the empty one stay apart.
    QVERIFY(read.clipboard[1].isNull() && !read.clipboard[2].isNull());
    QCOMPARE(read.layout.windows.size(), 3);
    QCOMPARE(std::any_cast<SqlQueryToolRecord>(read.layout.windows[0].body), tool);
    QCOMPARE(std::any_cast<PieWindowRecord>(read.layout.windows[1].body), pie);
    QCOMPARE(std::any_cast<ImageViewerRecord>(read.layout.windows[2].body), viewer);
    QCOMPARE(read.layout.windows[0].head.query, toolHead.query);
    QVERIFY(read.layout.windows[2].head.title.isNull());

    QCOMPARE(saveProjectFile(second, read, profile, codecs), QString());
    QCOMPARE(fileBytes(second), fileBytes(first));
}

// Covers empty layouts in both builds, each build refusing the other's, and a project with nothing
// in it. That project's null geometry and null state are written by QDataStream as two all-ones
// lengths.
void TestStreamLayouts::emptyLayouts()
{
    // 1012: the int 0 and the int 0; 1018: the version name first.
    bool unchanged = false;
    // Layout version 0 and window count 0, four bytes each.
    const QByteArray empty1012 = HandBytes().i32(0).i32(0).data();
    QCOMPARE(empty1012.size(), 8);
    QVERIFY(loadBytes(empty1012, false, false, &unchanged).ok());
    // A successful load replaced the sentinel with the empty layout.
    QVERIFY(!unchanged);
    const QByteArray empty1018 = HandBytes().str("Lumivane Beta 1").i32(0).i32(0).data();
    QVERIFY(loadBytes(empty1018, false, true).ok());
    // Each build refuses the other's empty layout.
    QCOMPARE(loadBytes(empty1012, false, true, &unchanged).kind, StreamLoadResult::Damaged);
    // Read as 1018, the first int becomes an empty version name and the second the layout version.
    // The window count is then missing, so the file is damaged and the sentinel stays.
    QVERIFY(unchanged);
    // Read as 1012, the version name's length is taken as the layout version and its first text
    // bytes as the window count. The records that follow do not fit, so the file is refused.
    QCOMPARE(loadBytes(empty1018, false, false, &unchanged).kind, StreamLoadResult::Damaged);
    QVERIFY(unchanged);

    // A project with no databases and no windows.
    const StreamProfile profile = StreamProfile::build1012();
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.lvproj");
    // There are no windows, so no codecs are needed.
    QCOMPARE(saveProjectFile(path, ProjectFile(), profile, {}), QString());
    ProjectFile read = sentinelProject();
    QVERIFY(loadProjectFile(path, profile, {}, read).ok());
    QVERIFY(read.databases.isEmpty());
    QVERIFY(read.layout.windows.isEmpty());
    QVERIFY(read.clipboard.isEmpty());
    // It starts with the main window's geometry.
    QCOMPARE(fileBytes(path).left(8), HandBytes().u32(0xFFFFFFFF).u32(0xFFFFFFFF).data());
}

// The base is the title before its first colon, cut to at most 200 characters.
void TestStreamLayouts::titleBase_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("base");
    QTest::newRow("numbered") << "Pie Chart:3" << "Pie Chart";
    QTest::newRow("two colons") << "Table:a:b" << "Table";
    QTest::newRow("no colon") << "Image Viewer" << "Image Viewer";
    // A leading colon leaves an empty base.
    QTest::newRow("leading colon") << ":5" << "";
    // The colon is at position 300, so the base stops at the 200-character cut.
    QTest::newRow("long, cut at 200") << QString(300, 'x') + ":5" << QString(200, 'x');
    // The first colon comes after 251 characters, beyond the cut, so the base is the first 200
    // y's.
    QTest::newRow("colon after 200") << QString(250, 'y') + "Z:5" << QString(200, 'y');
}

void TestStreamLayouts::titleBase()
{
    QFETCH(QString, title);
    QFETCH(QString, base);
    WindowRecordHead head;
    head.title = title;
    QCOMPARE(head.titleBase(), base);
}

// A newer version is refused as Newer, with a message quoting the file's version name and ours,
// and the sentinel is kept.
void TestStreamLayouts::newerFilesRefused()
{
    bool unchanged = false;
    StreamLoadResult result
        = loadBytes(handLayout(true, { { "layout version", 1 }, { "version name 2", 1 } }), false,
            true, &unchanged);
    QCOMPARE(result.kind, StreamLoadResult::Newer);
    QCOMPARE(result.message,
        QString("Layout was saved with incompatible/newer version Lumivane Beta 2 our version is "
                "Lumivane Beta 1."));
    QVERIFY(unchanged);

    // The name here equals ours, so the version number alone makes the file newer; the message
    // quotes the file's name either way.
    result = loadBytes(handProject(true, { { "project version", 3 } }), true, true, &unchanged);
    QCOMPARE(result.kind, StreamLoadResult::Newer);
    QCOMPARE(result.message,
        QString("Project was saved with incompatible/newer version Lumivane Beta 1 our version is "
                "Lumivane Beta 1."));
    QVERIFY(unchanged);

    // The layout part of a project is checked as well.
    result = loadBytes(handProject(true, { { "layout version", 1 } }), true, true, &unchanged);
    QCOMPARE(result.kind, StreamLoadResult::Newer);
    QVERIFY(unchanged);

    // Build 1012 does not look at its layout version, a negative one included.
    for (int version : { 7, -2 }) {
        result = loadBytes(handLayout(false, { { "layout version", version } }), false, false);
        QVERIFY2(result.ok(), qPrintable(result.message));
    }
    // Build 1018 refuses only a newer version; a window's and the settings' own versions are
    // not looked at in either build.
    const struct {
        const char* field;
        bool project;
        bool build1018;
    } olderOrUnchecked[] = {
        { "layout version", false, true },
        { "project version", true, true },
        { "window version", false, true },
        { "window version", false, false },
        { "settings version", true, true },
        { "settings version", true, false },
    };
    // Each field is patched to -1 and then -7, and the file must still load.
    for (const auto& row : olderOrUnchecked) {
        for (int version : { -1, -7 }) {
            const Patches patch { { row.field, version } };
            result = loadBytes(row.project ? handProject(row.build1018, patch)
                                           : handLayout(row.build1018, patch),
                row.project, row.build1018);
            QVERIFY2(result.ok(), qPrintable(QString("%1 %2 (%3): %4")
                                          .arg(row.field)
                                          .arg(version)
                                          .arg(row.build1018 ? "1018" : "1012", result.message)));
        }
    }
}

// Every count field is set in turn to 0x7FFFFFFF, -1 and 0x40000000 (2^30). Layout counts are
// tried in 1018 layouts and in 1018 projects; project counts are tried in projects of both builds.
// The expected cause is the field name, except that the magnitude count is reported as the
// Magnitude list and the list count as the project settings list count.
void TestStreamLayouts::hostileFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("build1018");
    QTest::addColumn<QString>("cause");

    const char* const layoutCounts[] = { "window count", "selection count", "path length" };
    const char* const projectCounts[] = { "list count", "magnitude count", "database count",
        "clipboard count" };
    for (qint64 huge : { qint64(0x7FFFFFFF), qint64(-1), qint64(0x40000000) }) {
        for (const char* field : layoutCounts) {
            for (bool project : { false, true }) {
                const Patches patch { { field, huge } };
                // %llx prints the 64-bit value, so -1 shows as sixteen f's in the row name.
                QTest::addRow("%s %llx in a %s", field, huge, project ? "project" : "layout")
                    << (project ? handProject(true, patch) : handLayout(true, patch)) << project
                    << true << QString(field);
            }
        }
        for (const char* field : projectCounts) {
            const Patches patch { { field, huge } };
            const QString cause = QString(field) == "magnitude count"
                ? QString("Magnitude list")
                : QString(field) == "list count" ? QString("project settings list count")
                                                  : QString(field);
            for (bool build1018 : { true, false })
                QTest::addRow("%s %llx in a %s project", field, huge, build1018 ? "1018" : "1012")
                    << handProject(build1018, patch) << true << build1018 << cause;
        }
    }
    // The loop above builds 1018 layouts only; this row covers the window count of a 1012 layout.
    QTest::newRow("huge window count 1012")
        << handLayout(false, { { "window count", 0x7FFFFFFF } }) << false << false
        << "window count";
    // A type id with no codec is refused by its number.
    QTest::newRow("type id 9") << handLayout(true, { { "type id", 9 } }) << false << true
                               << "window type id 9 is unknown";
    QTest::newRow("type id 9 in a project") << handProject(false, { { "type id", 9 } }) << true
                                            << false << "window type id 9 is unknown";
    QTest::newRow("type id -1") << handLayout(false, { { "type id", -1 } }) << false << false
                                << "window type id -1 is unknown";
    QTest::newRow("odd title length") << handLayout(true, { { "odd title", 1 } }) << false << true
                                      << "title has an odd byte length";
    QTest::newRow("six settings lists") << handProject(true, { { "list count", 6 } }) << true
                                        << true << "above the most allowed, 5";
    // A path entry of -1 is out of range.
    QTest::newRow("negative path index") << handLayout(true, { { "path index", -1 } }) << false
                                         << true << "out of range";
    // One zero byte after a complete file.
    QTest::newRow("byte left over in a layout") << handLayout(true) + QByteArray(1, 0) << false
                                                << true << "1 bytes are left over";
    QTest::newRow("byte left over in a project") << handProject(false) + QByteArray(1, 0) << true
                                                 << false << "1 bytes are left over";
    QTest::newRow("empty layout file") << QByteArray() << false << true << "ends inside";
    QTest::newRow("empty project file") << QByteArray() << true << false << "ends inside";
    // The cross-format rows name no cause. An empty string is contained in any message, so for
    // these rows only the kind, the file name and the unchanged output are checked.
    for (bool build1018 : { true, false }) {
        const char* build = build1018 ? "1018" : "1012";
        QTest::addRow("newest build's layout as %s", build)
            << QByteArray(newestLayoutXml) << false << build1018 << "";
        QTest::addRow("newest build's project as %s", build)
            << QByteArray(newestProjectXml) << true << build1018 << "";
        QTest::addRow("%s layout as the other build", build)
            << handLayout(build1018) << false << !build1018 << "";
        QTest::addRow("%s project as the other build", build)
            << handProject(build1018) << true << !build1018 << "";
        QTest::addRow("%s layout as a project", build)
            << handLayout(build1018) << true << build1018 << "";
        QTest::addRow("%s project as a layout", build)
            << handProject(build1018) << false << build1018 << "";
    }
}

// Every row must leave the sentinel intact. Apart from the one exception below, every row must
// also be refused as damaged, with a message naming both the cause and the file.
void TestStreamLayouts::hostileFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, project);
    QFETCH(bool, build1018);
    QFETCH(QString, cause);
    // In AddressSanitizer builds, whether the limit took effect is not checked.
    AddressSpaceLimit limit(256 << 20);
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY(limit.active());
#endif
    bool unchanged = false;
    const StreamLoadResult result = loadBytes(bytes, project, build1018, &unchanged);
    QVERIFY(unchanged);
    // A 1012 layout read as 1018 has an empty version name and its window count where the
    // version goes: refused as incompatible before anything else is read.
    if (QByteArray(QTest::currentDataTag()) == "1012 layout as the other build") {
        QCOMPARE(result.kind, StreamLoadResult::Newer);
        QVERIFY(result.message.contains("incompatible/newer version"));
        return;
    }
    QCOMPARE(result.kind, StreamLoadResult::Damaged);
    QVERIFY2(result.message.contains(cause), qPrintable(result.message));
    QVERIFY2(result.message.contains(project ? "file.lvproj" : "file.lvt"),
        qPrintable(result.message));
}

void TestStreamLayouts::truncatedFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("build1018");
    QTest::newRow("1018 layout") << handLayout(true) << false << true;
    QTest::newRow("1012 layout") << handLayout(false) << false << false;
    QTest::newRow("1018 project") << handProject(true) << true << true;
    QTest::newRow("1012 project") << handProject(false) << true << false;
}

// The in-memory reader must refuse every prefix, from 0 bytes up to one byte short of the full
// file, and leave its sentinel intact each time. A few of those sizes also go through the file
// loader, which must report them as damaged.
void TestStreamLayouts::truncatedFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, project);
    QFETCH(bool, build1018);
    AddressSpaceLimit limit(256 << 20);
    // The full file loads, so the refusals below come from the cut alone.
    QVERIFY(loadBytes(bytes, project, build1018).ok());
    for (int size = 0; size < bytes.size(); ++size) {
        bool unchanged = false;
        QVERIFY2(!readBytes(bytes.left(size), project, build1018, &unchanged),
            qPrintable(QString("prefix of %1 bytes").arg(size)));
        QVERIFY2(unchanged, qPrintable(QString("prefix of %1 bytes").arg(size)));
    }
    // The file reader agrees on a few.
    for (int size : { 0, 1, 4, int(bytes.size() / 2), int(bytes.size() - 1) }) {
        bool unchanged = false;
        QCOMPARE(loadBytes(bytes.left(size), project, build1018, &unchanged).kind,
            StreamLoadResult::Damaged);
        QVERIFY(unchanged);
    }
}

void TestStreamLayouts::mutatedFilesLoadOrRefuse_data()
{
    truncatedFilesRefused_data();
}

void TestStreamLayouts::mutatedFilesLoadOrRefuse()
{
    // Bytes changed at random (seeded): each file is either refused with nothing changed, or
    // read to records that write and read back again.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, project);
    QFETCH(bool, build1018);
    AddressSpaceLimit limit(256 << 20);
    // A fixed seed gives the same 3000 mutants on every run.
    QRandomGenerator random(20261214);
    const int rounds = 3000;
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray mutated = bytes;
        // One to three bytes are overwritten, and the same position may be hit more than once.
        const int changes = 1 + random.bounded(3);
        for (int i = 0; i < changes; ++i)
            mutated[random.bounded(mutated.size())] = char(random.bounded(256));
        bool unchanged = false;
        QByteArray rewritten;
        // A mutant that reads must write back to bytes the reader accepts again; a mutant that is
        // refused must leave the sentinel.
        if (readBytes(mutated, project, build1018, &unchanged, &rewritten)) {
            ++loaded;
            QVERIFY(!rewritten.isEmpty());
            // unchanged is reused here as scratch output; only the return value is checked.
            QVERIFY(readBytes(rewritten, project, build1018, &unchanged));
        } else {
            QVERIFY(unchanged);
        }
    }
    // Most changes land in text, which reads as other text.
    QVERIFY(loaded > 0 && loaded < rounds);
}

// A missing path and a directory named like a layout both report CannotOpen with a message, and
// neither loader touches its sentinel.
void TestStreamLayouts::unreadablePathsReported()
{
    const StreamProfile profile = StreamProfile::build1018();
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.lvt"));
    for (const QString& name : { QString("missing.lvt"), QString("folder.lvt") }) {
        LayoutFile layout = sentinelLayout();
        const StreamLoadResult result = loadLayoutFile(dir.filePath(name), profile, codecs, layout);
        QCOMPARE(result.kind, StreamLoadResult::CannotOpen);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(isSentinel(layout));
        ProjectFile project = sentinelProject();
        QCOMPARE(loadProjectFile(dir.filePath(name), profile, codecs, project).kind,
            StreamLoadResult::CannotOpen);
        QVERIFY(isSentinel(project));
    }
}

void TestStreamLayouts::unwritableWindowKeepsOldFile()
{
    // A window kind without a writer, or a body of the wrong kind, fails the save.
    const StreamProfile profile = StreamProfile::build1018();
    WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    // Without the codec for type id 2, a window of that type cannot be written.
    codecs.remove(2);
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.lvt");
    writeFile(path, "old");
    LayoutFile layout;
    WindowRecordHead plot;
    plot.typeId = 2;
    // A type-2 window with an empty body.
    layout.windows.append({ plot, std::any() });
    QVERIFY(!saveLayoutFile(path, layout, profile, codecs).isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("old"));
    WindowRecordHead table;
    table.typeId = 4;
    // A pie chart record behind a table's type id is the wrong kind for the table codec.
    layout.windows = { { table, PieWindowRecord() } };
    QVERIFY(!saveLayoutFile(path, layout, profile, codecs).isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestStreamLayouts)
#include "test_stream_layouts.moc"
