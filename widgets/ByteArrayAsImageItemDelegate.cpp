/*
 * Paints byte-array cells as images. paint first looks the bytes up in ImageCellCache. On a miss,
 * it either lets the deferred painter queue the cell, or it decodes the bytes and caches the
 * pixmap. It then draws the pixmap into the rectangle fittedRect computes; values that are not
 * byte arrays, and bytes that do not decode, get QItemDelegate's default painting.
 */
#include "widgets/ByteArrayAsImageItemDelegate.h"

#include "core/ImageDecoding.h"
#include "widgets/ImageCellCache.h"
#include "widgets/ModelIndicesDeferredPainter.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

ByteArrayAsImageItemDelegate::ByteArrayAsImageItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

QRect ByteArrayAsImageItemDelegate::fittedRect(const QRect& cell, const QSize& imageSize)
{
    // The size counts both edge pixels, since QRect's right() and bottom() are inclusive.
    const float cellWidth = float(cell.right() - cell.left() + 1);
    const float cellHeight = float(cell.bottom() - cell.top() + 1);
    // The larger ratio makes the image fit both ways, and small images are enlarged too. For
    // example, a cell (0,0) 100x50 and an image 200x200 give ratios 2 and 4, so the scale is 4 and
    // the image is drawn at 50x50. The centre is (50,25), so the result is QRect(25,0,50,50).
    const float scale = qMax(float(imageSize.width()) / cellWidth,
        float(imageSize.height()) / cellHeight);
    const float width = float(imageSize.width()) / scale;
    const float height = float(imageSize.height()) / scale;
    const float centreX = float(cell.left()) + cellWidth / 2.0f;
    const float centreY = float(cell.top()) + cellHeight / 2.0f;
    const int left = int(centreX - width / 2.0f);
    const int top = int(centreY - height / 2.0f);
    const int right = int(centreX + width / 2.0f);
    const int bottom = int(centreY + height / 2.0f);
    return QRect(left, top, right - left, bottom - top);
}

void ByteArrayAsImageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.userType() != QMetaType::QByteArray) {
        QItemDelegate::paint(painter, option, index);
        return;
    }

    const QByteArray bytes = value.toByteArray();
    ImageCellCache& cache = ImageCellCache::instance();
    QPixmap pixmap;
    if (!cache.find(bytes, pixmap)) {
        // A queued cell draws nothing now and is repainted when the queue is flushed; during that
        // flush deferPaint returns false, so decoding happens then.
        if (deferredPainter && deferredPainter->deferPaint(index))
            return;
        QImage image;
        if (!decodeImageBytes(bytes, image)) {
            QItemDelegate::paint(painter, option, index);
            return;
        }
        pixmap = QPixmap::fromImage(image);
        // Cached, so other views and later repaints of the same bytes skip decoding.
        cache.insert(bytes, pixmap);
    }

    if (option.rect.isEmpty() || pixmap.isNull())
        return;
    painter->drawPixmap(fittedRect(option.rect, pixmap.size()), pixmap);
}
