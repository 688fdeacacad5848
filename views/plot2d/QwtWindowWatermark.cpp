/*
 * Fills the whole canvas with the item's brush at z 0, drawing no text and ignoring both scale
 * maps.
 */
#include "views/plot2d/QwtWindowWatermark.h"

#include <QPainter>

QwtWindowWatermark::QwtWindowWatermark()
    : QwtPlotItem(QwtText())
{
    setZ(0);
}

QwtWindowWatermark::~QwtWindowWatermark() = default;

void QwtWindowWatermark::draw(QPainter* painter, const QwtScaleMap&, const QwtScaleMap&,
    const QRectF& canvasRect) const
{
    painter->fillRect(canvasRect, brush);
}
