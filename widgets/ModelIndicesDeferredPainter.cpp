/*
 * Queues the indexes of cells not yet decoded and repaints them together. deferPaint adds each new
 * index and restarts the single-shot timer. paintPendingIndexes then repaints them with `painting`
 * set, so deferPaint lets them decode.
 */
#include "widgets/ModelIndicesDeferredPainter.h"

#include <QAbstractItemView>

ModelIndicesDeferredPainter::ModelIndicesDeferredPainter(QAbstractItemView* view, QObject* parent)
    : QObject(parent)
    , view(view)
{
    timer.setSingleShot(true);
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, &ModelIndicesDeferredPainter::paintPendingIndexes);
}

bool ModelIndicesDeferredPainter::deferPaint(const QModelIndex& index)
{
    if (painting)
        return false;
    // A repeated index neither adds an entry nor restarts the timer.
    if (!pending.contains(index)) {
        pending.append(index);
        timer.start();
    }
    return true;
}

void ModelIndicesDeferredPainter::paintPendingIndexes()
{
    painting = true;
    if (view) {
        for (const QModelIndex& index : qAsConst(pending)) {
            // Cells of a model the view no longer shows are gone.
            if (index.model() == view->model())
                view->update(index);
        }
        // repaint() paints at once, so `painting` is still true while the delegate runs.
        view->viewport()->repaint();
    }
    painting = false;
    pending.clear();
}
