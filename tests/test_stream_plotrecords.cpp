/*
 * Tests reading and writing plot window records in layout streams for two build profiles.
 * handLayout builds a reference byte layout field by field, with some count and index fields
 * patchable by name. readLayoutBytes parses it and the tests check the fields; layoutBytes writes
 * it back for a byte-for-byte comparison. Round trips, patched bad values, every proper prefix and
 * seeded random byte changes each confirm two things: a refused read leaves the target layout's
 * version name and windows untouched, and any layout that reads writes back stably.
 */
#include "builds/stream/StreamConventions.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamPlotRecords.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamWindowRecords.h"
#include "support/HandBytes.h"

#include <QBuffer>
#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

using namespace StreamLayout;

using Patches = QHash<QString, qint64>;

// Each _data slot supplies the rows for the slot of the same name, and QtTest runs that test slot
// once per row.
class TestStreamPlotRecords : public QObject
{
    Q_OBJECT
private slots:
    void handWrittenLayoutReads_data();
    void handWrittenLayoutReads();
    void roundTrip_data();
    void roundTrip();
    void damagedRecordsRefused_data();
    void damagedRecordsRefused();
    void truncatedLayoutsRefused_data();
    void truncatedLayoutsRefused();
    void mutatedLayoutsReadOrRefuse_data();
    void mutatedLayoutsReadOrRefuse();
};

namespace {
// Returns the patch for the named field, or the given default when no patch exists; keys must
// match exactly or the default is used.
qint64 at(const Patches& patches, const char* name, qint64 value)
{
    return patches.value(QLatin1String(name), value);
}

// Writes the current index and the entry count, then always exactly two colour and name entries,
// so a patched count no longer agrees with the entries that follow.
HandBytes& colorCombo(HandBytes& b, int current, qint64 count)
{
    b.i32(current).i32(count);
    b.rgb(0, 0, 0).str("Black").rgb(255, 255, 255).str("White");
    return b;
}

// A 2D plot tab from the field table; build 1012 has no tab name.
void handPlotTab(HandBytes& b, bool build1018, int number, const Patches& p)
{
    // Only the first tab gets a y column; the second writes a null string, which the read test
    // expects to come back null.
    b.bytes("TABGEO").i32(0).str("Time").str(number == 1 ? "Value" : QString());
    // Defaults are current index 1 and two entries, matching the two entries colorCombo always
    // writes.
    colorCombo(b, int(at(p, "curve colour index", 1)), at(p, "colour count", 2));
    b.i32(at(p, "plot page", 1)).str("Lines").str("DashLine").str("No Symbol").i32(3);
    b.f64(12.5).f64(-4).str("x=f(y)").f64(0.5).i32(20).str("Star1").boolean(true).str("Magnitude");
    b.f64(2).str("Square Area").i32(at(p, "line alignment", 1)).i32(1);
    // 1018 layouts end each tab with a name: "Speed" for the first tab and an empty, non-null
    // string for the second.
    if (build1018)
        b.str(number == 1 ? "Speed" : "");
}

// Builds the reference layout. 1018 adds a version string, a legend flag, tab names and heat map
// textures. The second leading integer, 3, equals the number of windows written below.
QByteArray handLayout(bool build1018, const Patches& p = {})
{
    HandBytes b;
    if (build1018)
        b.str("Lumivane Beta 1");
    b.i32(0).i32(3);
    // 2D plot window with two tabs.
    b.i32(2).str("Line Graph:4").str("/d.db").str("SELECT * FROM fps").i32(0);
    b.bytes("GEO").bytes("STATE").str("A,SAME").str("Frames").str("").str(QString());
    b.boolean(true).boolean(false).f64(-1.5).f64(100).f64(0).f64(60);
    b.i32(5).i32(6).i32(7).i32(8).str("/bg.png").str("Time").str(QString());
    if (build1018)
        b.boolean(true);
    // The default of 2 must match the two handPlotTab calls; a patched count leaves the bytes
    // unchanged but the count wrong.
    b.i32(at(p, "tab count", 2));
    handPlotTab(b, build1018, 1, p);
    handPlotTab(b, build1018, 2, p);
    // 3D scatter plot window with one point tab.
    b.i32(3).str("Scatter Plot:5").str("/d.db").str("SELECT * FROM pos").i32(0);
    // An empty state byte array, which the read test expects to come back as a null array.
    b.bytes("GEO3").bytes(QByteArray()).str("T");
    colorCombo(b, 7, 2);
    b.str("/sky.png").boolean(true).i32(4).f64(30).f64(45);
    // Five camera view flags; only the third, the z axis view, is set, and the test checks that
    // choice is kept as stored.
    b.boolean(false).boolean(false).boolean(true).boolean(false).boolean(false);
    b.f64(250.5).f64(10.25).f64(-0.5);
    // The default of 1 matches the single point tab written next.
    b.i32(at(p, "point tab count", 1));
    b.bytes("PTGEO").str("PositionX").str("PositionY").str("PositionZ").i32(3).f64(0.2)
        .str(QString());
    if (build1018)
        b.str("/heat1.png").str("");
    // Default colour page 3; the refusal rows show that 5 and -1 are rejected.
    b.i32(at(p, "colour page", 3));
    // The max, min and fixed colour combos, in that order, as the read test checks them.
    colorCombo(b, 1, 2);
    colorCombo(b, 0, 2);
    colorCombo(b, 5, 2);
    b.str("Color").f64(0.3).str("Intensity");
    // A table window after them, read from the right place.
    b.i32(4).str("Table:6").str("/d.db").str("SELECT 1").i32(0).bytes("").bytes("").str("tick");
    return b.data();
}

StreamProfile profileOf(bool build1018)
{
    return build1018 ? StreamProfile::build1018() : StreamProfile::build1012();
}

// Succeeds only if the layout reads and no bytes remain, so trailing data also counts as failure.
// The reader's error is copied out whether or not the read succeeded.
bool readLayoutBytes(const QByteArray& bytes, bool build1018, LayoutFile& layout,
    QString* error = nullptr)
{
    const StreamProfile profile = profileOf(build1018);
    StreamReader reader(bytes);
    const bool ok = readLayout(reader, layout, profile, standardWindowRecordCodecs(profile))
        && reader.expectEnd("the layout");
    if (error)
        *error = reader.error();
    return ok;
}

// Returns an empty array when writeLayout reports an error string, so callers detect a failed
// write with isEmpty.
QByteArray layoutBytes(const LayoutFile& layout, bool build1018)
{
    const StreamProfile profile = profileOf(build1018);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    StreamConventions::apply(stream);
    if (!writeLayout(stream, layout, profile, standardWindowRecordCodecs(profile)).isEmpty())
        return QByteArray();
    return bytes;
}
}

// One row per build profile; the roundTrip, truncation and mutation tests reuse these rows.
void TestStreamPlotRecords::handWrittenLayoutReads_data()
{
    QTest::addColumn<bool>("build1018");
    QTest::newRow("1018") << true;
    QTest::newRow("1012") << false;
}

void TestStreamPlotRecords::handWrittenLayoutReads()
{
    QFETCH(bool, build1018);
    LayoutFile layout;
    QString error;
    // On failure, the reader's error text is printed with the test message.
    QVERIFY2(readLayoutBytes(handLayout(build1018), build1018, layout, &error), qPrintable(error));
    QCOMPARE(layout.windows.size(), 3);

    const auto* plot = std::any_cast<QwtWindowRecord>(&layout.windows[0].body);
    QVERIFY(plot);
    QCOMPARE(layout.windows[0].head.query, QString("SELECT * FROM fps"));
    QCOMPARE(plot->geometry, QByteArray("GEO"));
    QCOMPARE(plot->tickDefinition, QString("A,SAME"));
    QCOMPARE(plot->graphTitle, QString("Frames"));
    // Writing "" gives an empty, non-null string, while QString() stays null; the reader must keep
    // the two apart.
    QVERIFY(!plot->xAxisTitle.isNull() && plot->xAxisTitle.isEmpty());
    QVERIFY(plot->yAxisTitle.isNull());
    QCOMPARE(plot->grid, true);
    QCOMPARE(plot->autoscale, false);
    QCOMPARE(plot->xMinimum, -1.5);
    QCOMPARE(plot->xMaximum, 100.0);
    QCOMPARE(plot->yMaximum, 60.0);
    QCOMPARE(plot->xMajorTicks, 5);
    QCOMPARE(plot->yMajorTicks, 6);
    QCOMPARE(plot->xMinorTicks, 7);
    QCOMPARE(plot->yMinorTicks, 8);
    QCOMPARE(plot->backgroundImage, QString("/bg.png"));
    QCOMPARE(plot->leftScale, QString("Time"));
    QVERIFY(plot->bottomScale.isNull());
    // 1012 layouts carry no legend flag, so the legend must read as false there.
    QCOMPARE(plot->legend, build1018);
    QCOMPARE(plot->tabs.size(), 2);
    const QwtWindowTabRecord& tab = plot->tabs[0];
    QCOMPARE(tab.geometry, QByteArray("TABGEO"));
    QCOMPARE(tab.xColumn, QString("Time"));
    QCOMPARE(tab.yColumn, QString("Value"));
    QVERIFY(plot->tabs[1].yColumn.isNull());
    QCOMPARE(tab.curveColor.currentIndex, 1);
    QCOMPARE(tab.curveColor.entries.size(), 2);
    QCOMPARE(tab.curveColor.entries[1].color, QColor(Qt::white));
    QCOMPARE(tab.curveColor.entries[1].text, QString("White"));
    QCOMPARE(tab.plotPage, 1);
    QCOMPARE(tab.curveStyle, QString("Lines"));
    QCOMPARE(tab.penStyle, QString("DashLine"));
    QCOMPARE(tab.symbolStyle, QString("No Symbol"));
    QCOMPARE(tab.linePenWidth, 3);
    QCOMPARE(tab.symbolSize, 12.5);
    QCOMPARE(tab.baseline, -4.0);
    QCOMPARE(tab.histogramAlignment, QString("x=f(y)"));
    QCOMPARE(tab.histogramInterval, 0.5);
    QCOMPARE(tab.divisionCount, 20);
    QCOMPARE(tab.symbolChartStyle, QString("Star1"));
    QCOMPARE(tab.absoluteBaseline, true);
    QCOMPARE(tab.symbolMagnitudeColumn, QString("Magnitude"));
    QCOMPARE(tab.symbolBaseline, 2.0);
    QCOMPARE(tab.symbolSizeAlgorithm, QString("Square Area"));
    QCOMPARE(tab.lineAlignment, 1);
    QCOMPARE(tab.histogramAlignmentIndex, 1);
    if (build1018) {
        QCOMPARE(tab.tabName, QString("Speed"));
        QVERIFY(!plot->tabs[1].tabName.isNull() && plot->tabs[1].tabName.isEmpty());
    } else {
        QVERIFY(tab.tabName.isNull());
    }

    const auto* scatter = std::any_cast<ScatterPlotWindowRecord>(&layout.windows[1].body);
    QVERIFY(scatter);
    QCOMPARE(scatter->geometry, QByteArray("GEO3"));
    QVERIFY(scatter->state.isNull());
    QCOMPARE(scatter->backgroundColor.currentIndex, 7);
    // currentIndex keeps the stored 7 even though only two entries exist, while selectedIndex
    // reports 0.
    QCOMPARE(scatter->backgroundColor.selectedIndex(), 0);
    QCOMPARE(scatter->view.backgroundTexture, QString("/sky.png"));
    QCOMPARE(scatter->view.planes, true);
    QCOMPARE(scatter->view.ticksPerPlane, 4);
    QCOMPARE(scatter->view.userCameraHeight, 30.0);
    QCOMPARE(scatter->view.userCameraAngle, 45.0);
    // The saved camera choice is kept.
    QVERIFY(!scatter->view.xAxisView && !scatter->view.yAxisView && scatter->view.zAxisView
        && !scatter->view.perspectiveView && !scatter->view.userView);
    // The camera values are written with f64 but compared as floats; 250.5, 10.25 and -0.5 are
    // exact in both types.
    QCOMPARE(scatter->view.cameraDistance, 250.5f);
    QCOMPARE(scatter->view.cameraHeight, 10.25f);
    QCOMPARE(scatter->view.cameraAngle, -0.5f);
    QCOMPARE(scatter->pointTabs.size(), 1);
    const ScatterPlotPointTabRecord& point = scatter->pointTabs[0];
    QCOMPARE(point.geometry, QByteArray("PTGEO"));
    QCOMPARE(point.zColumn, QString("PositionZ"));
    QCOMPARE(point.pointRadius, 3);
    QCOMPARE(point.rateOfDiffusion, 0.2);
    QVERIFY(point.pointTexture.isNull());
    if (build1018) {
        QCOMPARE(point.heatMapTexture1, QString("/heat1.png"));
        QVERIFY(!point.heatMapTexture2.isNull() && point.heatMapTexture2.isEmpty());
    } else {
        QVERIFY(point.heatMapTexture1.isNull() && point.heatMapTexture2.isNull());
    }
    QCOMPARE(point.colorPage, 3);
    QCOMPARE(point.maxColor.currentIndex, 1);
    QCOMPARE(point.minColor.currentIndex, 0);
    QCOMPARE(point.fixedColor.selectedIndex(), 0);
    QCOMPARE(point.rgbColumn, QString("Color"));
    QCOMPARE(point.fixedIntensity, 0.3);
    QCOMPARE(point.intensityColumn, QString("Intensity"));

    const auto* table = std::any_cast<TableWindowRecord>(&layout.windows[2].body);
    QVERIFY(table);
    QCOMPARE(layout.windows[2].head.title, QString("Table:6"));
    QCOMPARE(table->tickDefinition, QString("tick"));

    // Our writer puts every field where the tables put it.
    QCOMPARE(layoutBytes(layout, build1018).toHex(), handLayout(build1018).toHex());
}

void TestStreamPlotRecords::roundTrip_data()
{
    handWrittenLayoutReads_data();
}

void TestStreamPlotRecords::roundTrip()
{
    QFETCH(bool, build1018);
    QwtWindowRecord plot;
    plot.graphTitle = "G";
    // A tiny magnitude, negative zero and a negative tick count are edge values the write and read
    // must carry through.
    plot.xMinimum = 1e-300;
    plot.yMaximum = -0.0;
    plot.yMinorTicks = -3;
    plot.legend = build1018;
    QwtWindowTabRecord tab;
    tab.curveColor.currentIndex = 0;
    // A single entry whose colour has an alpha component, unlike the hand layout's two fixed
    // entries.
    tab.curveColor.entries = { { QColor(1, 2, 3, 4), "c" } };
    tab.plotPage = 2;
    tab.histogramAlignmentIndex = 1;
    if (build1018)
        tab.tabName = "named";
    // The second tab is default-constructed, so default field values must also round-trip.
    plot.tabs = { tab, QwtWindowTabRecord() };
    ScatterPlotWindowRecord scatter;
    scatter.view.userView = true;
    scatter.view.cameraAngle = 1.25f;
    ScatterPlotPointTabRecord point;
    point.colorPage = 4;
    if (build1018)
        point.heatMapTexture2 = "/h2.png";
    point.minColor.entries = { { QColor(Qt::black), "Black" } };
    // Two identical point tabs check that a repeated record is read as two separate entries.
    scatter.pointTabs = { point, point };

    LayoutFile layout;
    WindowRecordHead head;
    head.typeId = 2;
    head.title = "Line Graph:1";
    layout.windows.append({ head, plot });
    head.typeId = 3;
    layout.windows.append({ head, scatter });

    const QByteArray bytes = layoutBytes(layout, build1018);
    QVERIFY(!bytes.isEmpty());
    LayoutFile read;
    QString error;
    QVERIFY2(readLayoutBytes(bytes, build1018, read, &error), qPrintable(error));
    QCOMPARE(std::any_cast<QwtWindowRecord>(read.windows[0].body), plot);
    QCOMPARE(std::any_cast<ScatterPlotWindowRecord>(read.windows[1].body), scatter);
    // A second write from the records that were read must give the same bytes as the first.
    QCOMPARE(layoutBytes(read, build1018), bytes);
}

void TestStreamPlotRecords::damagedRecordsRefused_data()
{
    QTest::addColumn<bool>("build1018");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    for (bool build1018 : { true, false }) {
        const char* build = build1018 ? "1018" : "1012";
        // 0x7FFFFFFF is the largest 32-bit int, and -1 is negative once written as i32; each row
        // expects the named count to be refused.
        for (qint64 huge : { qint64(0x7FFFFFFF), qint64(-1) }) {
            // %llx prints -1 as ffffffffffffffff, so every row name stays distinct.
            QTest::addRow("%s tab count %llx", build, huge)
                << build1018 << handLayout(build1018, { { "tab count", huge } }) << "tab count";
            QTest::addRow("%s point tab count %llx", build, huge)
                << build1018 << handLayout(build1018, { { "point tab count", huge } })
                << "point tab count";
            QTest::addRow("%s colour count %llx", build, huge)
                << build1018 << handLayout(build1018, { { "colour count", huge } })
                << "colour count of the curve colour";
        }
        QTest::addRow("%s plot page 3", build)
            << build1018 << handLayout(build1018, { { "plot page", 3 } }) << "plot page (3)";
        QTest::addRow("%s line alignment 2", build)
            << build1018 << handLayout(build1018, { { "line alignment", 2 } })
            << "line alignment (2)";
        QTest::addRow("%s colour page 5", build)
            << build1018 << handLayout(build1018, { { "colour page", 5 } }) << "colour page (5)";
        QTest::addRow("%s colour page -1", build)
            << build1018 << handLayout(build1018, { { "colour page", -1 } }) << "colour page (-1)";
        // Reading one build's layout with the other profile must fail. The empty cause matches any
        // error, because QString::contains("") is true.
        QTest::addRow("%s layout as the other build", build)
            << !build1018 << handLayout(build1018) << "";
    }
}

void TestStreamPlotRecords::damagedRecordsRefused()
{
    QFETCH(bool, build1018);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    // 256 << 20 is 268435456 bytes; the object is held for the whole test body, so it spans the
    // read.
    AddressSpaceLimit limit(256 << 20);
    LayoutFile layout;
    layout.versionName = "kept";
    QString error;
    // The target starts with a marker version name, so the checks below show that a refused read
    // changed neither it nor the windows.
    QVERIFY(!readLayoutBytes(bytes, build1018, layout, &error));
    QVERIFY2(error.contains(cause), qPrintable(error));
    QCOMPARE(layout.versionName, QString("kept"));
    QVERIFY(layout.windows.isEmpty());
}

void TestStreamPlotRecords::truncatedLayoutsRefused_data()
{
    handWrittenLayoutReads_data();
}

void TestStreamPlotRecords::truncatedLayoutsRefused()
{
    QFETCH(bool, build1018);
    AddressSpaceLimit limit(256 << 20);
    const QByteArray bytes = handLayout(build1018);
    // Sizes run from 0 to one byte short of the full layout, so every proper prefix, including the
    // empty one, must be refused.
    for (int size = 0; size < bytes.size(); ++size) {
        LayoutFile layout;
        layout.versionName = "kept";
        QVERIFY2(!readLayoutBytes(bytes.left(size), build1018, layout),
            qPrintable(QString("prefix of %1 bytes").arg(size)));
        QCOMPARE(layout.versionName, QString("kept"));
    }
}

void TestStreamPlotRecords::mutatedLayoutsReadOrRefuse_data()
{
    handWrittenLayoutReads_data();
}

void TestStreamPlotRecords::mutatedLayoutsReadOrRefuse()
{
    // Bytes changed at random (seeded), colours included: each layout is refused with nothing
    // changed, or read to records that write and read back to the same bytes.
    QFETCH(bool, build1018);
    AddressSpaceLimit limit(256 << 20);
    const QByteArray bytes = handLayout(build1018);
    // The seed is 1018 for the 1012 row and 1019 for the 1018 row, so each row repeats the same
    // mutations on every run.
    QRandomGenerator random(1018 + build1018);
    const int rounds = 3000;
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray mutated = bytes;
        // bounded(3) gives 0 to 2, so each round makes 1 to 3 changes; positions may repeat and
        // values may equal the originals.
        const int changes = 1 + random.bounded(3);
        for (int i = 0; i < changes; ++i)
            mutated[random.bounded(mutated.size())] = char(random.bounded(256));
        LayoutFile layout;
        layout.versionName = "kept";
        if (!readLayoutBytes(mutated, build1018, layout)) {
            QCOMPARE(layout.versionName, QString("kept"));
            QVERIFY(layout.windows.isEmpty());
            continue;
        }
        ++loaded;
        // The rewrite is compared with a second rewrite rather than with the mutated input, since
        // the mutated bytes need not match how the writer lays out those records.
        const QByteArray rewritten = layoutBytes(layout, build1018);
        LayoutFile again;
        QVERIFY(readLayoutBytes(rewritten, build1018, again));
        QCOMPARE(layoutBytes(again, build1018), rewritten);
    }
    // Requires that some mutations load and some are refused, so both branches of the loop are
    // exercised.
    QVERIFY(loaded > 0 && loaded < rounds);
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestStreamPlotRecords)
#include "test_stream_plotrecords.moc"
