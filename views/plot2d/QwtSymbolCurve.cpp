/*
 * Draws a curve's symbols with one size per point. setSizes() stores the sizes and repaints.
 * drawSymbols() turns each size into whole pixels and can drop points whose pixel is already
 * taken, using PixelMask. It then draws each symbol at once or groups the points by size. With no
 * sizes, the library's own symbol drawing and legend icon are used.
 */
#include "views/plot2d/QwtSymbolCurve.h"

#include "views/plot2d/Plot2dMath.h"

#include <QPainter>
#include <qwt_graphic.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

PixelMask::PixelMask(const QRect& rect)
    : m_rect(rect)
    , m_bits(rect.isValid() ? rect.width() * rect.height() : 0)
{
}

bool PixelMask::testAndSet(const QPoint& p)
{
    if (!m_rect.contains(p))
        return false;
    // One bit per pixel, laid out row by row across the rect.
    const int bit = (p.y() - m_rect.top()) * m_rect.width() + (p.x() - m_rect.left());
    if (m_bits.testBit(bit))
        return false;
    m_bits.setBit(bit);
    return true;
}

QwtSymbolCurve::QwtSymbolCurve()
    : QwtPlotCurve(QwtText())
{
    setLegendAttribute(LegendShowLine, true);
    setLegendAttribute(LegendShowSymbol, true);
}

QwtSymbolCurve::~QwtSymbolCurve() = default;

void QwtSymbolCurve::setSizes(const QVector<double>& sizes)
{
    m_sizes = sizes;
    legendChanged();
    itemChanged();
}

void QwtSymbolCurve::drawSymbols(QPainter* painter, const QwtSymbol& symbol,
    const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect, int from,
    int to) const
{
    if (m_sizes.isEmpty()) {
        QwtPlotCurve::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
        return;
    }
    // Points beyond the end of the sizes list get no symbol.
    to = qMin(to, m_sizes.size() - 1);
    if (from > to)
        return;

    painter->save();
    painter->setBrush(symbol.brush());
    painter->setPen(symbol.pen());

    // The mask is built only when more than one point is drawn.
    const bool filtered = m_symbolFilter && from < to;
    PixelMask mask(filtered ? canvasRect.toAlignedRect() : QRect());
    const QwtSeriesData<QPointF>* points = data();

    // One point list per whole pixel size, indexed by that size, from 0 to MaxSymbolPixels.
    QVector<QPolygonF> bySize(Plot2dMath::MaxSymbolPixels + 1);
    for (int i = from; i <= to; ++i) {
        const int size = Plot2dMath::symbolPixels(m_sizes[i]);
        if (size == 0)
            continue;
        const QPointF sample = points->sample(size_t(i));
        const QPointF p(xMap.transform(sample.x()), yMap.transform(sample.y()));
        // Only the first point that lands on a pixel is drawn; later points on the same pixel are
        // skipped.
        if (filtered && !mask.testAndSet(p.toPoint()))
            continue;
        if (!m_groupedSymbols) {
            QwtSymbol one(symbol.style(), symbol.brush(), symbol.pen(), QSize(size, size));
            one.drawSymbol(painter, p);
            continue;
        }
        bySize[size].append(p);
    }
    // Largest sizes are drawn first, so smaller symbols end up on top and stay visible.
    for (int size = Plot2dMath::MaxSymbolPixels; size > 0; --size) {
        if (bySize[size].isEmpty())
            continue;
        QwtSymbol sized(symbol.style(), symbol.brush(), symbol.pen(), QSize(size, size));
        sized.drawSymbols(painter, bySize[size]);
    }
    painter->restore();
}

QSize QwtSymbolCurve::legendSymbolSize(QSize symbol, QSize box)
{
    int w = symbol.width();
    int h = symbol.height();
    const int W = box.width();
    const int H = box.height();
    // Shrinks the symbol to fit the box and keeps its aspect ratio. Example: a 20 by 10 symbol in
    // a 10 by 10 box has ratio 2 and becomes 10 by 5.
    if (W < w && W > 0) {
        const double ratio = double(w) / W;
        w = W;
        h = qRound(h / ratio);
    }
    if (H < h && H > 0) {
        const double ratio = double(h) / H;
        h = H;
        w = qRound(w / ratio);
    }
    return QSize(w, h);
}

QwtGraphic QwtSymbolCurve::legendIcon(int index, const QSizeF& size) const
{
    if (m_sizes.isEmpty() || !symbol() || size.isEmpty())
        return QwtPlotCurve::legendIcon(index, size);
    QwtGraphic icon;
    icon.setDefaultSize(size);
    icon.setRenderHint(QwtGraphic::RenderPensUnscaled, true);
    const QSize box = size.toSize();
    const QSize drawn = legendSymbolSize(symbol()->size(), box);
    QwtSymbol scaled(symbol()->style(), symbol()->brush(), symbol()->pen(), drawn);
    QPainter painter(&icon);
    scaled.drawSymbol(&painter, QPointF(box.width() / 2.0, box.height() / 2.0));
    return icon;
}
