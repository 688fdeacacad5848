#include "core/ImageDecoding.h"

#include <QBuffer>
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
    // Formats that cannot tell their size before decoding are read as they are; every format
    // Qt ships reports it from the header.
    const QSize size = reader.size();
    if (size.isValid() && !isDecodableImageSize(size)) {
        if (error)
            *error = QString("Image of %1 x %2 pixels is too large to decode")
                         .arg(size.width())
                         .arg(size.height());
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

bool loadImageFromIndex(const QModelIndex& index, QImage& image)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.userType() != QMetaType::QByteArray)
        return false;
    return decodeImageBytes(value.toByteArray(), image);
}
