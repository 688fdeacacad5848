/*
 * Tests the DDS image reader as seen through QImageReader and QImage. Files come from two sources:
 * ImageMagick's convert, run on generated images and compared both with ImageMagick's own decoding
 * and with the source, and files built byte by byte in memory by ddsFile and compressed, whose
 * pixels are known in advance. Malformed files must give a null image while the format is still
 * reported as dds, and detection must work from content alone, with no file name. decode reads
 * through a QBuffer, and compare measures per-channel differences between two images.
 */
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A DDS file: magic, 124-byte header and the surface bytes as given.
QByteArray ddsFile(quint32 width, quint32 height, quint32 pixelFlags, const QByteArray& fourCC,
    quint32 bitCount, const QVector<quint32>& masks, const QByteArray& surface,
    quint32 headerSize = 124)
{
    // 128 bytes: the four-byte magic followed by the 124-byte header, with fields at fixed
    // offsets; unwritten fields stay zero.
    QByteArray header(128, '\0');
    // Writes one little-endian 32-bit field at a byte offset counted from the start of the file,
    // magic included.
    auto put = [&header](int offset, quint32 value) {
        qToLittleEndian<quint32>(value, header.data() + offset);
    };
    header.replace(0, 4, "DDS ");
    // headerSize is a parameter so the refusal tests can write a wrong value.
    put(4, headerSize);
    put(8, 0x1 | 0x2 | 0x4 | 0x1000); // caps, height, width, pixel format
    put(12, height);
    put(16, width);
    put(76, 32);
    put(80, pixelFlags);
    // An empty fourCC leaves the field zero, as uncompressed files use masks instead; longer text
    // is cut to four bytes.
    if (!fourCC.isEmpty())
        header.replace(84, 4, fourCC.left(4));
    put(88, bitCount);
    // Up to four masks fill offsets 92 to 104; any not given stay zero.
    for (int i = 0; i < masks.size(); ++i)
        put(92 + 4 * i, masks[i]);
    put(108, 0x1000); // a plain texture
    // The surface is appended as given, so tests can make it short on purpose.
    return header + surface;
}

QByteArray compressed(quint32 width, quint32 height, const char* fourCC, const QByteArray& blocks)
{
    // Compressed files carry only the fourCC: no bit count and no masks.
    return ddsFile(width, height, 0x4, fourCC, 0, {}, blocks);
}

QByteArray bytes(std::initializer_list<int> values)
{
    // Each int is truncated to a char, so values 0 to 255 give one byte each.
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

QImage decode(const QByteArray& data, QByteArray* format = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before reading: afterwards the device no longer starts with the magic.
    if (format)
        *format = reader.format();
    return reader.read();
}

struct Difference
{
    // Largest single-channel difference, 0 to 255.
    int maximum = 0;
    // Mean difference over the four channels of every pixel.
    double mean = 0;
};

// Channel differences, ignoring the colour of pixels transparent in both images.
Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    // Both are converted to ARGB32 so pixel() gives values in one layout whatever each image's
    // format was.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    // Loops over a's size, so b must be at least as large.
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            int diffs[4] = { qAbs(qAlpha(p) - qAlpha(q)), qAbs(qRed(p) - qRed(q)),
                qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)) };
            // When both pixels are fully transparent only the alpha difference, zero here, is
            // counted, so their colour never matters.
            const int channels = qAlpha(p) == 0 && qAlpha(q) == 0 ? 1 : 4;
            for (int c = 0; c < channels; ++c) {
                d.maximum = qMax(d.maximum, diffs[c]);
                sum += diffs[c];
            }
        }
    }
    // The divisor counts four channels even for pixels where only alpha was counted, so
    // transparent areas lower the mean; a 16x8 image divides by 512.
    d.mean = double(sum) / (4.0 * x.width() * x.height());
    return d;
}

} // namespace

class TestDds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs ImageMagick's convert; false when it fails.
    bool convert(const QStringList& arguments)
    {
        // Waits up to 30 seconds; a timeout, a crash or a non-zero exit code all count as failure.
        QProcess process;
        process.start("convert", arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSKIP in initTestCase skips every test of this class, including those that need no
        // ImageMagick.
        if (QStandardPaths::findExecutable("convert").isEmpty())
            QSKIP("ImageMagick's convert is needed to make the DDS fixtures");
    }

    void readerIsRegistered()
    {
        QVERIFY(QImageReader::supportedImageFormats().contains("dds"));
        QVERIFY(QImageReader::supportedMimeTypes().contains("image/x-dds"));
        // A second registration must not list the reader twice.
        DdsImagePlugin::registerReader();
        // count() on the format list shows the name once after the repeated registration.
        QCOMPARE(QImageReader::supportedImageFormats().count("dds"), 1);
    }

    // Files written by ImageMagick, against ImageMagick's own decoding of them (rounding of
    // the interpolated entries may differ by one or two) and against the image they were made
    // from (the loss of the compression).
    void decodesImageMagickFiles_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("compression");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<double>("meanLoss");

        // Small sources: a 16x8 gradient, the same with alpha falling to 0.2, and ImageMagick's
        // built-in rose picture.
        const QStringList gradient { "-size", "16x8", "gradient:red-blue" };
        const QStringList alphaGradient { "-size", "16x8",
            "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.2)" };
        const QStringList photo { "rose:" }; // 70 x 46, sides not multiples of 4
        // meanLoss bounds the mean channel difference from the source image: 0 for uncompressed
        // files, a few levels for the block formats.
        QTest::newRow("uncompressed BGR, odd width") << photo << "none" << false << 0.0;
        QTest::newRow("uncompressed BGRA") << alphaGradient << "none" << true << 0.0;
        QTest::newRow("DXT1 gradient") << gradient << "dxt1" << false << 2.0;
        QTest::newRow("DXT1 photo, partial blocks") << photo << "dxt1" << false << 6.0;
        QTest::newRow("DXT5 alpha gradient") << alphaGradient << "dxt5" << true << 6.0;
        QTest::newRow("DXT5 photo") << photo << "dxt5" << false << 6.0;
    }

    void decodesImageMagickFiles()
    {
        QFETCH(QStringList, source);
        QFETCH(QString, compression);
        QFETCH(bool, alpha);
        QFETCH(double, meanLoss);

        // The three files are rewritten for each row, as every row uses the same names.
        const QString png = m_dir.filePath("source.png");
        const QString dds = m_dir.filePath("image.dds");
        const QString reference = m_dir.filePath("reference.png");
        // -depth 8 keeps source and reference at 8 bits per channel so they compare with the
        // decoded image level for level.
        QVERIFY(convert(source + QStringList { "-depth", "8", png }));
        // dds:compression picks none, dxt1 or dxt5 for the written file.
        QVERIFY(convert({ png, "-define", "dds:compression=" + compression, dds }));
        QVERIFY(convert({ dds, "-depth", "8", reference }));

        const QImage original(png);
        QVERIFY(!original.isNull());
        QImageReader reader(dds);
        // The reader must recognise the file as dds and report the source's size.
        QCOMPARE(reader.format(), QByteArray("dds"));
        QCOMPARE(reader.size(), original.size());
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), original.size());
        QCOMPARE(image.hasAlphaChannel(), alpha);

        const Difference decoding = compare(image, QImage(reference));
        QVERIFY2(decoding.maximum <= (compression == "none" ? 0 : 2),
            qPrintable(QString("largest difference %1").arg(decoding.maximum)));
        const Difference loss = compare(image, original);
        QVERIFY2(loss.mean <= meanLoss, qPrintable(QString("mean loss %1").arg(loss.mean)));

        // QImage's own file constructor goes through the same reader.
        QCOMPARE(QImage(dds), image);
    }

    // Hand-made blocks whose decoded values are known exactly.
    void decodesBlocksExactly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVector<QRgb>>("pixels"); // row-major

        // Red and blue; rows use palette entries 0, 1, 2, 3.
        const QByteArray fourColour = bytes({ 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF });
        // Each palette colour fills one row of four pixels, giving the 16 expected values in
        // row-major order.
        QVector<QRgb> fourColourPixels;
        for (QRgb c : { qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(170, 0, 85), qRgb(85, 0, 170) })
            fourColourPixels += QVector<QRgb>(4, c);
        QTest::newRow("DXT1 four colours") << compressed(4, 4, "DXT1", fourColour)
                                           << fourColourPixels;

        // First colour not above the second: midpoint and transparent black.
        const QByteArray threeColour = bytes({ 0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF });
        QVector<QRgb> threeColourPixels;
        for (QRgb c : { qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(127, 0, 127), qRgba(0, 0, 0, 0) })
            threeColourPixels += QVector<QRgb>(4, c);
        QTest::newRow("DXT1 three colours and transparency")
            << compressed(4, 4, "DXT1", threeColour) << threeColourPixels;

        // DXT3: explicit alpha 0..15 along the block, all white.
        QByteArray dxt3 = bytes({ 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE });
        dxt3 += bytes({ 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0 });
        QVector<QRgb> dxt3Pixels;
        // The four-bit alphas 0 to 15 are scaled by 17 so that 15 maps to 255.
        for (int i = 0; i < 16; ++i)
            dxt3Pixels.append(qRgba(255, 255, 255, 17 * i));
        QTest::newRow("DXT3 explicit alpha") << compressed(4, 4, "DXT3", dxt3) << dxt3Pixels;

        // DXT5, eight-value mode: codes 0..7 in the first row pair, then code 1 (zero).
        const QVector<int> eight { 255, 0, 218, 182, 145, 109, 72, 36 };
        // DXT5, six-value mode with the fixed 0 and 255 entries.
        const QVector<int> six { 0, 255, 51, 102, 153, 204, 0, 255 };
        for (const auto& mode : { qMakePair(QByteArray("DXT5 eight alpha values"), eight),
                 qMakePair(QByteArray("DXT5 six alpha values"), six) }) {
            // Sixteen three-bit codes, 48 bits in all: each of the first eight pixels uses its own
            // index as code and every later pixel uses code 1, e.g. pixel 9 uses code 1.
            quint64 codes = 0;
            for (int i = 0; i < 16; ++i)
                codes |= quint64(i < 8 ? i : 1) << (3 * i);
            // The two endpoint values are the first two entries of the vector, and their order
            // selects the eight- or six-value mode.
            QByteArray dxt5 = bytes({ mode.second[0], mode.second[1] });
            // The 48 bits of codes are written as six bytes, lowest first.
            for (int b = 0; b < 6; ++b)
                dxt5.append(char((codes >> (8 * b)) & 0xFF));
            dxt5 += bytes({ 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0 }); // black
            QVector<QRgb> pixels;
            for (int i = 0; i < 16; ++i)
                pixels.append(qRgba(0, 0, 0, mode.second[i < 8 ? i : 1]));
            QTest::newRow(mode.first.constData()) << compressed(4, 4, "DXT5", dxt5) << pixels;
        }

        // A 2 x 2 image in one block: only the top-left quarter of the block is used.
        QTest::newRow("DXT1 smaller than a block")
            << compressed(2, 2, "DXT1", fourColour)
            << QVector<QRgb> { qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255) };

        // Uncompressed with other masks: RGBA byte order and 16-bit 5-6-5.
        QTest::newRow("uncompressed RGBA order")
            << ddsFile(2, 1, 0x41, QByteArray(), 32, { 0xFF, 0xFF00, 0xFF0000, 0xFF000000 },
                   bytes({ 10, 20, 30, 40, 250, 251, 252, 253 }))
            << QVector<QRgb> { qRgba(10, 20, 30, 40), qRgba(250, 251, 252, 253) };
        // Three 16-bit pixels make six bytes; with no alpha mask every pixel is expected opaque.
        QTest::newRow("uncompressed 5-6-5")
            << ddsFile(3, 1, 0x40, QByteArray(), 16, { 0xF800, 0x07E0, 0x001F, 0 },
                   bytes({ 0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84 }))
            << QVector<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(132, 130, 132) };
    }

    void decodesBlocksExactly()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVector<QRgb>, pixels);
        // Converted to ARGB32 so pixel() compares as plain QRgb values.
        const QImage image = decode(file).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width() * image.height(), pixels.size());
        for (int i = 0; i < pixels.size(); ++i) {
            // Index i maps to column i % width and row i / width; at width 4, pixel 6 is (2, 1).
            const QRgb actual = image.pixel(i % image.width(), i / image.width());
            // The message prints both values as eight hex digits, alpha first.
            QVERIFY2(actual == pixels[i],
                qPrintable(QString("pixel %1: %2 instead of %3")
                               .arg(i)
                               .arg(actual, 8, 16, QChar('0'))
                               .arg(pixels[i], 8, 16, QChar('0'))));
        }
    }

    // Broken or hostile files are refused, without crashing or allocating what the header
    // claims.
    void refusesMalformedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray block(8, '\0');
        // An 8x8 DXT1 image needs 2x2 blocks of 8 bytes, 32 surface bytes in all, which the rows
        // below cut short or contradict.
        const QByteArray valid = compressed(8, 8, "DXT1", block.repeated(4));
        QTest::newRow("surface one byte short") << valid.left(valid.size() - 1);
        QTest::newRow("header only") << valid.left(128);
        QTest::newRow("header cut short") << valid.left(60);
        QTest::newRow("magic only") << QByteArray("DDS ");
        // These headers claim sizes far beyond the eight surface bytes given; 32768 x 32768 is
        // 2^30 pixels.
        QTest::newRow("huge size, little data") << compressed(30000, 30000, "DXT1", block);
        QTest::newRow("width beyond any texture") << compressed(0x7FFFFFFF, 4, "DXT1", block);
        QTest::newRow("pixel count beyond limits") << compressed(32768, 32768, "DXT1", block);
        QTest::newRow("zero width") << compressed(0, 4, "DXT1", block);
        QTest::newRow("unknown compression") << compressed(4, 4, "ATI2", block.repeated(2));
        // DX10 announces an extended header, which the reader is expected to refuse.
        QTest::newRow("extended header") << compressed(4, 4, "DX10", block.repeated(4));
        QTest::newRow("wrong header size")
            << ddsFile(4, 4, 0x4, "DXT1", 0, {}, block, 100);
        // 12 bits per pixel is not a whole number of bytes.
        QTest::newRow("odd bit count")
            << ddsFile(1, 1, 0x40, QByteArray(), 12, { 0xF00, 0xF0, 0xF, 0 }, QByteArray(4, 0));
        QTest::newRow("no pixel format") << ddsFile(1, 1, 0, QByteArray(), 32, {}, QByteArray(4, 0));
    }

    void refusesMalformedFiles()
    {
        QFETCH(QByteArray, file);
        QByteArray format;
        // A null image with the format still dds shows the header was recognised and the content
        // then refused.
        QVERIFY(decode(file, &format).isNull());
        QCOMPARE(format, QByteArray("dds")); // recognised, then refused
    }

    // Database cells have no file name: the bytes alone must be enough.
    void detectsFromContent()
    {
        const QByteArray file = compressed(4, 4, "DXT1",
            bytes({ 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF }));
        QByteArray format;
        const QImage image = decode(file, &format);
        QCOMPARE(format, QByteArray("dds"));
        QCOMPARE(image.size(), QSize(4, 4));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));

        // QImage::fromData also finds the reader from the bytes alone.
        QCOMPARE(QImage::fromData(file), image);

        // A file whose name says nothing about its content.
        const QString path = m_dir.filePath("cell.bin");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        // The .bin suffix says nothing, so QImage must pick the reader from the file's first
        // bytes.
        QCOMPARE(QImage(path), image);

        // Other images are left to their own readers.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&png, "PNG"));
        QByteArray pngFormat;
        // A PNG made from the decoded image reads back identically and is reported as png, so the
        // DDS reader does not claim it.
        QCOMPARE(decode(png.data(), &pngFormat), image);
        QCOMPARE(pngFormat, QByteArray("png"));
    }
};

LV_TEST_MAIN(TestDds)
#include "test_core_dds.moc"
