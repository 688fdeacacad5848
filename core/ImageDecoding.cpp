#include "core/ImageDecoding.h"

#include "core/GuardedFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QModelIndex>
#include <QSize>
#include <QVariant>

bool isDecodableImageSize(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    if (size.width() > MaxDecodedImageSide || size.height() > MaxDecodedImageSide)
        return false;
    return qint64(size.width()) * size.height() * 4 <= MaxDecodedImageBytes;
}

namespace {
QString sizeRefusal(const QSize& size)
{
    // Formats that cannot tell their size before decoding are read as they are; every format
    // Qt ships reports it from the header.
    if (!size.isValid() || isDecodableImageSize(size))
        return QString();
    return QString("Image of %1 x %2 pixels is too large to decode")
        .arg(size.width())
        .arg(size.height());
}
}

namespace {
bool decodeWithLimits(QImageReader& reader, QImage& image, QString* error)
{
    const QString refusal = sizeRefusal(reader.size());
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QImage decoded;
    if (!reader.read(&decoded)) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    image = decoded;
    return true;
}
}

bool decodeImageBytes(const QByteArray& bytes, QImage& image, QString* error)
{
    QByteArray data = bytes; // shared, never written: the buffer is read-only
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        if (error)
            *error = buffer.errorString();
        return false;
    }
    QImageReader reader(&buffer);
    return decodeWithLimits(reader, image, error);
}

namespace {
// As QImage::load does, a name without its suffix finds the image file that has one.
QString existingImagePath(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString candidate = path + QLatin1Char('.') + QString::fromLatin1(format);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}
}

QString imageFileRefusal(const QString& name)
{
    const QString path = existingImagePath(name);
    // A missing file is no refusal: the reading tells it as a file that does not load.
    if (!QFileInfo::exists(path))
        return QString();
    QFile file(path);
    const GuardedFile::Result opened = GuardedFile::open(file, MaxImageFileBytes);
    if (!opened.ok())
        return opened.cause;
    QImageReader reader(&file);
    return sizeRefusal(reader.size());
}

bool decodeImageFile(const QString& name, QImage& image, QString* error)
{
    QFile file(existingImagePath(name));
    const GuardedFile::Result opened = GuardedFile::open(file, MaxImageFileBytes);
    if (!opened.ok()) {
        if (error)
            *error = opened.cause;
        return false;
    }
    // The reader still takes the format from the file name's suffix first, as it does for a path.
    QImageReader reader(&file);
    return decodeWithLimits(reader, image, error);
}

bool loadImageFromIndex(const QModelIndex& index, QImage& image)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.userType() != QMetaType::QByteArray)
        return false;
    return decodeImageBytes(value.toByteArray(), image);
}
