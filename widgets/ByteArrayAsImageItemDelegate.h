#pragma once
#include <QItemDelegate>

class ModelIndicesDeferredPainter;

// Draws byte-array cells as the image they hold, fitted into the cell with its aspect ratio
// kept and centred; other cells, and bytes that are no image, are drawn the default way.
// Decoded images are shared between views through ImageCellCache.
class ByteArrayAsImageItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit ByteArrayAsImageItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

    // Where an image of `imageSize` is drawn in `cell`.
    static QRect fittedRect(const QRect& cell, const QSize& imageSize);

    // The view's deferred painter (not owned); null when images decode on first paint.
    ModelIndicesDeferredPainter* deferredPainter = nullptr;
};
