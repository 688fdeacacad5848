/*
 * Tests the stream-format settings files: the one-byte app settings file, the recent projects
 * list, the project settings record, and saveStreamFile, which writes a file through a writer
 * callback. Readers take their output by reference and return an error text that is empty on
 * success. Data-driven rows give the input bytes, mostly built with HandBytes, and the expected
 * text and values. Rows whose counts claim far more than the data holds run under an
 * AddressSpaceLimit of 256 << 20 bytes, that is 256 MiB. Save tests check that a failed save
 * leaves the old file in place and that only regular files, or links to them, are replaced.
 */
#include "builds/stream/StreamProjectSettings.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSaveFile.h"
#include "builds/stream/StreamSettingsFiles.h"
#include "core/ProjectSettings.h"
#include "support/FileSizeLimit.h"
#include "support/HandBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace StreamSettingsFiles;

class TestStreamFiles : public QObject
{
    Q_OBJECT
private slots:
    void appSettings_data();
    void appSettings();
    void appSettingsRoundTrip();
    void recentProjects_data();
    void recentProjects();
    void recentProjectsRoundTrip();
    void projectSettingsDefaults();
    void projectSettingsHandWritten();
    void projectSettingsRoundTrip();
    void projectSettingsRefused_data();
    void projectSettingsRefused();
    void projectSettingsMatchSharedRecord();
    void fullDiskKeepsOldFile();
    void replacesOnlyRegularFiles_data();
    void replacesOnlyRegularFiles();
};

namespace {
// QVERIFY and QCOMPARE return from this helper only: the failure is recorded, but the calling test
// keeps running with whatever the file holds.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Gives an empty array both for a missing file and for an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serializes a record into memory through its own write, for byte-for-byte comparison with
// hand-built input; the stream keeps QDataStream's default settings.
QByteArray settingsBytes(const StreamProjectSettings& settings)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    settings.write(stream);
    return bytes;
}
}

// The test starts the flag at true. A row expecting false therefore shows that the byte was read,
// and the missing row shows that nothing was written over the flag.
void TestStreamFiles::appSettings_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("showTips");
    QTest::newRow("tips off") << true << QByteArray(1, 0) << true << false;
    QTest::newRow("tips on") << true << QByteArray(1, 1) << true << true;
    // A missing file reports an error and leaves the flag at its starting value, true.
    QTest::newRow("missing") << false << QByteArray() << false << true;
    // Read as one bool: the missing byte of an empty file is false, any other byte but 0 is
    // true, and what follows the first byte is not looked at.
    QTest::newRow("empty") << true << QByteArray() << true << false;
    QTest::newRow("not 0 or 1") << true << QByteArray(1, 7) << true << true;
    QTest::newRow("left over") << true << QByteArray(2, 0) << true << false;
    // The newest build's XML file starts with '<', a nonzero byte, so it reads as true without an
    // error.
    QTest::newRow("newest build's file") << true << QByteArray("<!DOCTYPE AppSettings>") << true
                                         << true;
}

void TestStreamFiles::appSettings()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(bool, showTips);
    QTemporaryDir dir;
    const QString path = dir.filePath(appSettingsFileName);
    if (exists)
        writeFile(path, bytes);
    bool flag = true;
    const QString error = readAppSettings(path, flag);
    QCOMPARE(error.isEmpty(), read);
    QCOMPARE(flag, showTips);
}

// For each value the file is exactly one byte, 1 or 0. The read starts from the opposite value, so
// a read that wrote nothing fails the comparison.
void TestStreamFiles::appSettingsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(appSettingsFileName);
    for (bool value : { false, true }) {
        QCOMPARE(writeAppSettings(path, value), QString());
        QCOMPARE(fileBytes(path), QByteArray(1, value ? 1 : 0));
        bool read = !value;
        QCOMPARE(readAppSettings(path, read), QString());
        QCOMPARE(read, value);
    }
}

// The test starts the list as {"/before.lvproj"}. Rows that expect an error together with a
// shorter or empty list show that even a refused file replaces the list with the entries read
// before the failure.
void TestStreamFiles::recentProjects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("paths");
    const QStringList five { "/p/1.lvproj", "/p/2.lvproj", "/p/3.lvproj", "/p/4.lvproj",
        "/p/5.lvproj" };
    QTest::newRow("five") << HandBytes().list(five).data() << true << five;
    QTest::newRow("none") << HandBytes().u32(0).data() << true << QStringList();
    const QStringList six = five + QStringList { "/p/6.lvproj" };
    // Six entries are read as six: this reader keeps every entry and does not cap the list at
    // five.
    QTest::newRow("six") << HandBytes().list(six).data() << true << six;
    // Entries are read until the count or the file ends; a count cannot make room for more.
    QTest::newRow("huge count") << HandBytes().u32(0x7FFFFFFF).str("a").data() << true
                                << QStringList { "a" };
    // Cutting three bytes leaves the fifth path incomplete. An error is reported, yet the list
    // holds the first four paths.
    QTest::newRow("truncated") << HandBytes().list(five).data().chopped(3) << false
                               << QStringList(five.mid(0, 4));
    // The single entry claims five bytes. A QString in a QDataStream is stored as UTF-16, two
    // bytes per unit, so an odd length cannot be a string, and the list ends up empty.
    QTest::newRow("odd length") << HandBytes().u32(1).u32(5).raw("abcde").data() << false
                                << QStringList();
    // An empty file is also an error, and the list is cleared rather than kept.
    QTest::newRow("empty file") << QByteArray() << false << QStringList();
    // A trailing int after a complete list is not checked, so the read succeeds.
    QTest::newRow("left over") << HandBytes().list({ "/a" }).i32(0).data() << true
                               << QStringList { "/a" };
}

void TestStreamFiles::recentProjects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QStringList, paths);
    QTemporaryDir dir;
    const QString path = dir.filePath(recentProjectsFileName);
    writeFile(path, bytes);
    // 256 << 20 is 256 MiB; this covers the row whose count claims about two billion entries.
    AddressSpaceLimit limit(256 << 20);
    QStringList list { "/before.lvproj" };
    const QString error = readRecentProjects(path, list);
    QVERIFY2(error.isEmpty() == read, qPrintable(error));
    QCOMPARE(list, paths);
}

// Seven paths are written and read back whole, so neither side cuts the list at five, and the
// written bytes match HandBytes().list exactly.
void TestStreamFiles::recentProjectsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(recentProjectsFileName);
    QStringList list { "/before.lvproj" };
    // A missing file changes nothing.
    QVERIFY(!readRecentProjects(path, list).isEmpty());
    QCOMPARE(list, QStringList { "/before.lvproj" });

    const QStringList seven { "a", "b", "c", "d", "e", "f", "g" };
    QCOMPARE(writeRecentProjects(path, seven), QString());
    QCOMPARE(fileBytes(path).toHex(), HandBytes().list(seven).data().toHex());
    QCOMPARE(readRecentProjects(path, list), QString());
    QCOMPARE(list, seven);
}

// These are the values of a default-constructed record; the Magnitude, X, Y, Z and Time names
// index columnLists.
void TestStreamFiles::projectSettingsDefaults()
{
    const StreamProjectSettings settings;
    QCOMPARE(settings.columnLists[StreamProjectSettings::Magnitude],
        QStringList({ "Magnitude", "Intensity" }));
    QCOMPARE(settings.columnLists[StreamProjectSettings::X], QStringList({ "PositionX", "X" }));
    QCOMPARE(settings.columnLists[StreamProjectSettings::Y], QStringList({ "PositionY", "Y" }));
    QCOMPARE(settings.columnLists[StreamProjectSettings::Z], QStringList({ "PositionZ", "Z" }));
    QCOMPARE(settings.columnLists[StreamProjectSettings::Time],
        QStringList({ "TimestampNumeric", "Timestamp" }));
    QCOMPARE(settings.defaultColorColumn, QString("Color"));
    QCOMPARE(settings.functionCallQuery,
        QString("SELECT FunctionCallFriendlyText, SourceFile, SourceLine, AutoTickCount, "
                "TimestampNumeric FROM functionCalls"));
    QCOMPARE(settings.packetLogQuery, QString("SELECT * FROM defaultPacketLogTable"));
    QCOMPARE(settings.networkStatisticsQuery,
        QString("SELECT * FROM defaultNetworkStatisticsTable"));
    QCOMPARE(settings.postfixTickDefinition,
        QString("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"));
}

// Each column list has a different shape (one entry, none, two, a null string, an empty string),
// and so do the strings after them. Reading proves that null and empty stay apart, and writing the
// record back must reproduce the input bytes.
void TestStreamFiles::projectSettingsHandWritten()
{
    // Version, list count 5, the five lists, then the colour column and the four texts.
    const QByteArray bytes = HandBytes()
                                 .i32(0)
                                 .i32(5)
                                 .list({ "M" })
                                 .list({})
                                 .list({ "Y1", "Y2" })
                                 .list({ QString() })
                                 .list({ "" })
                                 .str(QString())
                                 .str("")
                                 .str("packets")
                                 .str("stats")
                                 .str("A,B,AND")
                                 .data();
    StreamReader reader(bytes);
    StreamProjectSettings settings;
    QVERIFY(settings.read(reader));
    // expectEnd fails when bytes remain after the record, so passing shows every hand-written byte
    // was consumed.
    QVERIFY(reader.expectEnd("the settings"));
    QCOMPARE(settings.columnLists[0], QStringList { "M" });
    QCOMPARE(settings.columnLists[1], QStringList());
    QCOMPARE(settings.columnLists[2], QStringList({ "Y1", "Y2" }));
    // value(0, "x") gives "x" for an empty list, so a null result proves the list holds one null
    // string.
    QVERIFY(settings.columnLists[3].value(0, "x").isNull());
    QVERIFY(!settings.columnLists[4].value(0).isNull() && settings.columnLists[4].value(0).isEmpty());
    QVERIFY(settings.defaultColorColumn.isNull());
    QVERIFY(!settings.functionCallQuery.isNull() && settings.functionCallQuery.isEmpty());
    QCOMPARE(settings.packetLogQuery, QString("packets"));
    QCOMPARE(settings.networkStatisticsQuery, QString("stats"));
    QCOMPARE(settings.postfixTickDefinition, QString("A,B,AND"));
    // The hex comparison shows which byte differs when the rewrite does not match.
    QCOMPARE(settingsBytes(settings).toHex(), bytes.toHex());

    // Fewer lists than five: the rest keep their values.
    StreamReader shorter(HandBytes().i32(0).i32(1).list({ "Only" }).str("c").str("f").str("p")
                             .str("n").str("t").data());
    // With a count of 1, only the first list is read; lists two to five keep their defaults, and
    // the five strings follow directly.
    StreamProjectSettings partial;
    QVERIFY(partial.read(shorter));
    QCOMPARE(partial.columnLists[0], QStringList { "Only" });
    QCOMPARE(partial.columnLists[1], StreamProjectSettings().columnLists[1]);
    QCOMPARE(partial.defaultColorColumn, QString("c"));
}

void TestStreamFiles::projectSettingsRoundTrip()
{
    StreamProjectSettings settings;
    settings.columnLists[StreamProjectSettings::Z] = QStringList { "Depth", "", "Z" };
    settings.defaultColorColumn = "Tint";
    settings.packetLogQuery = QString();
    const QByteArray bytes = settingsBytes(settings);
    StreamReader reader(bytes);
    StreamProjectSettings read;
    // Starting from a value other than the one written shows that the read overwrote it.
    read.defaultColorColumn = "other";
    QVERIFY(read.read(reader));
    QVERIFY(reader.expectEnd("the settings"));
    QCOMPARE(read, settings);
    // A null query survives as null, not just as an equal empty string.
    QVERIFY(read.packetLogQuery.isNull());
    QCOMPARE(settingsBytes(read), bytes);
}

// tail appends the colour column and the four texts, so each row is complete apart from the part
// under test.
void TestStreamFiles::projectSettingsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    auto tail = [](HandBytes bytes) {
        return bytes.str("c").str("f").str("p").str("n").str("t").data();
    };
    QTest::newRow("six lists")
        << tail(HandBytes().i32(0).i32(6).list({}).list({}).list({}).list({}).list({}).list({}))
        << "above the most allowed, 5";
    // A list count of -1 is refused as negative.
    QTest::newRow("negative list count") << tail(HandBytes().i32(0).i32(-1)) << "negative";
    // The first list claims 0x7FFFFFFF entries and none follow; the error names the Magnitude
    // list.
    QTest::newRow("huge list") << tail(HandBytes().i32(0).i32(1).u32(0x7FFFFFFF))
                               << "Magnitude list";
    // With a list count of 0, the last string "t" is a length of 2 followed by two bytes of
    // UTF-16. Dropping one byte leaves one, so the error reports a claim of 2 bytes.
    QTest::newRow("truncated") << tail(HandBytes().i32(0).i32(0)).chopped(1)
                               << "the tick definition claims 2 bytes";
}

// The record carries "kept" before a refused read and must equal its copy afterwards. Unlike the
// recent projects list, a refused settings read changes nothing.
void TestStreamFiles::projectSettingsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    AddressSpaceLimit limit(256 << 20);
    StreamReader reader(bytes);
    StreamProjectSettings settings;
    settings.defaultColorColumn = "kept";
    StreamProjectSettings before = settings;
    QVERIFY(!settings.read(reader));
    QVERIFY2(reader.error().contains(cause), qPrintable(reader.error()));
    QCOMPARE(settings, before);
}

// toProjectSettings stores the colour column as a one-entry Color list and copies the Time list,
// leaving X at the shared defaults. Reading back into a record that starts with "other" must
// restore every field.
void TestStreamFiles::projectSettingsMatchSharedRecord()
{
    StreamProjectSettings settings;
    settings.defaultColorColumn = "Tint";
    settings.columnLists[StreamProjectSettings::Time] = QStringList { "T" };
    ProjectSettings shared;
    shared.setDefaults();
    settings.toProjectSettings(shared);
    QCOMPARE(shared.columnLists[ProjectSettings::Color], QStringList { "Tint" });
    QCOMPARE(shared.columnLists[ProjectSettings::Time], QStringList { "T" });
    QCOMPARE(shared.columnLists[ProjectSettings::X], QStringList({ "PositionX", "X" }));
    StreamProjectSettings back;
    back.defaultColorColumn = "other";
    back.fromProjectSettings(shared);
    QCOMPARE(back, settings);

    // An empty name and no name stay apart through the shared record: each is saved as read.
    for (const QString& color : { QString(""), QString() }) {
        settings.defaultColorColumn = color;
        settings.toProjectSettings(shared);
        back.defaultColorColumn = "other";
        back.fromProjectSettings(shared);
        QCOMPARE(back.defaultColorColumn.isNull(), color.isNull());
        QCOMPARE(settingsBytes(back).toHex(), settingsBytes(settings).toHex());
    }
}

// Under a 4096-byte FileSizeLimit, a 64 KiB payload cannot be written. The save reports an error,
// the 100-byte old file remains, and the directory listing, hidden entries included, shows no
// other file beside it.
void TestStreamFiles::fullDiskKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("full.lvproj");
    const QByteArray old(100, 'o');
    writeFile(path, old);
    QString error;
    {
        // The limit lasts only until the end of this block, so the later saves in this test run
        // without it.
        FileSizeLimit limit(4096);
        error = saveStreamFile(path, [](QDataStream& stream) {
            stream << QByteArray(64 * 1024, 'n');
            return QString();
        });
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { "full.lvproj" });

    // A writer's own failure also keeps the old file.
    error = saveStreamFile(path, [](QDataStream& stream) {
        stream << qint32(1);
        return QString("no writer");
    });
    // The writer's own error text comes back as the save's result, and the int it had already
    // streamed never reaches the file.
    QCOMPARE(error, QString("no writer"));
    QCOMPARE(fileBytes(path), old);

    // A successful save replaces the old 100 bytes with just the 4-byte int 7.
    QCOMPARE(saveStreamFile(path, [](QDataStream& stream) {
        stream << qint32(7);
        return QString();
    }),
        QString());
    QCOMPARE(fileBytes(path), HandBytes().i32(7).data());
}

// Only a missing path, a regular file or a link to a file may be saved over; folders, links to
// folders, dangling links and named pipes are refused.
void TestStreamFiles::replacesOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a file") << "link to file" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a folder") << "link to folder" << false;
    QTest::newRow("dangling link") << "dangling link" << false;
    QTest::newRow("pipe") << "pipe" << false;
}

// Creates the kind of entry the row names at the target path, then saves a 4-byte int there.
// Reading the path back, through the link where there is one, must give the new bytes.
void TestStreamFiles::replacesOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath("target.lvt");
    const QString other = dir.filePath("other");
    if (kind == "file") {
        writeFile(path, "old");
    } else if (kind == "link to file") {
        writeFile(other, "old");
        QVERIFY(QFile::link(other, path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "link to folder") {
        QVERIFY(QDir().mkdir(other));
        QVERIFY(QFile::link(other, path));
    } else if (kind == "dangling link") {
        QVERIFY(QFile::link(dir.filePath("missing"), path));
    } else if (kind == "pipe") {
        // mkfifo creates a named pipe that only its owner can read and write.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QString error = saveStreamFile(path, [](QDataStream& stream) {
        stream << qint32(1);
        return QString();
    });
    QVERIFY2(error.isEmpty() == saved, qPrintable(error));
    if (saved)
        QCOMPARE(fileBytes(path), HandBytes().i32(1).data());
    // A refused save leaves a folder as a folder, and leaves a pipe as an existing entry that is
    // not a regular file.
    if (kind == "folder")
        QVERIFY(QFileInfo(path).isDir());
    if (kind == "pipe") {
        QFileInfo info(path);
        QVERIFY(!info.isFile() && info.exists());
    }
}

QTEST_GUILESS_MAIN(TestStreamFiles)
#include "test_stream_files.moc"
