// The plugin lives in a static library, so moc must emit the static-plugin entry point
// (qt_static_plugin_...) instead of the exported symbols of a loadable plugin. This has to
// come before the first Qt header.
#define QT_STATICPLUGIN

#include "core/DdsImagePlugin.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QVariant>
#include <QtEndian>
#include <QtPlugin>

#include <cstring>

namespace {

// canRead compares the first four bytes of the device with these.
const char Magic[4] = { 'D', 'D', 'S', ' ' };
const int HeaderSize = 128; // magic + 124-byte surface description

// Surface-format flags.
const quint32 PfAlphaPixels = 0x1;
// Set for formats with only an alpha channel. parseHeader accepts it without RGB or luminance, and
// decodeMasks then leaves the colour black.
const quint32 PfAlpha = 0x2;
const quint32 PfFourCC = 0x4;
const quint32 PfRgb = 0x40;
const quint32 PfLuminance = 0x20000;

// Far beyond any real texture, and small enough that the decoded image stays addressable.
const quint32 MaxDimension = 32768;
// At most 2^28 pixels at 4 bytes each, which is 1 GiB for the decoded ARGB32 image.
const quint64 MaxPixels = quint64(1) << 28;

// The first character goes in the lowest byte, so the codes compare equal to the field read
// little-endian.
constexpr quint32 fourCC(char a, char b, char c, char d)
{
    return quint32(quint8(a)) | quint32(quint8(b)) << 8 | quint32(quint8(c)) << 16
        | quint32(quint8(d)) << 24;
}

enum class Encoding { Unsupported, Masks, Dxt1, Dxt3, Dxt5 };

struct Header
{
    quint32 width = 0;
    quint32 height = 0;
    quint32 pixelFlags = 0;
    quint32 fourCC = 0;
    quint32 bitCount = 0;
    quint32 masks[4] = { 0, 0, 0, 0 }; // red, green, blue, alpha
    Encoding encoding = Encoding::Unsupported;

    // Masks data is width × height × whole bytes per pixel. Block data counts 4×4 blocks rounded
    // up at 8 bytes each for DXT1 and 16 for the others. A 10×6 DXT5 image has 3 × 2 blocks, which
    // is 96 bytes.
    quint64 dataSize() const
    {
        if (encoding == Encoding::Masks)
            return quint64(width) * height * (bitCount / 8);
        const quint64 blocks = quint64((width + 3) / 4) * ((height + 3) / 4);
        return blocks * (encoding == Encoding::Dxt1 ? 8 : 16);
    }
    // Block formats always report alpha here. decodeBlocks may still return RGB32 once every pixel
    // turns out opaque.
    bool hasAlpha() const
    {
        if (encoding == Encoding::Masks)
            return (pixelFlags & (PfAlphaPixels | PfAlpha)) && masks[3] != 0;
        return true;
    }
};

quint32 le32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

// Parses the 128 bytes at the start of a file; false for anything this reader cannot decode.
bool parseHeader(const QByteArray& bytes, Header& header)
{
    if (bytes.size() < HeaderSize || std::memcmp(bytes.constData(), Magic, 4) != 0)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    // The header's own size field must be 124. The dimensions follow, height before width.
    if (le32(p + 4) != 124)
        return false;
    header.height = le32(p + 12);
    header.width = le32(p + 16);
    header.pixelFlags = le32(p + 80);
    header.fourCC = le32(p + 84);
    header.bitCount = le32(p + 88);
    for (int i = 0; i < 4; ++i)
        header.masks[i] = le32(p + 92 + 4 * i);

    // The checks also keep dataSize() well inside 64 bits.
    if (header.width == 0 || header.height == 0 || header.width > MaxDimension
        || header.height > MaxDimension || quint64(header.width) * header.height > MaxPixels)
        return false;

    // For FourCC data the bit count and masks are not used.
    if (header.pixelFlags & PfFourCC) {
        switch (header.fourCC) {
        case fourCC('D', 'X', 'T', '1'): header.encoding = Encoding::Dxt1; break;
        case fourCC('D', 'X', 'T', '3'): header.encoding = Encoding::Dxt3; break;
        case fourCC('D', 'X', 'T', '5'): header.encoding = Encoding::Dxt5; break;
        default: return false;
        }
        return true;
    }
    if (!(header.pixelFlags & (PfRgb | PfLuminance | PfAlpha)))
        return false;
    // Whole bytes only, so decodeMasks reads 1 to 4 bytes per pixel.
    if (header.bitCount != 8 && header.bitCount != 16 && header.bitCount != 24
        && header.bitCount != 32)
        return false;
    header.encoding = Encoding::Masks;
    return true;
}

// Reads exactly `size` bytes. Sequential devices are read in pieces so that a header that
// claims a huge surface costs no more memory than the data actually there.
bool readExactly(QIODevice* device, quint64 size, QByteArray& out)
{
    // For random-access devices a short file is rejected before any memory is taken. Sequential
    // devices find out only as they read.
    if (!device->isSequential() && quint64(device->size() - device->pos()) < size)
        return false;
    out.clear();
    // Pieces of 1 MiB.
    const qint64 chunk = 1 << 20;
    while (quint64(out.size()) < size) {
        const qint64 want = qMin<qint64>(chunk, qint64(size - quint64(out.size())));
        const QByteArray piece = device->read(want);
        // An empty read means end of data or an error, so a truncated surface fails.
        if (piece.isEmpty())
            return false;
        out.append(piece);
    }
    return true;
}

// A channel described by a bit mask, scaled to 0..255.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 maximum = 0;

    explicit Channel(quint32 m) : mask(m)
    {
        // For a zero mask the shift loop would never end. value() instead returns the caller's
        // default.
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        maximum = mask >> shift;
    }
    int value(quint32 pixel, int absent) const
    {
        if (!mask)
            return absent;
        const quint64 v = (pixel & mask) >> shift;
        // Rounds to the nearest value. With maximum 31, v 16 gives (4080 + 15) / 31 = 132, and v
        // 31 gives 255.
        return int((v * 255 + maximum / 2) / maximum);
    }
};

QImage decodeMasks(const Header& h, const uchar* data)
{
    const bool alpha = h.hasAlpha();
    QImage image(int(h.width), int(h.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Luminance uses the red mask only. An alpha-only surface has no colour channels, so its
    // pixels are black.
    const bool luminance = (h.pixelFlags & PfLuminance) && !(h.pixelFlags & PfRgb);
    const bool alphaOnly = (h.pixelFlags & PfAlpha) && !(h.pixelFlags & (PfRgb | PfLuminance));
    const Channel red(alphaOnly ? 0 : h.masks[0]);
    const Channel green(luminance || alphaOnly ? 0 : h.masks[1]);
    const Channel blue(luminance || alphaOnly ? 0 : h.masks[2]);
    const Channel alphaChannel(alpha ? h.masks[3] : 0);
    const int bytesPerPixel = int(h.bitCount / 8);
    for (quint32 y = 0; y < h.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        // Rows are read tightly packed, with no padding between them.
        const uchar* src = data + quint64(y) * h.width * bytesPerPixel;
        for (quint32 x = 0; x < h.width; ++x, src += bytesPerPixel) {
            quint32 pixel = 0;
            // Assembles the pixel little-endian from its 1 to 4 bytes.
            for (int b = 0; b < bytesPerPixel; ++b)
                pixel |= quint32(src[b]) << (8 * b);
            const int a = alphaChannel.value(pixel, 255);
            if (luminance) {
                const int l = red.value(pixel, 0);
                line[x] = qRgba(l, l, l, a);
            } else {
                line[x] = qRgba(red.value(pixel, 0), green.value(pixel, 0), blue.value(pixel, 0), a);
            }
        }
    }
    return image;
}

QRgb rgb565(quint16 c)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Widens by repeating the top bits, so 31 becomes 255, 0 stays 0, and red 16 becomes 128 | 4 =
    // 132.
    return qRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// The colour half of a block; DXT1's three-colour mode (first colour not above the second)
// has a transparent fourth entry, the other formats always use four colours.
void decodeColourBlock(const uchar* block, bool dxt1, QRgb out[16])
{
    const quint16 c0 = qFromLittleEndian<quint16>(block);
    const quint16 c1 = qFromLittleEndian<quint16>(block + 2);
    QRgb palette[4];
    palette[0] = rgb565(c0);
    palette[1] = rgb565(c1);
    const int r0 = qRed(palette[0]), g0 = qGreen(palette[0]), b0 = qBlue(palette[0]);
    const int r1 = qRed(palette[1]), g1 = qGreen(palette[1]), b1 = qBlue(palette[1]);
    // The non-DXT1 formats always take the four-colour branch, whatever the order of c0 and c1.
    if (!dxt1 || c0 > c1) {
        palette[2] = qRgb((2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3);
        palette[3] = qRgb((r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3);
    } else {
        palette[2] = qRgb((r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
        palette[3] = qRgba(0, 0, 0, 0);
    }
    // Each texel takes two bits, texel 0 in the lowest bits, row by row.
    const quint32 indices = le32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

void decodeExplicitAlpha(const uchar* block, int alpha[16])
{
    const quint64 bits = qFromLittleEndian<quint64>(block);
    for (int i = 0; i < 16; ++i)
        alpha[i] = int((bits >> (4 * i)) & 0xF) * 17;
}

void decodeInterpolatedAlpha(const uchar* block, int alpha[16])
{
    const int a0 = block[0], a1 = block[1];
    int palette[8] = { a0, a1 };
    // With a0 200 and a1 60, entry 2 is (6 × 200 + 60) / 7 = 180. When a0 is not above a1, six
    // blended entries are followed by 0 and 255.
    if (a0 > a1) {
        for (int k = 2; k < 8; ++k)
            palette[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
    } else {
        for (int k = 2; k < 6; ++k)
            palette[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The sixteen 3-bit indices span the 48 bits after the two endpoints.
    quint64 bits = 0;
    for (int b = 0; b < 6; ++b)
        bits |= quint64(block[2 + b]) << (8 * b);
    for (int i = 0; i < 16; ++i)
        alpha[i] = palette[(bits >> (3 * i)) & 7];
}

// Blocks are stored row by row. Texels past the right or bottom edge of a partial block are
// skipped, but the block pointer still moves by a whole block.
QImage decodeBlocks(const Header& h, const uchar* data)
{
    QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const bool dxt1 = h.encoding == Encoding::Dxt1;
    const int blockSize = dxt1 ? 8 : 16;
    const quint32 blocksWide = (h.width + 3) / 4, blocksHigh = (h.height + 3) / 4;
    bool transparent = false;
    const uchar* block = data;
    for (quint32 by = 0; by < blocksHigh; ++by) {
        for (quint32 bx = 0; bx < blocksWide; ++bx, block += blockSize) {
            QRgb colours[16];
            int alpha[16];
            if (dxt1) {
                decodeColourBlock(block, true, colours);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = qAlpha(colours[i]);
            } else {
                if (h.encoding == Encoding::Dxt3)
                    decodeExplicitAlpha(block, alpha);
                else
                    decodeInterpolatedAlpha(block, alpha);
                // DXT3 and DXT5 blocks hold their 8 alpha bytes first and their colour half after
                // them.
                decodeColourBlock(block + 8, false, colours);
            }
            for (int py = 0; py < 4; ++py) {
                const quint32 y = by * 4 + py;
                if (y >= h.height)
                    break;
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
                for (int px = 0; px < 4; ++px) {
                    const quint32 x = bx * 4 + px;
                    if (x >= h.width)
                        break;
                    const int i = py * 4 + px;
                    transparent |= alpha[i] != 255;
                    line[x] = qRgba(qRed(colours[i]), qGreen(colours[i]), qBlue(colours[i]), alpha[i]);
                }
            }
        }
    }
    // The pixel layout is the same, so an all-opaque result is only relabelled RGB32 and not
    // converted.
    if (!transparent)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

class DdsImageHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!canRead(device()))
            return false;
        // Records the format when the device passes the check. setFormat has a const overload for
        // this.
        setFormat("dds");
        return true;
    }

    static bool canRead(QIODevice* device)
    {
        // peek leaves the bytes in place for read().
        return device && device->peek(4) == QByteArray(Magic, 4);
    }

    bool read(QImage* image) override
    {
        QIODevice* d = device();
        if (!d)
            return false;
        Header header;
        QByteArray data;
        // The header read consumes 128 bytes, then only the first surface's bytes are read.
        // Anything after them in the file stays unread.
        if (!parseHeader(d->read(HeaderSize), header) || !readExactly(d, header.dataSize(), data))
            return false;
        const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
        const QImage decoded = header.encoding == Encoding::Masks ? decodeMasks(header, bytes)
                                                                  : decodeBlocks(header, bytes);
        if (decoded.isNull())
            return false;
        *image = decoded;
        return true;
    }

    bool supportsOption(ImageOption option) const override
    {
        return option == Size || option == ImageFormat;
    }

    // Answers from a peeked header, so asking for options does not move the device.
    QVariant option(ImageOption option) const override
    {
        if (!device() || (option != Size && option != ImageFormat))
            return QVariant();
        Header header;
        if (!parseHeader(device()->peek(HeaderSize), header))
            return QVariant();
        if (option == Size)
            return QSize(int(header.width), int(header.height));
        return header.hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    }
};

} // namespace

class DdsImageIOPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "DdsImagePlugin.json")
public:
    // A caller naming "dds" gets CanRead without any check. Any other named format gets nothing.
    // With no format, an open device is sniffed for the magic.
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (format == "dds")
            return CanRead;
        if (!format.isEmpty())
            return Capabilities();
        return device && device->isOpen() && DdsImageHandler::canRead(device) ? CanRead
                                                                              : Capabilities();
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new DdsImageHandler;
        handler->setDevice(device);
        // A handler created without a format still reports "dds".
        handler->setFormat(format.isEmpty() ? QByteArray("dds") : format);
        return handler;
    }
};

// Defined by moc's output below.
const QStaticPlugin qt_static_plugin_DdsImageIOPlugin();

void DdsImagePlugin::registerReader()
{
    // The flag makes repeated calls register the plugin only once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qRegisterStaticPluginFunction(qt_static_plugin_DdsImageIOPlugin());
}

#include "DdsImagePlugin.moc"
