/*
 * Draws a histogram series as bevelled bars from a shared baseline, upright or lying, plus its
 * legend icon. The setters store the colour, baseline or attribute and notify the plot, which
 * later asks boundingRect() for autoscaling and drawSeries() for painting. boundingRect() builds
 * on dataRect() over all samples. drawSeries() maps each sample to whole pixels and hands each bar
 * to drawBar(), which takes its face colour from the painter's pen. The Xfy attribute swaps the
 * axes in both the bounds and the drawing.
 */
#include "views/plot2d/HistogramItem.h"

#include <QPainter>
#include <qwt_graphic.h>
#include <qwt_scale_map.h>

namespace {
QPen barPen(const QColor& color, int width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// Rounding to the nearest pixel puts every bar's edges and the baseline on the same whole pixels.
int pixel(const QwtScaleMap& map, double value)
{
    return qRound(map.transform(value));
}
}

HistogramItem::HistogramItem(const QString& title)
    : QwtPlotHistogram(QwtText(title))
{
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, true);
    setZ(20.0);
    // Upright bars: the values along y.
    setOrientation(Qt::Vertical);
}

HistogramItem::~HistogramItem() = default;

// The legend icon is painted in this colour, so the legend is refreshed along with the plot; an
// unchanged colour causes no repaint.
void HistogramItem::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    legendChanged();
    itemChanged();
}

void HistogramItem::setBaseline(double baseline)
{
    if (m_baseline == baseline)
        return;
    m_baseline = baseline;
    QwtPlotHistogram::setBaseline(baseline);
    itemChanged();
}

void HistogramItem::setHistogramAttribute(HistogramAttribute attribute, bool on)
{
    if (testHistogramAttribute(attribute) == on)
        return;
    if (on)
        m_attributes |= attribute;
    else
        m_attributes &= ~attribute;
    // The library's own alignment, so that autoscaling and picking agree with the drawing.
    if (attribute == Xfy)
        setOrientation(on ? Qt::Horizontal : Qt::Vertical);
    itemChanged();
}

bool HistogramItem::testHistogramAttribute(HistogramAttribute attribute) const
{
    return (m_attributes & attribute) != 0;
}

QRectF HistogramItem::dataRect() const
{
    // Covers every sample, with intervals along x and values along y. lo and hi are ordered per
    // sample, so an interval given maximum first still counts by its true ends.
    const size_t n = dataSize();
    if (n == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0); // invalid, as the library gives for no data
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        const QwtIntervalSample s = sample(int(i));
        const double lo = qMin(s.interval.minValue(), s.interval.maxValue());
        const double hi = qMax(s.interval.minValue(), s.interval.maxValue());
        if (first) {
            minX = lo;
            maxX = hi;
            minY = maxY = s.value;
            first = false;
            continue;
        }
        minX = qMin(minX, lo);
        maxX = qMax(maxX, hi);
        minY = qMin(minY, s.value);
        maxY = qMax(maxY, s.value);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF HistogramItem::boundingRect() const
{
    // Example: values 3 to 8 with baseline 0 have top 3 above the baseline, so the top drops to 0
    // and the rect covers 0 to 8. Values -5 to -2 have bottom -2 below 0, so the bottom rises to
    // 0.
    QRectF rect = dataRect();
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return rect;
    if (!testHistogramAttribute(Xfy)) {
        if (rect.bottom() < m_baseline)
            rect.setBottom(m_baseline);
        else if (rect.top() > m_baseline)
            rect.setTop(m_baseline);
    } else {
        // Exchanges x with y and width with height so the values run along x, then stretches the
        // left or right edge to the baseline in the same way.
        rect = QRectF(rect.y(), rect.x(), rect.height(), rect.width());
        if (rect.left() > m_baseline)
            rect.setLeft(m_baseline);
        else if (rect.right() < m_baseline)
            rect.setRight(m_baseline);
    }
    return rect;
}

void HistogramItem::drawSeries(QPainter* painter, const QwtScaleMap& xMap,
    const QwtScaleMap& yMap, const QRectF&, int, int) const
{
    const int n = int(dataSize());
    if (n == 0)
        return;
    painter->setPen(QPen(m_color));
    const int x0 = pixel(xMap, m_baseline);
    const int y0 = pixel(yMap, m_baseline);
    for (int i = 0; i < n; ++i) {
        const QwtIntervalSample s = sample(i);
        if (!testHistogramAttribute(Xfy)) {
            const int y2 = pixel(yMap, s.value);
            // A value that maps onto the baseline pixel would give a bar of no height, so that
            // sample is skipped.
            if (y2 == y0)
                continue;
            int x1 = pixel(xMap, s.interval.minValue());
            int x2 = pixel(xMap, s.interval.maxValue());
            // An inverted x map gives the interval's lower end the larger pixel; the swap keeps
            // the width positive.
            if (x1 > x2)
                std::swap(x1, x2);
            if (i < n - 2) {
                const QwtIntervalSample next = sample(i + 1);
                const int nextLeft = qMin(pixel(xMap, next.interval.minValue()),
                    pixel(xMap, next.interval.maxValue()));
                const int yy2 = pixel(yMap, next.value);
                // When this bar's right edge meets the next bar's left edge and both lie on the
                // same side of the baseline, the edge moves one pixel left so a gap separates
                // them. Bars on opposite sides keep their edges.
                if (x2 == nextLeft && yy2 != y0 && ((yy2 < y0) == (y2 < y0)))
                    x2--;
            }
            // The rect runs from the baseline to the value, so a bar rising above the baseline has
            // a negative height on screen; drawBar normalizes it.
            drawBar(painter, Qt::Vertical, QRect(x1, y0, x2 - x1, y2 - y0));
        } else {
            const int x2 = pixel(xMap, s.value);
            if (x2 == x0)
                continue;
            int y1 = pixel(yMap, s.interval.minValue());
            int y2 = pixel(yMap, s.interval.maxValue());
            if (y1 > y2)
                std::swap(y1, y2);
            if (i < n - 2) {
                const QwtIntervalSample next = sample(i + 1);
                const int nextTop = qMin(pixel(yMap, next.interval.minValue()),
                    pixel(yMap, next.interval.maxValue()));
                const int xx2 = pixel(xMap, next.value);
                if (y2 == nextTop && xx2 != x0 && ((xx2 < x0) == (x2 < x0)))
                    y2++;
            }
            drawBar(painter, Qt::Horizontal, QRect(x0, y1, x2 - x0, y2 - y1));
        }
    }
}

void HistogramItem::drawBar(QPainter* painter, Qt::Orientation, const QRect& rect) const
{
    painter->save();
    const QColor color = painter->pen().color();
    const QRect r = rect.normalized();
    const QColor light = color.lighter(125);
    const QColor dark = color.darker(125);

    painter->setBrush(color);
    painter->setPen(Qt::NoPen);
    painter->drawRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
    painter->setBrush(Qt::NoBrush);

    // Two-pixel light top and dark bottom lines, then one-pixel light left and dark right lines
    // each doubled one pixel inward, give the raised look.
    painter->setPen(barPen(light, 2));
    painter->drawLine(r.left() + 1, r.top() + 2, r.right() + 1, r.top() + 2);
    painter->setPen(barPen(dark, 2));
    painter->drawLine(r.left() + 1, r.bottom(), r.right() + 1, r.bottom());
    painter->setPen(barPen(light, 1));
    painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom());
    painter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 1);
    painter->setPen(barPen(dark, 1));
    painter->drawLine(r.right() + 1, r.top() + 1, r.right() + 1, r.bottom());
    painter->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 1);
    painter->restore();
}

void HistogramItem::drawLegendBars(QPainter* painter, const QRectF& rect) const
{
    // Each bar takes a third of the width and one, two or three thirds of the height, standing on
    // the bottom edge. Example: a rect from 0 to 15 gives w 16 and bars at about 0 to 4.3, 5.3 to
    // 9.6 and 10.6 to 15.
    const double L = rect.left();
    const double T = rect.top();
    const double R = rect.right();
    const double B = rect.bottom();
    const double w = R - L + 1;
    const double h = B - T + 1;
    QVector<QRectF> bars;
    bars << QRectF(QPointF(L, B - 0.33 * h), QPointF(L + 0.33 * w - 1, B))
         << QRectF(QPointF(L + 0.33 * w, B - 0.66 * h), QPointF(L + 0.66 * w - 1, B))
         << QRectF(QPointF(L + 0.66 * w, T), QPointF(R, B));
    painter->save();
    for (const QRectF& bar : bars)
        painter->fillRect(bar, m_color);
    painter->setPen(QPen(m_color));
    painter->setBrush(Qt::NoBrush);
    painter->drawRects(bars);
    painter->restore();
}

QwtGraphic HistogramItem::legendIcon(int, const QSizeF& size) const
{
    QwtGraphic icon;
    if (size.isEmpty())
        return icon;
    icon.setDefaultSize(size);
    // Keeps the outlines one pixel wide when the legend scales the icon.
    icon.setRenderHint(QwtGraphic::RenderPensUnscaled, true);
    QPainter painter(&icon);
    // The right edge and bottom are the last pixels inside the icon.
    drawLegendBars(&painter, QRectF(0, 0, size.width() - 1, size.height() - 1));
    return icon;
}
