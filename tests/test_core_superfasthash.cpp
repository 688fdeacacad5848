/*
 * Checks superFastHash against hand-worked values and against a local reference. The reference
 * hashes the input in 65536-byte blocks, seeding the first block with the total length and each
 * later block with the previous block's result. superFastHashIncremental is checked as that
 * per-block step: for inputs of at most one block the two functions agree, and a longer input
 * equals chaining the step block by block. Empty, null and negative-length inputs must all hash to
 * 0.
 */
#include "support/TestSupport.h"

#include "core/SuperFastHash.h"

#include <vector>

namespace {
// A second, plain transcription of the published algorithm (uint8 reads, sign-extended tail
// bytes), used to check the block scheme on inputs too long for literal expectations.
quint32 referenceBlock(const unsigned char* p, int n, quint32 h)
{
    // A non-positive length gives 0 rather than the seed, which is also what emptyAndNull expects
    // of superFastHashIncremental.
    if (n <= 0)
        return 0;
    // Little-endian 16-bit read: bytes 0x34 then 0x12 give 0x1234.
    auto word = [](const unsigned char* q) { return quint32(q[0] + 256 * q[1]); };
    // Tail bytes count as signed chars, so 0x80 becomes -128, which is 0xffffff80 once cast to
    // quint32.
    auto sext = [](unsigned char b) { return quint32(b < 128 ? int(b) : int(b) - 256); };
    int i = 0;
    // Each pass consumes four bytes; i keeps the byte offset so the tail code below starts right
    // after the last whole word.
    for (int k = 0; k < n / 4; ++k, i += 4) {
        h = h + word(p + i);
        h = (h << 16) ^ ((word(p + i + 2) << 11) ^ h);
        h = h + (h >> 11);
    }
    // One to three leftover bytes each get their own mixing; a length that is a multiple of four
    // skips all three branches.
    if (n % 4 == 3) {
        h += word(p + i);
        h ^= h << 16;
        h ^= sext(p[i + 2]) << 18;
        h += h >> 11;
    } else if (n % 4 == 2) {
        h += word(p + i);
        h ^= h << 11;
        h += h >> 17;
    } else if (n % 4 == 1) {
        h += sext(p[i]);
        h ^= h << 10;
        h += h >> 1;
    }
    // Final avalanche runs for every non-empty block, including one with no tail.
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h;
}

quint32 reference(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    // Seeded with the whole input's length, not the block's: for 70000 bytes, block one (65536
    // bytes) starts from 70000 and block two (4464 bytes) starts from block one's hash.
    quint32 h = quint32(data.size());
    // An empty array never enters the loop, so h stays at its seed of 0, matching the "empty" row.
    for (int offset = 0; offset < data.size(); offset += 65536)
        h = referenceBlock(p + offset, qMin(65536, data.size() - offset), h);
    return h;
}

QByteArray pattern(int length)
{
    QByteArray data(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        data[i] = char((i * 7 + 3) & 0xff); // covers every byte value, both signs
    return data;
}
}

class TestSuperFastHash : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void blocks_data();
    void blocks();
    void emptyAndNull();
    void blockStepOfSeventyThousandBytes();
};

// Values worked out separately from this code (a Python transcription of the published
// algorithm), covering every tail length and tail bytes at or above 0x80.
void TestSuperFastHash::knownValues_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("tail 1") << QByteArray("a") << 0x115ea782u;
    QTest::newRow("tail 2") << QByteArray("ab") << 0x516b8b44u;
    QTest::newRow("tail 3") << QByteArray("abc") << 0xd2be198au;
    QTest::newRow("one word") << QByteArray("abcd") << 0xdad8b8dbu;
    QTest::newRow("tail 1 signed") << QByteArray("\x80") << 0xf30533c4u;
    QTest::newRow("tail 2 high") << QByteArray("\xff\xfe") << 0xf9ebdcf0u;
    QTest::newRow("tail 3 signed") << QByteArray("abcd\xff\x80\xc3") << 0x7150bfd9u;
    QTest::newRow("text") << QByteArray("hello world") << 0xa68c6882u;
    QTest::newRow("two blocks") << pattern(70000) << 0x2a836567u;
}

void TestSuperFastHash::knownValues()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, expected);
    QCOMPARE(superFastHash(data.constData(), data.size()), expected);
}

void TestSuperFastHash::blocks_data()
{
    QTest::addColumn<int>("length");
    // Lengths straddle the 65536 and 131072 block edges with every remainder modulo 4, so both the
    // block chaining and each tail path are exercised.
    for (int length : { 1, 2, 3, 4, 5, 1023, 65535, 65536, 65537, 65539, 131072, 131075, 200001 })
        QTest::addRow("%d", length) << length;
}

void TestSuperFastHash::blocks()
{
    QFETCH(int, length);
    const QByteArray data = pattern(length);
    QCOMPARE(superFastHash(data.constData(), length), reference(data));
    if (length <= 65536) // a single block is the published hash seeded with the length
        QCOMPARE(superFastHash(data.constData(), length),
            superFastHashIncremental(data.constData(), length, quint32(length)));
}

void TestSuperFastHash::emptyAndNull()
{
    const char byte = 'x';
    QCOMPARE(superFastHash(&byte, 0), 0u);
    // A null pointer yields 0 even with a positive length.
    QCOMPARE(superFastHash(nullptr, 10), 0u);
    QCOMPARE(superFastHash(&byte, -1), 0u);
    QCOMPARE(superFastHashIncremental(&byte, 0, 1234u), 0u);
    QCOMPARE(superFastHashIncremental(nullptr, 5, 1234u), 0u);
}

void TestSuperFastHash::blockStepOfSeventyThousandBytes()
{
    const QByteArray data = pattern(70000);
    const quint32 first = superFastHashIncremental(data.constData(), 65536, 70000u);
    const quint32 expected = superFastHashIncremental(data.constData() + 65536, 4464, first);
    QCOMPARE(superFastHash(data.constData(), data.size()), expected);
    // Hashing the 70000 bytes as one block gives another value, so the block split really changes
    // the result.
    QVERIFY(expected != superFastHashIncremental(data.constData(), 70000, 70000u));
}

LV_TEST_MAIN(TestSuperFastHash)
#include "test_core_superfasthash.moc"
