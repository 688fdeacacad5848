/*
 * Tests a byte-level stream reader and the colour combo record that travels through it. Expected
 * bytes come from two sides: `written` runs a QDataStream set up by StreamConventions::apply, and
 * HandBytes builds the same encoding field by field. The writer tests compare the two as hex,
 * while the reader tests feed HandBytes output into StreamReader and check the values, the error
 * text and that outputs stay untouched on failure. StreamReader reports each read with a bool and
 * keeps an error that ok() and error() expose and that setContext can prefix. ColorComboRecord is
 * checked by writing, reading back and writing again, and by the index selectedIndex derives from
 * its saved index.
 */
#include "builds/stream/ColorComboRecord.h"
#include "builds/stream/StreamConventions.h"
#include "builds/stream/StreamReader.h"
#include "support/HandBytes.h"

#include <QBuffer>
#include <QtTest>

class TestStreamReader : public QObject
{
    Q_OBJECT
private slots:
    void writerFollowsConventions_data();
    void writerFollowsConventions();
    void readsHandWrittenValues();
    void nullAndEmptyStayApart();
    void refusesDamagedValues_data();
    void refusesDamagedValues();
    void firstErrorSticks();
    void readsThroughCallersStream();
    void colorComboRecord();
    void colorComboSelectedIndex_data();
    void colorComboSelectedIndex();
};

namespace {
// The buffer writes straight into `bytes`, so what `write` puts on the configured stream is
// already in the array that is returned.
QByteArray written(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    StreamConventions::apply(stream);
    write(stream);
    return bytes;
}
}

void TestStreamReader::writerFollowsConventions_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("int") << written([](QDataStream& s) { s << qint32(-2); })
                         << HandBytes().i32(-2).data();
    QTest::newRow("bool") << written([](QDataStream& s) { s << true << false; })
                          << HandBytes().boolean(true).boolean(false).data();
    QTest::newRow("double") << written([](QDataStream& s) { s << 1.5; })
                            << HandBytes().f64(1.5).data();
    // A float field takes 8 bytes.
    QTest::newRow("float") << written([](QDataStream& s) { s << 0.25f; })
                           << HandBytes().f64(0.25).data();
    QTest::newRow("string") << written([](QDataStream& s) { s << QString("Aé"); })
                            << HandBytes().str("Aé").data();
    // A null QString goes out as the length word 0xFFFFFFFF with no characters, unlike "", which
    // has length 0.
    QTest::newRow("null string") << written([](QDataStream& s) { s << QString(); })
                                 << HandBytes().u32(0xFFFFFFFF).data();
    QTest::newRow("string list") << written([](QDataStream& s) { s << QStringList { "a", "" }; })
                                 << HandBytes().list({ "a", "" }).data();
    QTest::newRow("byte array") << written([](QDataStream& s) { s << QByteArray("xy"); })
                                << HandBytes().bytes("xy").data();
    QTest::newRow("colour") << written([](QDataStream& s) { s << QColor(255, 128, 0); })
                            << HandBytes().rgb(255, 128, 0).data();
}

void TestStreamReader::writerFollowsConventions()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Comparing hex forms makes a failed row print readable bytes rather than raw binary.
    QCOMPARE(actual.toHex(), expected.toHex());
}

void TestStreamReader::readsHandWrittenValues()
{
    // Fields are read back in the order they are built. readIntList takes the leading u32(3) as
    // its count, so the three i32 values after it become the list {4, -5, 6}.
    const QByteArray bytes = HandBytes()
                                 .i32(-7)
                                 .boolean(true)
                                 .f64(-2.5)
                                 .f64(0.75)
                                 .str("Grüße")
                                 .list({ "one", "two" })
                                 .u32(3).i32(4).i32(-5).i32(6)
                                 .bytes(QByteArray("\x00\x01", 2))
                                 .rgb(10, 20, 30, 40)
                                 .data();
    StreamReader reader(bytes);
    int i = 0;
    bool b = false;
    double d = 0;
    float f = 0;
    QString s;
    QStringList list;
    QList<int> ints;
    QByteArray array;
    QColor color;
    QVERIFY(reader.readInt(i, "i"));
    QVERIFY(reader.readBool(b, "b"));
    QVERIFY(reader.readDouble(d, "d"));
    // The value was stored as an 8-byte double and is narrowed into the float output.
    QVERIFY(reader.readFloat(f, "f"));
    QVERIFY(reader.readString(s, "s"));
    QVERIFY(reader.readStringList(list, "list"));
    QVERIFY(reader.readIntList(ints, "ints"));
    QVERIFY(reader.readByteArray(array, "array"));
    QVERIFY(reader.readColor(color, "color"));
    // expectEnd succeeds only when nothing is left, so the reads took exactly the bytes that were
    // built.
    QVERIFY(reader.expectEnd("all"));
    QCOMPARE(i, -7);
    QCOMPARE(b, true);
    QCOMPARE(d, -2.5);
    QCOMPARE(f, 0.75f);
    QCOMPARE(s, QString("Grüße"));
    QCOMPARE(list, QStringList({ "one", "two" }));
    QCOMPARE(ints, QList<int>({ 4, -5, 6 }));
    QCOMPARE(array, QByteArray("\x00\x01", 2));
    QCOMPARE(color, QColor(10, 20, 30, 40));
}

void TestStreamReader::nullAndEmptyStayApart()
{
    StreamReader reader(HandBytes().str(QString()).str("").bytes(QByteArray()).bytes("")
                            .list({ QString(), "" }).data());
    // Every output starts as "x", so a read that left it alone would fail the null and empty
    // checks below.
    QString null = "x", empty = "x";
    QByteArray nullBytes = "x", emptyBytes = "x";
    QStringList list;
    QVERIFY(reader.readString(null, "null"));
    QVERIFY(reader.readString(empty, "empty"));
    QVERIFY(reader.readByteArray(nullBytes, "null bytes"));
    QVERIFY(reader.readByteArray(emptyBytes, "empty bytes"));
    QVERIFY(reader.readStringList(list, "list"));
    QVERIFY(null.isNull());
    QVERIFY(empty.isEmpty() && !empty.isNull());
    QVERIFY(nullBytes.isNull());
    QVERIFY(emptyBytes.isEmpty() && !emptyBytes.isNull());
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0].isNull());
    QVERIFY(!list[1].isNull() && list[1].isEmpty());
}

void TestStreamReader::refusesDamagedValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    // Each row gives the read to try (`kind`), the bytes and a fragment that the error must
    // contain.
    QTest::newRow("int past end") << "int" << QByteArray("\0\0\0", 3) << "ends inside";
    QTest::newRow("empty int") << "int" << QByteArray() << "ends inside";
    QTest::newRow("double past end") << "double" << HandBytes().i32(1).data() << "ends inside";
    QTest::newRow("float past end") << "float" << HandBytes().i32(1).data() << "ends inside";
    QTest::newRow("bool 2") << "bool" << QByteArray("\x02", 1) << "neither";
    // Three bytes cannot be UTF-16 text, which takes two bytes per unit.
    QTest::newRow("odd string length") << "string" << HandBytes().u32(3).raw("abc").data()
                                       << "odd byte length";
    QTest::newRow("string beyond end") << "string" << HandBytes().u32(0x7FFFFFFE).raw("ab").data()
                                       << "only 2 are left";
    QTest::newRow("byte array beyond end") << "bytes" << HandBytes().u32(0x7FFFFFFF).data()
                                           << "only 0 are left";
    // After the 4-byte count, str("a") leaves 6 bytes (a 4-byte length and 2 bytes of text), far
    // fewer than 2147483647 strings need.
    QTest::newRow("huge string list") << "list" << HandBytes().u32(0x7FFFFFFF).str("a").data()
                                      << "(2147483647) is more than the 6 bytes left";
    QTest::newRow("string list count -1") << "list" << HandBytes().u32(0xFFFFFFFF).data()
                                          << "above the most allowed";
    // The count of 2 is met by "a", but the second string claims 6 bytes after the data has ended.
    QTest::newRow("short string list") << "list" << HandBytes().u32(2).str("a").u32(6).data()
                                       << "claims 6 bytes but only 0 are left";
    QTest::newRow("huge int list") << "ints" << HandBytes().u32(0x7FFFFFFF).i32(1).data()
                                   << "more than";
    QTest::newRow("colour kind 9") << "color" << HandBytes().raw(QByteArray(1, 9)).raw(QByteArray(10, 0)).data()
                                   << "unknown colour kind";
    QTest::newRow("short colour") << "color" << HandBytes().rgb(1, 2, 3).data().left(10)
                                  << "ends inside";
    QTest::newRow("negative count") << "count" << HandBytes().i32(-1).data() << "negative";
    // readCount below is given 4 and 5; three items are refused against the 8 bytes left after the
    // count.
    QTest::newRow("count above bytes") << "count" << HandBytes().i32(3).i32(0).i32(0).data()
                                       << "more than the 8 bytes left";
    // Six is refused against the upper bound of 5 even though 100 bytes follow.
    QTest::newRow("count above most") << "count" << HandBytes().i32(6).raw(QByteArray(100, 0)).data()
                                      << "above the most allowed, 5";
    // With 3 as the bound, both 3 and -1 are refused.
    QTest::newRow("index out of range") << "index" << HandBytes().i32(3).data() << "out of range";
    QTest::newRow("negative index") << "index" << HandBytes().i32(-1).data() << "out of range";
    // One byte with nothing read is left over when expectEnd is called.
    QTest::newRow("left over") << "end" << QByteArray("\0", 1) << "1 bytes are left over";
}

void TestStreamReader::refusesDamagedValues()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    StreamReader reader(bytes);
    bool ok = true;
    // Each output keeps its value when the read fails.
    int i = 42;
    double d = 4.2;
    float f = 4.2f;
    bool b = true;
    QString s = "kept";
    QByteArray array = "kept";
    QStringList list { "kept" };
    QList<int> ints { 42 };
    QColor color(Qt::blue);
    // Only one output is passed to a reader, but all of them are compared afterwards, so a read
    // that wrote anywhere else would show too.
    if (kind == "int")
        ok = reader.readInt(i, "the field");
    else if (kind == "double")
        ok = reader.readDouble(d, "the field");
    else if (kind == "float")
        ok = reader.readFloat(f, "the field");
    else if (kind == "bool")
        ok = reader.readBool(b, "the field");
    else if (kind == "string")
        ok = reader.readString(s, "the field");
    else if (kind == "bytes")
        ok = reader.readByteArray(array, "the field");
    else if (kind == "list")
        ok = reader.readStringList(list, "the field");
    else if (kind == "ints")
        ok = reader.readIntList(ints, "the field");
    else if (kind == "color")
        ok = reader.readColor(color, "the field");
    else if (kind == "count")
        ok = reader.readCount(i, "the field", 4, 5);
    else if (kind == "index")
        ok = reader.readIndex(i, "the field", 3);
    else if (kind == "end")
        ok = reader.expectEnd("the field");
    // The failure must show both in the return value and in the reader's state.
    QVERIFY(!ok);
    QVERIFY(!reader.ok());
    QVERIFY2(reader.error().contains(cause), qPrintable(reader.error()));
    QCOMPARE(i, 42);
    QCOMPARE(d, 4.2);
    QCOMPARE(f, 4.2f);
    QCOMPARE(b, true);
    QCOMPARE(s, QString("kept"));
    QCOMPARE(array, QByteArray("kept"));
    QCOMPARE(list, QStringList { "kept" });
    QCOMPARE(ints, QList<int> { 42 });
    QCOMPARE(color, QColor(Qt::blue));
}

void TestStreamReader::firstErrorSticks()
{
    // The int is read, then the length 5 is odd; byte 8 is where the 4-byte int and the 4-byte
    // length end.
    StreamReader reader(HandBytes().i32(1).u32(5).raw("abcdefgh").data());
    int value = 0;
    QString text;
    QVERIFY(reader.readInt(value, "first"));
    // The context is put in front of errors raised after this call, which is why the message
    // begins with it.
    reader.setContext("window 1 of 1: ");
    QVERIFY(!reader.readString(text, "the title"));
    const QString first = reader.error();
    QVERIFY2(first.startsWith("window 1 of 1: the title has an odd byte length"), qPrintable(first));
    QVERIFY(first.contains("at byte 8"));
    // Later reads fail even where the bytes would do.
    QVERIFY(!reader.readInt(value, "second"));
    // The failed second read leaves the first message as it was.
    QCOMPARE(reader.error(), first);
}

void TestStreamReader::readsThroughCallersStream()
{
    QByteArray bytes = HandBytes().i32(9).f64(0.5).data();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    // The caller's stream is set to little endian and single precision on purpose; reading 9 and
    // 0.5 correctly shows the reader applies its own settings.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    StreamReader reader(stream);
    int value = 0;
    float f = 0;
    QVERIFY(reader.readInt(value, "int"));
    QVERIFY(reader.readFloat(f, "float"));
    QCOMPARE(value, 9);
    QCOMPARE(f, 0.5f);
    // The reader's byte order and version stay on the caller's stream once it has read.
    QCOMPARE(stream.byteOrder(), QDataStream::BigEndian);
    QCOMPARE(stream.version(), int(QDataStream::Qt_4_6));
}

void TestStreamReader::colorComboRecord()
{
    // Every colour is written, the last one too.
    ColorComboRecord record;
    record.currentIndex = 2;
    const QList<QColor> colors { Qt::black, Qt::red, Qt::darkRed, Qt::green, Qt::darkGreen,
        Qt::blue, Qt::darkBlue, Qt::cyan, Qt::darkCyan, Qt::magenta, Qt::darkMagenta, Qt::yellow,
        Qt::darkYellow, Qt::gray, Qt::darkGray, Qt::lightGray, Qt::white };
    for (int i = 0; i < colors.size(); ++i)
        record.entries.append({ colors[i], QString("Colour %1").arg(i) });
    const QByteArray bytes = written([&](QDataStream& s) { record.write(s); });

    HandBytes hand;
    // The expected layout is the current index, the count 17, then each colour as rgb followed by
    // its name.
    hand.i32(2).i32(17);
    for (int i = 0; i < colors.size(); ++i)
        hand.rgb(colors[i].red(), colors[i].green(), colors[i].blue())
            .str(QString("Colour %1").arg(i));
    QCOMPARE(bytes.toHex(), hand.data().toHex());

    StreamReader reader(bytes);
    ColorComboRecord read;
    QVERIFY(read.read(reader, "the curve colour"));
    QVERIFY(reader.expectEnd("the record"));
    QCOMPARE(read, record);
    // Writing the record that was read gives back the same bytes.
    QCOMPARE(written([&](QDataStream& s) { read.write(s); }), bytes);

    // A colour count no file of this size can hold is refused before anything is allocated.
    AddressSpaceLimit limit(256 << 20);
    // Index 0 and a count of 2147483647, with only one colour and one name behind it.
    StreamReader hostile(HandBytes().i32(0).i32(0x7FFFFFFF).rgb(1, 2, 3).str("a").data());
    // A copy of `record`, so the comparison below shows that a refused read leaves the record
    // untouched.
    ColorComboRecord kept = record;
    QVERIFY(!kept.read(hostile, "the curve colour"));
    QVERIFY2(hostile.error().contains("the colour count of the curve colour"),
        qPrintable(hostile.error()));
    QCOMPARE(kept, record);
}

void TestStreamReader::colorComboSelectedIndex_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    // A saved index inside the entries is kept; one at or past the count, or negative, falls back
    // to 0, and an empty box gives -1. For example, a saved 17 with 17 entries gives 0.
    QTest::newRow("in range") << 2 << 3 << 2;
    QTest::newRow("last") << 2 << 3 << 2;
    QTest::newRow("past the end") << 3 << 3 << 0;
    QTest::newRow("the More entry") << 17 << 17 << 0;
    QTest::newRow("negative") << -1 << 3 << 0;
    QTest::newRow("empty box") << 0 << 0 << -1;
}

void TestStreamReader::colorComboSelectedIndex()
{
    QFETCH(int, saved);
    QFETCH(int, entries);
    QFETCH(int, selected);
    ColorComboRecord record;
    record.currentIndex = saved;
    for (int i = 0; i < entries; ++i)
        record.entries.append({ QColor(i, i, i), QString::number(i) });
    QCOMPARE(record.selectedIndex(), selected);
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStreamReader)
#include "test_stream_reader.moc"
