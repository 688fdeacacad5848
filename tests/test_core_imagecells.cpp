/*
 * Tests the path that shows QByteArray cells as images: the delegate fits the decoded image into
 * the cell, ImageCellCache keeps pixmaps keyed by a hash of the bytes, the decoders refuse images
 * whose headers claim too large a size, and a deferred painter queues first paints and decodes
 * them in a batch. The helpers build real encoded images and hand-made PNG and BMP headers that
 * claim a size but carry no pixels. renderCell paints one index through a delegate onto a white
 * canvas so the result can be checked pixel by pixel. The cache is a process-wide instance, so
 * init clears it and the member model before each test, and cleanup removes any hash function a
 * test installed.
 */
#include "support/TestSupport.h"

#include "core/ImageDecoding.h"
#include "core/SuperFastHash.h"
#include "widgets/ByteArrayAsImageItemDelegate.h"
#include "widgets/ImageCellCache.h"
#include "widgets/ModelIndicesDeferredPainter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QtEndian>

namespace {
// Fills an RGB32 image with one colour and saves it into an in-memory buffer in the given format,
// PNG by default.
QByteArray encoded(const QSize& size, const QColor& color, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the low `bytes` bytes of value, least significant first; for example, 54 with 4 bytes
// gives 0x36 0x00 0x00 0x00.
void appendLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Always writes four bytes, most significant first; for example, 13 gives 0x00 0x00 0x00 0x0d.
void appendBE(QByteArray& out, quint32 value)
{
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A BMP file header and info header claiming the given size, with no pixels after them.
QByteArray bmpHeader(int width, int height)
{
    QByteArray out("BM");
    appendLE(out, 54, 4); // file size: just the headers
    appendLE(out, 0, 4);
    appendLE(out, 54, 4); // pixel offset
    appendLE(out, 40, 4);
    // The signed size is written through quint32 so that its bit pattern goes into the header
    // unchanged.
    appendLE(out, quint32(width), 4);
    appendLE(out, quint32(height), 4);
    appendLE(out, 1, 2);  // planes
    appendLE(out, 24, 2); // bits per pixel
    // Six zero dwords complete the header: 2 + 12 + 12 + 4 + 24 = 54 bytes, which matches the file
    // size and pixel offset written above.
    for (int i = 0; i < 6; ++i)
        appendLE(out, 0, 4);
    return out;
}

// Computes the CRC that PNG chunks carry, one bit at a time: it starts from all ones and
// complements at the end. 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise,
// so the polynomial is XORed in only for odd values.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG signature and header chunk claiming the given size, an empty data chunk (the
// header is read up to it) and the end chunk.
QByteArray pngHeader(int width, int height)
{
    // The length is passed explicitly, so exactly these eight bytes are taken.
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    appendBE(ihdr, quint32(width));
    appendBE(ihdr, quint32(height));
    ihdr.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    // A chunk is its data length, then its type and data, then a CRC over the type and data; the
    // 13 is 4 + 4 bytes of size plus the 5 flag bytes.
    appendBE(out, 13);
    out.append(ihdr);
    appendBE(out, crc32(ihdr));
    // A zero-length data chunk, whose CRC therefore covers only its type name.
    appendBE(out, 0);
    out.append("IDAT");
    appendBE(out, crc32("IDAT"));
    appendBE(out, 0);
    out.append("IEND");
    appendBE(out, crc32("IEND"));
    return out;
}

// Bounding box of the pixels that differ from `background`.
QRect paintedArea(const QImage& image, QRgb background)
{
    // Starts as a null rectangle, and uniting 1 x 1 rectangles grows it; if every pixel matches
    // the background, the result stays null.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The canvas defaults to 64 x 64 and is filled white, and a black-on-white palette with the
// enabled state is used, so any pixel that is not white was painted by the delegate.
QImage renderCell(const QAbstractItemDelegate& delegate, const QModelIndex& index,
    const QRect& cell, const QSize& canvas = QSize(64, 64))
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = QStyle::State_Enabled;
    option.palette = QPalette(Qt::black, Qt::white);
    delegate.paint(&painter, option, index);
    return image;
}

// Gives every input the same hash, so every key collides.
quint32 constantHash(const char*, int) { return 42; }
}

class TestImageCells : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imageFittedIntoCell_data();
    void imageFittedIntoCell();
    void decodedImageIsCached();
    void defaultRenderingForOtherCells_data();
    void defaultRenderingForOtherCells();
    void collidingHashesKeepTheirOwnImages();
    void absurdDimensionsAreRefused_data();
    void absurdDimensionsAreRefused();
    void deferredPaintingBatchesFirstPaints();
    void loadImageFromIndex();

private:
    // Reset to one row and one column before each test; tests that need more cells build their own
    // model.
    QStandardItemModel m_model;
};

void TestImageCells::init()
{
    // Clearing the shared cache keeps entries from earlier tests from satisfying find.
    ImageCellCache::instance().clear();
    m_model.clear();
    m_model.setRowCount(1);
    m_model.setColumnCount(1);
}

void TestImageCells::cleanup()
{
    // Removes the function installed by collidingHashesKeepTheirOwnImages so that it does not
    // carry into later tests.
    ImageCellCache::instance().setHashFunction(nullptr);
}

void TestImageCells::imageFittedIntoCell_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("drawn");
    // Scaling 200 x 100 by 0.25 gives 50 x 25, which is centred vertically at (50 - 25) / 2 =
    // 12.5, truncated to 12.
    QTest::newRow("wide image, square cell") << QSize(200, 100) << QRect(0, 0, 50, 50)
                                             << QRect(0, 12, 50, 25);
    QTest::newRow("tall image, square cell") << QSize(100, 200) << QRect(0, 0, 50, 50)
                                             << QRect(12, 0, 25, 50);
    // Scaling 10 x 10 by 2 gives 20 x 20; centring it in the 40-wide cell adds (40 - 20) / 2 = 10
    // to the x of 5, giving 15.
    QTest::newRow("small image scaled up, offset cell") << QSize(10, 10) << QRect(5, 5, 40, 20)
                                                        << QRect(15, 5, 20, 20);
}

void TestImageCells::imageFittedIntoCell()
{
    QFETCH(QSize, imageSize);
    QFETCH(QRect, cell);
    QFETCH(QRect, drawn);
    // The rectangle is checked both directly and in the painted result: the non-white area must
    // equal it exactly, and its centre must be red.
    QCOMPARE(ByteArrayAsImageItemDelegate::fittedRect(cell, imageSize), drawn);

    m_model.setData(m_model.index(0, 0), encoded(imageSize, Qt::red));
    ByteArrayAsImageItemDelegate delegate; // no deferred painter: decodes on first paint
    const QImage image = renderCell(delegate, m_model.index(0, 0), cell);
    QCOMPARE(paintedArea(image, qRgb(255, 255, 255)), drawn);
    QCOMPARE(image.pixel(drawn.center()), qRgb(255, 0, 0));
}

void TestImageCells::decodedImageIsCached()
{
    const QByteArray bytes = encoded(QSize(8, 8), Qt::green);
    m_model.setData(m_model.index(0, 0), bytes);
    QPixmap pixmap;
    // Nothing is cached until the delegate first paints the bytes.
    QVERIFY(!ImageCellCache::instance().find(bytes, pixmap));

    ByteArrayAsImageItemDelegate delegate;
    renderCell(delegate, m_model.index(0, 0), QRect(0, 0, 16, 16));
    QVERIFY(ImageCellCache::instance().find(bytes, pixmap));
    QCOMPARE(pixmap.size(), QSize(8, 8));
    // Equal bytes elsewhere (another model, another view) find the same entry.
    QVERIFY(ImageCellCache::instance().find(QByteArray(bytes.constData(), bytes.size()), pixmap));
    // The key begins with the hash as a signed 32-bit number followed by a colon.
    QVERIFY(ImageCellCache::instance().key(bytes).startsWith(
        QString::number(qint32(superFastHash(bytes.constData(), bytes.size()))) + ":"));
}

void TestImageCells::defaultRenderingForOtherCells_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QString("hello"));
    QTest::newRow("number") << QVariant(12.5);
    QTest::newRow("bytes that are no image") << QVariant(QByteArray("no image here"));
}

void TestImageCells::defaultRenderingForOtherCells()
{
    QFETCH(QVariant, value);
    m_model.setData(m_model.index(0, 0), value);
    ByteArrayAsImageItemDelegate delegate;
    ModelIndicesDeferredPainter never(nullptr, nullptr);
    QItemDelegate plain;
    const QRect cell(0, 0, 120, 30);
    // A plain QItemDelegate gives the reference, and the two whole images must be equal pixel for
    // pixel.
    const QImage expected = renderCell(plain, m_model.index(0, 0), cell, QSize(120, 30));
    QCOMPARE(renderCell(delegate, m_model.index(0, 0), cell, QSize(120, 30)), expected);
    // Bytes that fail to decode leave no cache entry behind.
    if (value.userType() == QMetaType::QByteArray) {
        QPixmap pixmap;
        QVERIFY(!ImageCellCache::instance().find(value.toByteArray(), pixmap));
    }
}

void TestImageCells::collidingHashesKeepTheirOwnImages()
{
    // BMPs of one size have one length, so with a constant hash their keys are equal.
    const QByteArray red = encoded(QSize(20, 10), Qt::red, "BMP");
    const QByteArray blue = encoded(QSize(20, 10), Qt::blue, "BMP");
    QCOMPARE(red.size(), blue.size());
    ImageCellCache::instance().setHashFunction(constantHash);
    // The keys are equal, so only the cache's own handling of collisions can keep the two images
    // apart.
    QCOMPARE(ImageCellCache::instance().key(red), ImageCellCache::instance().key(blue));

    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), red);
    model.setData(model.index(0, 1), blue);
    ByteArrayAsImageItemDelegate delegate;
    const QRect cell(0, 0, 20, 10);
    for (int round = 0; round < 2; ++round) { // second round comes from the cache
        QCOMPARE(renderCell(delegate, model.index(0, 0), cell).pixel(10, 5), qRgb(255, 0, 0));
        QCOMPARE(renderCell(delegate, model.index(0, 1), cell).pixel(10, 5), qRgb(0, 0, 255));
    }
    QPixmap pixmap;
    // Both entries survive the collision, each with its own colour.
    QVERIFY(ImageCellCache::instance().find(red, pixmap));
    QCOMPARE(pixmap.toImage().pixel(0, 0), qRgb(255, 0, 0));
    QVERIFY(ImageCellCache::instance().find(blue, pixmap));
    QCOMPARE(pixmap.toImage().pixel(0, 0), qRgb(0, 0, 255));
}

void TestImageCells::absurdDimensionsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("byOurLimit"); // false: the format's reader refuses it already
    // 9000 x 9000 is 81,000,000 pixels, and at 4 bytes each that is 324,000,000 bytes, more than
    // the 268,435,456 in 256 MiB.
    QTest::newRow("PNG 100000 x 100000") << pngHeader(100000, 100000) << true;
    QTest::newRow("PNG 20000 x 10") << pngHeader(20000, 10) << true;
    QTest::newRow("PNG 9000 x 9000 (over 256 MiB)") << pngHeader(9000, 9000) << true;
    QTest::newRow("BMP 100000 x 100000") << bmpHeader(100000, 100000) << false;
    QTest::newRow("BMP 10000 x 10000") << bmpHeader(10000, 10000) << true;
}

void TestImageCells::absurdDimensionsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, byOurLimit);
    // The timer covers the decode, the paint and the load, which must finish within 2000 ms
    // together; all of them work from headers with no pixels behind them.
    QElapsedTimer timer;
    timer.start();
    // Seeded with 3 x 3 so the test can show that a refused decode leaves the image unchanged.
    QImage image(3, 3, QImage::Format_RGB32);
    QString error;
    QVERIFY(!decodeImageBytes(bytes, image, &error));
    QVERIFY(!error.isEmpty());
    // "too large" appears in the message only when the refusal comes from the size limit rather
    // than from the format's reader.
    QCOMPARE(error.contains("too large"), byOurLimit);
    QCOMPARE(image.size(), QSize(3, 3));

    m_model.setData(m_model.index(0, 0), bytes);
    ByteArrayAsImageItemDelegate delegate;
    renderCell(delegate, m_model.index(0, 0), QRect(0, 0, 60, 20));
    QVERIFY(!::loadImageFromIndex(m_model.index(0, 0), image));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    // A width of 16384 passes and 16385 fails; 8192 x 8192 = 67,108,864 pixels passes, but 8192 x
    // 8193 = 67,117,056 does not, so the total area is bounded as well.
    QVERIFY(isDecodableImageSize(QSize(16384, 16)));
    QVERIFY(isDecodableImageSize(QSize(8192, 8192)));
    QVERIFY(!isDecodableImageSize(QSize(8192, 8193)));
    QVERIFY(!isDecodableImageSize(QSize(16385, 1)));
}

void TestImageCells::deferredPaintingBatchesFirstPaints()
{
    const QByteArray bytes = encoded(QSize(40, 20), Qt::red);
    QStandardItemModel model(2, 2);
    model.setData(model.index(0, 0), bytes);
    model.setData(model.index(1, 1), bytes);

    QWidget owner;
    // The view, delegate and deferred painter are children of owner and are deleted with it.
    auto* view = new QTableView(&owner);
    auto* delegate = new ByteArrayAsImageItemDelegate(&owner);
    auto* deferred = new ModelIndicesDeferredPainter(view, &owner);
    // Without this assignment the delegate decodes on the first paint instead of queuing.
    delegate->deferredPainter = deferred;
    view->setModel(&model);
    view->setItemDelegate(delegate);
    view->resize(400, 200);
    owner.resize(400, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    // First paint: nothing decoded, both cells queued once each.
    QPixmap pixmap;
    QVERIFY(!ImageCellCache::instance().find(bytes, pixmap));
    // The first exposure queued both image cells, but not the two cells that hold no bytes.
    QCOMPARE(deferred->pendingIndexes().size(), 2);
    // deferPaint keeps saying yes while the index is pending, and asking again does not add a
    // duplicate to the queue.
    QVERIFY(deferred->deferPaint(model.index(0, 0)));
    QVERIFY(deferred->deferPaint(model.index(0, 0)));
    QCOMPARE(deferred->pendingIndexes().size(), 2);

    const QRect cell = view->visualRect(model.index(0, 0));
    QImage shot = view->viewport()->grab().toImage();
    // Before the batch runs, the cell is not yet painted red.
    QVERIFY(shot.pixel(cell.center()) != qRgb(255, 0, 0));

    // Then the batch decodes and paints them.
    QTRY_VERIFY_WITH_TIMEOUT(deferred->pendingIndexes().isEmpty(), 2000);
    QVERIFY(ImageCellCache::instance().find(bytes, pixmap));
    QVERIFY(!deferred->isPainting());
    shot = view->viewport()->grab().toImage();
    QCOMPARE(shot.pixel(cell.center()), qRgb(255, 0, 0));
}

void TestImageCells::loadImageFromIndex()
{
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), encoded(QSize(7, 5), Qt::blue));
    model.setData(model.index(0, 1), QString("text"));
    model.setData(model.index(0, 2), QByteArray("\x01\x02\x03"));

    QImage image;
    QVERIFY(::loadImageFromIndex(model.index(0, 0), image));
    QCOMPARE(image.size(), QSize(7, 5));
    QCOMPARE(image.pixel(3, 2), qRgb(0, 0, 255));

    // Both a text cell and bytes that are not an image fail and leave the target image equal to
    // its copy.
    for (int column : { 1, 2 }) {
        QImage untouched(2, 2, QImage::Format_RGB32);
        untouched.fill(Qt::yellow);
        const QImage before = untouched;
        QVERIFY(!::loadImageFromIndex(model.index(0, column), untouched));
        QCOMPARE(untouched, before);
    }
}

LV_TEST_MAIN(TestImageCells)
#include "test_core_imagecells.moc"
