// Counts and lengths that a stream file could hold only on paper: each is made hostile in turn,
// followed by a sparse tail (gigabytes of size, no blocks on disk), and read in a child under a
// watchdog and an address-space cap. The readers must refuse quickly without asking for what the
// value claims; the file loaders must refuse the oversized file before reading it, naming the
// file and the cause, and change nothing.
#include "builds/stream/ColorComboRecord.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSettingsFiles.h"
#include "builds/stream/StreamWindowRecords.h"
#include "support/BoundedChild.h"
#include "support/HandBytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace StreamLayout;

namespace {
const qint64 SparseTail = qint64(3) << 30;
// Below the stream file limit: read through by the loaders.
const qint64 SmallTail = qint64(1) << 20;
const rlim_t Headroom = rlim_t(512) << 20;
const unsigned WatchdogSeconds = 30;

// Starts of items that cannot be read, put after a hostile count so that a reader that takes
// the count stops at its first item.
const QByteArray HugeLength = HandBytes().u32(0x7FFFFFF0u).data();
const QByteArray OddLength = HandBytes().u32(1).data();
const QByteArray UnknownWindow = HandBytes().i32(99).data();
const QByteArray UnknownColour = QByteArray(1, char(0x7F));
const QByteArray NegativeIndex = HandBytes().i32(-1).data();

// Stream bytes written field by field. Every count and length is numbered in writing order;
// the one numbered `cutAt` is written as `hostile`, followed (for a count) by the start of an
// item that cannot be read, and nothing after it is written.
class FieldBytes
{
public:
    FieldBytes(int cutAt = -1, quint32 hostile = 0)
        : m_cutAt(cutAt)
        , m_hostile(hostile)
    {
    }
    FieldBytes& i32(qint32 value)
    {
        if (!m_cut)
            m_bytes.i32(value);
        return *this;
    }
    FieldBytes& boolean(bool value)
    {
        if (!m_cut)
            m_bytes.boolean(value);
        return *this;
    }
    FieldBytes& f64(double value)
    {
        if (!m_cut)
            m_bytes.f64(value);
        return *this;
    }
    FieldBytes& rgb(int red, int green, int blue)
    {
        if (!m_cut)
            m_bytes.rgb(red, green, blue);
        return *this;
    }
    FieldBytes& str(const QString& text)
    {
        const quint32 length = text.isNull() ? 0xFFFFFFFFu : quint32(text.size() * 2);
        if (field(QString("length of \"%1\"").arg(text), length, QByteArray()))
            m_bytes.raw(HandBytes().str(text).data().mid(4));
        return *this;
    }
    FieldBytes& bytes(const QByteArray& data)
    {
        const quint32 length = data.isNull() ? 0xFFFFFFFFu : quint32(data.size());
        if (field(QString("length of bytes \"%1\"").arg(QString::fromLatin1(data)), length,
                QByteArray()))
            m_bytes.raw(data);
        return *this;
    }
    // A count of items that begin as `poison` does not.
    bool count(const char* what, int count, const QByteArray& poison)
    {
        return field(QString(what), quint32(count), poison);
    }
    FieldBytes& list(const char* what, const QStringList& texts)
    {
        if (count(what, texts.size(), OddLength)) {
            for (const QString& text : texts)
                str(text);
        }
        return *this;
    }
    QByteArray data() const { return m_bytes.data(); }
    QStringList fields() const { return m_fields; }
    bool cut() const { return m_cut; }

private:
    bool field(const QString& label, quint32 value, const QByteArray& poison)
    {
        if (m_cut)
            return false;
        const int index = m_fields.size();
        m_fields << QString("#%1 %2").arg(index).arg(label);
        if (index == m_cutAt) {
            m_bytes.u32(m_hostile).raw(poison);
            m_cut = true;
            return false;
        }
        m_bytes.u32(value);
        return true;
    }

    int m_cutAt;
    quint32 m_hostile;
    bool m_cut = false;
    HandBytes m_bytes;
    QStringList m_fields;
};

void head(FieldBytes& b, int type, const QString& title, bool query)
{
    b.i32(type).str(title);
    if (query)
        b.str("/data/a.db").str("SELECT * FROM t");
    b.i32(0);
}

void colourCombo(FieldBytes& b)
{
    b.i32(1);
    if (b.count("colour count", 2, UnknownColour))
        b.rgb(0, 0, 0).str("Black").rgb(255, 255, 255).str("White");
}

// Table, pie chart, SQL query tool and image viewer records.
void writeWindowRecords(FieldBytes& b, bool build1018)
{
    head(b, 4, "Table:2", true);
    b.bytes("GEO").bytes(QByteArray()).str("AutoTickCount,CHANGED");
    head(b, 1, "Pie Chart:3", true);
    b.bytes("").bytes("STATE").str(QString()).str("Color").str("").str("Value");
    head(b, 0, "SQL Query Tool:1", true);
    b.i32(250);
    if (build1018 && b.count("selection count", 1, OddLength)) {
        b.str("events");
        if (b.count("path length", 2, NegativeIndex))
            b.i32(0).i32(3);
    }
    head(b, 5, "Image Viewer:7", false);
    b.bytes("GEO").bytes(QByteArray()).boolean(true).str(QString());
}

void writePlotRecords(FieldBytes& b, bool build1018)
{
    head(b, 2, "Line Graph:4", true);
    b.bytes("GEO").bytes("STATE").str("A,SAME").str("Frames").str("").str(QString());
    b.boolean(true).boolean(false).f64(-1.5).f64(100).f64(0).f64(60);
    b.i32(5).i32(6).i32(7).i32(8).str("/bg.png").str("Time").str(QString());
    if (build1018)
        b.boolean(true);
    if (b.count("tab count", 1, HugeLength)) {
        b.bytes("TABGEO").i32(0).str("Time").str("Value");
        colourCombo(b);
        b.i32(1).str("Lines").str("DashLine").str("No Symbol").i32(3);
        b.f64(12.5).f64(-4).str("x=f(y)").f64(0.5).i32(20).str("Star1").boolean(true)
            .str("Magnitude");
        b.f64(2).str("Square Area").i32(1).i32(1);
        if (build1018)
            b.str("Speed");
    }
    head(b, 3, "Scatter Plot:5", true);
    b.bytes("GEO3").bytes(QByteArray()).str("T");
    colourCombo(b);
    b.str("/sky.png").boolean(true).i32(4).f64(30).f64(45);
    b.boolean(false).boolean(false).boolean(true).boolean(false).boolean(false);
    b.f64(250.5).f64(10.25).f64(-0.5);
    if (b.count("point tab count", 1, HugeLength)) {
        b.bytes("PTGEO").str("PositionX").str("PositionY").str("PositionZ").i32(3).f64(0.2)
            .str(QString());
        if (build1018)
            b.str("/heat1.png").str("");
        b.i32(3);
        colourCombo(b);
        colourCombo(b);
        colourCombo(b);
        b.str("Color").f64(0.3).str("Intensity");
    }
}

void layoutHeader(FieldBytes& b, bool build1018)
{
    if (build1018)
        b.str("Lumivane Beta 1");
    b.i32(0);
}

using Body = std::function<void(FieldBytes&, bool)>;

// A layout of the windows `body` writes (`windows` of them).
Body layoutOf(int windows, const Body& body)
{
    return [windows, body](FieldBytes& b, bool build1018) {
        layoutHeader(b, build1018);
        if (b.count("window count", windows, UnknownWindow))
            body(b, build1018);
    };
}

void imageViewerLayout(FieldBytes& b, bool build1018)
{
    layoutOf(1, [](FieldBytes& w, bool) {
        head(w, 5, "Image Viewer:1", false);
        w.bytes("G").bytes("S").boolean(false).str("/i.png");
    })(b, build1018);
}

void project(FieldBytes& b, bool build1018)
{
    if (build1018)
        b.str("Lumivane Beta 1").i32(0);
    b.bytes("MAIN").bytes(QByteArray());
    b.i32(0);
    if (b.count("project settings list count", 5, HugeLength)) {
        b.list("Magnitude list count", { "Magnitude", "Intensity" });
        b.list("X list count", { "PositionX" }).list("Y list count", {});
        b.list("Z list count", { "PositionZ" }).list("Time list count", { "TimestampNumeric" });
    }
    b.str("Color").str("SELECT f").str(QString()).str("").str("A,SAME");
    b.list("database count", { "/data/a.db", "/data/b.db" });
    b.str("/projects").str(QString()).str("");
    imageViewerLayout(b, build1018);
    if (b.count("clipboard count", 2, OddLength))
        b.str("SELECT 1").str("");
}

StreamProfile profileOf(bool build1018)
{
    return build1018 ? StreamProfile::build1018() : StreamProfile::build1012();
}

LayoutFile sentinelLayout()
{
    LayoutFile layout;
    layout.versionName = "sentinel";
    return layout;
}

ProjectFile sentinelProject()
{
    ProjectFile project;
    project.clipboard = QStringList { "sentinel" };
    return project;
}

// What a read did, as one line: "read" or "refused", whether the output kept its value, the
// cause or message.
QByteArray verdict(bool ok, bool unchanged, const QString& text)
{
    return QByteArray(ok ? "read" : "refused") + (unchanged ? " unchanged: " : " changed: ")
        + text.toUtf8();
}

using Reader = std::function<QByteArray(const QString& path)>;

// Reads a file through a form's reader alone, with no size limit of the loaders in the way.
// `read` reads the form, the whole file, and tells whether its output kept its value.
QByteArray readDirectly(
    const QString& path, const std::function<bool(StreamReader&, bool& unchanged)>& read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot open";
    StreamReader reader(&file);
    bool unchanged = false;
    const bool ok = read(reader, unchanged);
    return verdict(ok, unchanged, reader.error());
}

QByteArray readLayoutDirectly(const QString& path, bool build1018)
{
    return readDirectly(path, [build1018](StreamReader& reader, bool& unchanged) {
        const StreamProfile profile = profileOf(build1018);
        LayoutFile whole = sentinelLayout();
        const bool ok = readLayout(reader, whole, profile, standardWindowRecordCodecs(profile))
            && reader.expectEnd("the layout");
        unchanged = ok || whole.versionName == "sentinel";
        return ok;
    });
}

QByteArray readProjectDirectly(const QString& path, bool build1018)
{
    return readDirectly(path, [build1018](StreamReader& reader, bool& unchanged) {
        const StreamProfile profile = profileOf(build1018);
        ProjectFile whole = sentinelProject();
        const bool ok = readProject(reader, whole, profile, standardWindowRecordCodecs(profile))
            && reader.expectEnd("the project");
        unchanged = ok || whole.clipboard == QStringList { "sentinel" };
        return ok;
    });
}

QByteArray loadLayout(const QString& path, bool build1018)
{
    const StreamProfile profile = profileOf(build1018);
    LayoutFile layout = sentinelLayout();
    const StreamLoadResult result
        = loadLayoutFile(path, profile, standardWindowRecordCodecs(profile), layout);
    return verdict(result.ok(), layout.versionName == "sentinel", result.message);
}

QByteArray loadProject(const QString& path, bool build1018)
{
    const StreamProfile profile = profileOf(build1018);
    ProjectFile project = sentinelProject();
    const StreamLoadResult result
        = loadProjectFile(path, profile, standardWindowRecordCodecs(profile), project);
    return verdict(result.ok(), project.clipboard == QStringList { "sentinel" }, result.message);
}

QByteArray readColourComboDirectly(const QString& path)
{
    return readDirectly(path, [](StreamReader& reader, bool& unchanged) {
        ColorComboRecord record;
        record.currentIndex = 42;
        const bool ok = record.read(reader, "the colours") && reader.expectEnd("the colours");
        unchanged = record.currentIndex == 42;
        return ok;
    });
}

QByteArray readRecentProjectListDirectly(const QString& path)
{
    return readDirectly(path, [](StreamReader& reader, bool& unchanged) {
        QStringList paths { "sentinel" };
        const bool ok = reader.readStringList(paths, "the recent project count",
                            StreamSettingsFiles::maxRecentProjects)
            && reader.expectEnd("the recent projects");
        unchanged = paths == QStringList { "sentinel" };
        return ok;
    });
}

QByteArray loadRecentProjects(const QString& path)
{
    QStringList paths { "sentinel" };
    const QString error = StreamSettingsFiles::readRecentProjects(path, paths);
    return verdict(error.isEmpty(), paths == QStringList { "sentinel" }, error);
}

QByteArray loadAppSettings(const QString& path)
{
    bool showTips = false;
    const QString error = StreamSettingsFiles::readAppSettings(path, showTips);
    return verdict(error.isEmpty(), !showTips, error);
}

// The bytes, written to a file and grown to `size` with a hole (ftruncate).
bool writeSparse(const QString& path, const QByteArray& bytes, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.resize(size);
}

enum class Form { Layout, Project, ColourCombo, RecentProjects };
}
Q_DECLARE_METATYPE(Form)

class TestStreamSizes : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data() { addFieldRows(Form::Layout, imageViewerLayout, true); }
    void layouts() { checkRow(); }
    void projects_data() { addFieldRows(Form::Project, project, true); }
    void projects() { checkRow(); }
    void windowRecords_data() { addFieldRows(Form::Layout, layoutOf(4, writeWindowRecords), true); }
    void windowRecords() { checkRow(); }
    void plotRecords_data() { addFieldRows(Form::Layout, layoutOf(2, writePlotRecords), true); }
    void plotRecords() { checkRow(); }
    void colourRecords_data()
    {
        addFieldRows(Form::ColourCombo, [](FieldBytes& b, bool) { colourCombo(b); }, false);
    }
    void colourRecords() { checkRow(); }
    void recentProjects_data()
    {
        addFieldRows(Form::RecentProjects,
            [](FieldBytes& b, bool) { b.list("recent project count", { "/p/a.lvproj" }); },
            false);
    }
    void recentProjects() { checkRow(); }
    void wholeFormsRead_data();
    void wholeFormsRead();
    void oversizedFilesRefusedUnread_data();
    void oversizedFilesRefusedUnread();
    void longStringsRefused_data();
    void longStringsRefused();

private:
    // One row per numbered count or length of the form `body` writes and per hostile value, in
    // both builds where the form differs between them.
    static void addFieldRows(Form form, const Body& body, bool bothBuilds);
    static void checkRow();
};

void TestStreamSizes::addFieldRows(Form form, const Body& body, bool bothBuilds)
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("build1018");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isCount");
    // Counts: beyond what any tail holds, as many as the sparse tail could hold at the smallest
    // stored size of an item, and a middling one. Lengths: above INT_MAX, just above it, just
    // below it, and just above the stream file limit.
    const quint32 counts[] = { 0x7FFFFFFFu, 0x0C000000u, 0x00400000u };
    const quint32 lengths[] = { 0xFFFFFFFEu, 0x80000000u, 0x7FFFFFFEu, 0x01000002u };
    for (bool build1018 : bothBuilds ? QVector<bool> { true, false } : QVector<bool> { true }) {
        FieldBytes whole;
        body(whole, build1018);
        const QStringList fields = whole.fields();
        QVERIFY(!fields.isEmpty());
        for (int i = 0; i < fields.size(); ++i) {
            const bool isCount = !fields[i].contains("length of");
            for (quint32 hostile : isCount ? QVector<quint32>(std::begin(counts), std::end(counts))
                                           : QVector<quint32>(std::begin(lengths), std::end(lengths))) {
                FieldBytes cut(i, hostile);
                body(cut, build1018);
                QVERIFY(cut.cut());
                QTest::addRow("%s %s = 0x%x", build1018 ? "1018" : "1012", qPrintable(fields[i]),
                    hostile)
                    << form << build1018 << cut.data() << isCount;
            }
        }
    }
}

void TestStreamSizes::checkRow()
{
    QFETCH(Form, form);
    QFETCH(bool, build1018);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(form == Form::Project ? "hostile.lvproj" : "hostile.lvt");
    QVERIFY(writeSparse(path, bytes, bytes.size() + SparseTail));

    Reader direct;
    Reader loader;
    switch (form) {
    case Form::Layout:
        direct = [build1018](const QString& p) { return readLayoutDirectly(p, build1018); };
        loader = [build1018](const QString& p) { return loadLayout(p, build1018); };
        break;
    case Form::Project:
        direct = [build1018](const QString& p) { return readProjectDirectly(p, build1018); };
        loader = [build1018](const QString& p) { return loadProject(p, build1018); };
        break;
    case Form::ColourCombo:
        direct = readColourComboDirectly;
        break;
    case Form::RecentProjects:
        direct = readRecentProjectListDirectly;
        loader = loadRecentProjects;
        break;
    }

    // The form's reader alone, over gigabytes of tail: refused at once, output untouched.
    ChildOutcome outcome = runBounded([&] { return direct(path); }, Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    QVERIFY2(outcome.text.startsWith("refused unchanged: "), outcome.text.constData());
    QVERIFY2(outcome.text.size() > int(strlen("refused unchanged: ")), outcome.text.constData());
    if (!loader)
        return;

    // The loader refuses the oversized file by its size, naming it.
    outcome = runBounded([&] { return loader(path); }, Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    QVERIFY2(outcome.text.startsWith("refused unchanged: "), outcome.text.constData());
    QVERIFY2(outcome.text.contains("16 MiB"), outcome.text.constData());
    if (form != Form::RecentProjects)
        QVERIFY2(outcome.text.contains(path.toUtf8()), outcome.text.constData());

    // With a tail within the limit the loader reads the file and refuses it for its contents
    // (a damaged recent-projects file empties the list).
    QVERIFY(writeSparse(path, bytes, bytes.size() + SmallTail));
    outcome = runBounded([&] { return loader(path); }, Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    QVERIFY2(outcome.text.startsWith(form == Form::RecentProjects ? "refused changed: "
                                                                  : "refused unchanged: "),
        outcome.text.constData());
    QVERIFY2(!outcome.text.contains("16 MiB"), outcome.text.constData());
    if (form != Form::RecentProjects)
        QVERIFY2(outcome.text.contains(path.toUtf8()), outcome.text.constData());
}

void TestStreamSizes::wholeFormsRead_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("build1018");
    QTest::addColumn<QByteArray>("bytes");
    const std::pair<const char*, Body> layouts[] = { { "image viewer layout", imageViewerLayout },
        { "window records", layoutOf(4, writeWindowRecords) }, { "plot records", layoutOf(2, writePlotRecords) } };
    for (bool build1018 : { true, false }) {
        for (const auto& layout : layouts) {
            FieldBytes b;
            layout.second(b, build1018);
            QTest::addRow("%s %s", layout.first, build1018 ? "1018" : "1012")
                << Form::Layout << build1018 << b.data();
        }
        FieldBytes b;
        project(b, build1018);
        QTest::addRow("project %s", build1018 ? "1018" : "1012")
            << Form::Project << build1018 << b.data();
    }
    FieldBytes colours;
    colourCombo(colours);
    QTest::newRow("colour combo") << Form::ColourCombo << true << colours.data();
}

// The forms written above are whole and valid, so that every field they number is reached.
void TestStreamSizes::wholeFormsRead()
{
    QFETCH(Form, form);
    QFETCH(bool, build1018);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("whole");
    QVERIFY(writeSparse(path, bytes, bytes.size()));
    const QByteArray text = form == Form::Layout ? loadLayout(path, build1018)
        : form == Form::Project                  ? loadProject(path, build1018)
                                                 : readColourComboDirectly(path);
    QVERIFY2(text.startsWith("read"), text.constData());
}

void TestStreamSizes::oversizedFilesRefusedUnread_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    // Whole, valid beginnings: only the size is wrong.
    FieldBytes layout;
    imageViewerLayout(layout, true);
    FieldBytes projectBytes;
    project(projectBytes, true);
    for (qint64 size : { StreamReader::maxFileBytes + 1, qint64(1) << 30 }) {
        QTest::addRow("layout of %lld bytes", size) << "big.lvt" << layout.data() << size;
        QTest::addRow("project of %lld bytes", size) << "big.lvproj" << projectBytes.data() << size;
        QTest::addRow("app settings of %lld bytes", size) << "AppSettings.dat" << QByteArray(1, 1)
                                                          << size;
        QTest::addRow("recent projects of %lld bytes", size)
            << "RecentProjects.dat" << HandBytes().list({ "/p/a.lvproj" }).data() << size;
    }
}

// A file past the limit is refused at once, however it begins, and changes nothing; one at the
// limit is still read.
void TestStreamSizes::oversizedFilesRefusedUnread()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeSparse(path, bytes, size));
    Reader loader;
    if (name.endsWith(".lvt"))
        loader = [](const QString& p) { return loadLayout(p, true); };
    else if (name.endsWith(".lvproj"))
        loader = [](const QString& p) { return loadProject(p, true); };
    else if (name == "AppSettings.dat")
        loader = loadAppSettings;
    else
        loader = loadRecentProjects;
    QElapsedTimer timer;
    timer.start();
    ChildOutcome outcome = runBounded([&] { return loader(path); }, Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    QVERIFY2(outcome.text.startsWith("refused unchanged: "), outcome.text.constData());
    QVERIFY2(outcome.text.contains(QString("holds %1 bytes").arg(size).toUtf8()),
        outcome.text.constData());
    QVERIFY2(outcome.text.contains("16 MiB"), outcome.text.constData());
    if (name.contains(".lv"))
        QVERIFY2(outcome.text.contains(path.toUtf8()), outcome.text.constData());
    QVERIFY(timer.elapsed() < 5000);

    // The same beginning at the limit is read (and refused for its tail of zeros, not its size).
    QVERIFY(writeSparse(path, bytes, StreamReader::maxFileBytes));
    outcome = runBounded([&] { return loader(path); }, Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    QVERIFY2(!outcome.text.contains("16 MiB"), outcome.text.constData());
}

void TestStreamSizes::longStringsRefused_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<bool>("string");
    QTest::addColumn<QString>("cause");
    for (bool string : { true, false }) {
        QTest::addRow("%s above INT_MAX", string ? "string" : "bytes")
            << 0x80000000u << string << "more than the 16777216 a stream file can hold";
        QTest::addRow("%s near UINT_MAX", string ? "string" : "bytes")
            << 0xFFFFFFF0u << string << "claims 4294967280 bytes but only 3221225472 are left";
        QTest::addRow("%s of 1 GiB", string ? "string" : "bytes")
            << 0x40000000u << string << "more than the 16777216 a stream file can hold";
        QTest::addRow("%s past the bytes left", string ? "string" : "bytes")
            << 0x00000100u << string << "claims 256 bytes but only 16 are left";
    }
    QTest::newRow("string at the limit") << quint32(StreamReader::maxFileBytes) << true
                                         << QString();
}

// A string or byte array length is checked against what a stream file can hold and the bytes
// left before anything is allocated; the sparse tail gives it the bytes left.
void TestStreamSizes::longStringsRefused()
{
    QFETCH(quint32, length);
    QFETCH(bool, string);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath("long.bin");
    const QByteArray head = HandBytes().u32(length).data();
    const qint64 tail = length == 0x100 ? 16
        : length == quint32(StreamReader::maxFileBytes) ? length
                                                        : SparseTail;
    QVERIFY(writeSparse(path, head, head.size() + tail));
    const ChildOutcome outcome = runBounded(
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QByteArray("cannot open");
            StreamReader reader(&file);
            QString text = "sentinel";
            QByteArray bytes = "sentinel";
            const bool ok = string ? reader.readString(text, "the text")
                                   : reader.readByteArray(bytes, "the bytes");
            return verdict(ok, text == "sentinel" && bytes == "sentinel", reader.error());
        },
        Headroom, WatchdogSeconds);
    QVERIFY2(outcome.ok(), qPrintable(outcome.describe()));
    if (cause.isEmpty()) {
        QVERIFY2(outcome.text.startsWith("read changed: "), outcome.text.constData());
        return;
    }
    QVERIFY2(outcome.text.startsWith("refused unchanged: "), outcome.text.constData());
    QVERIFY2(outcome.text.contains(cause.toUtf8()), outcome.text.constData());
}

QTEST_GUILESS_MAIN(TestStreamSizes)
#include "test_stream_sizes.moc"
