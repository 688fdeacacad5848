#pragma once
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractItemView;

// Postpones the first painting of image cells whose image is not decoded yet: the cells stay
// blank while the user scrolls and are painted (and so decoded) together 100 milliseconds
// after the last new one was queued.
class ModelIndicesDeferredPainter : public QObject
{
    Q_OBJECT
public:
    ModelIndicesDeferredPainter(QAbstractItemView* view, QObject* parent);

    // True when the cell was queued and must not be painted now; false while the queued cells
    // are being painted, when they must decode at once.
    bool deferPaint(const QModelIndex& index);

    const QList<QModelIndex>& pendingIndexes() const { return pending; }
    bool isPainting() const { return painting; }

public slots:
    void paintPendingIndexes();

private:
    QList<QModelIndex> pending;
    QPointer<QAbstractItemView> view;
    QTimer timer;
    bool painting = false;
};
