#pragma once
#include <QByteArray>
#include <QString>

class QImage;
class QModelIndex;
class QSize;

// Decoding of images held as byte arrays (database cells). Every registered QImageReader
// format is tried, detected from the bytes themselves.

// Largest image a cell may decode to: bytes from a database are outside input, and a header
// claiming huge dimensions must not make us allocate gigabytes.
constexpr int MaxDecodedImageSide = 16384;
constexpr qint64 MaxDecodedImageBytes = qint64(256) * 1024 * 1024;
// Largest image file read: no image within the limits above takes more than 8 bytes a pixel
// (16-bit RGBA, uncompressed) in its file.
constexpr qint64 MaxImageFileBytes = 2 * MaxDecodedImageBytes;

// True when an image of this size stays within the limits above (at 4 bytes a pixel).
bool isDecodableImageSize(const QSize& size);

// Decodes `bytes` into `image`; on failure leaves `image` untouched, returns false and, when
// `error` is given, says why.
bool decodeImageBytes(const QByteArray& bytes, QImage& image, QString* error = nullptr);

// Why the image file at `path` must not be decoded (empty when it may, or when it does not
// exist): anything but a regular file (a FIFO would block the read), a file larger than
// MaxImageFileBytes, or a size in its header beyond the limits above.
QString imageFileRefusal(const QString& path);
// Decodes the image file at `path` unless it is refused; on failure leaves `image` untouched
// and says why. Every image file a user, a layout or the run folder names is read here.
bool decodeImageFile(const QString& path, QImage& image, QString* error = nullptr);

// Decodes the display value of a cell when it is a byte array; false (image untouched) for any
// other value and for bytes that are no image.
bool loadImageFromIndex(const QModelIndex& index, QImage& image);
