/*
 * Lays out and paints a pie chart with its legend. paintEvent hands the window's ordered slices to
 * the static paint, which asks layoutFor where the pie square, legend box and legend rows go for
 * the given size and font height, then draws the legend and the slices. Both static methods take
 * the size as an argument rather than reading it from the widget. The slices must come sorted
 * largest first: only the first visibleCount are drawn, and those alone fill the whole circle.
 */
#include "views/pie/PieWidget.h"

#include "views/pie/PieWindowBody.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
const int PieLeft = 125;
// The legend box starts 50 px down and is the widget's height minus 100 tall, so 50 px are also
// left below it.
const int LegendTop = 50;

// Trims `text` to its longest beginning that, with "..." appended, fits into `width`.
QString elided(const QFontMetrics& metrics, const QString& text, int width)
{
    const QString dots = QStringLiteral("...");
    if (metrics.horizontalAdvance(text) + metrics.horizontalAdvance(dots) <= width)
        return text;
    // Longer beginnings are never narrower, so the longest one that fits can be bisected.
    int fits = 0;
    // The whole text is known not to fit, so the answer lies in [0, size). A length of 0, the dots
    // alone, is returned even when the dots by themselves are wider than the width.
    int tooWide = text.size();
    // Each pass measures once and halves the bracket; for a 10-character text the middles are 5,
    // then 2 or 7, and so on, about log2 of the size in all.
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width)
            fits = middle;
        else
            tooWide = middle;
    }
    return text.left(fits) + dots;
}
}

PieWidget::PieWidget(PieWindowBody* window)
    : QWidget(window)
    , m_window(window)
{
}

PieWidget::~PieWidget() = default;

// Works from the size alone. Example: 800×600, font height 14, 5 slices: pieByHeight 350;
// legendWidth 800−620 = 180, so legendGap 125; pieByWidth 800−135−250 = 415; diameter 350, pieTop
// 125, radius 175, centre (300,300); legendBox (610,50,180,500); lineHeight 16, usableHeight 494,
// rowsFit 30; visibleCount 5; offset 0; rowTop 53.
PieWidget::Layout PieWidget::layoutFor(const QSize& size, int fontHeight, int sliceCount)
{
    Layout layout;
    const int w = size.width();
    const int h = size.height();
    layout.pieByHeight = h - 250;
    layout.legendWidth = w - (layout.pieByHeight + 125 + 20 + 125);
    // A legend narrower than 150 px is dropped together with its gap, which widens pieByWidth by
    // 250.
    if (layout.legendWidth < 150) {
        layout.legendWidth = 0;
        layout.legendGap = 0;
    } else {
        layout.legendGap = 125;
    }
    layout.pieByWidth = w - 135 - 2 * layout.legendGap;
    // Either limit at or below 0 leaves no room; paint then returns before even filling the area
    // white.
    layout.paints = layout.pieByHeight > 0 && layout.pieByWidth > 0;
    if (!layout.paints)
        return layout;

    const int diameter = qMin(layout.pieByHeight, layout.pieByWidth);
    // The pie is centred vertically, while its left edge stays fixed at PieLeft.
    const int pieTop = (h - diameter) / 2;
    layout.pieSquare = QRect(PieLeft, pieTop, diameter, diameter);
    layout.radius = diameter / 2;
    layout.centre = QPoint(layout.radius + PieLeft, layout.radius + pieTop);
    if (layout.legendWidth > 0)
        layout.legendBox = QRect(w - 10 - layout.legendWidth, LegendTop, layout.legendWidth, h - 100);

    layout.lineHeight = fontHeight + 2;
    const int usableHeight = (h - 100) - 6;
    layout.rowsFit = usableHeight / layout.lineHeight;
    // Without a legend every slice is drawn; with one, only as many as fit as rows. Both cases are
    // capped at 50.
    layout.visibleCount = layout.legendWidth > 0 ? qMin(sliceCount, layout.rowsFit) : sliceCount;
    layout.visibleCount = qBound(0, layout.visibleCount, 50);
    // When the slices overflow the legend, the pixels left under the last whole row are split
    // above and below it. Example: usableHeight 494, lineHeight 16, 30 rows use 480, so offset is
    // 14 and rowTop is 50+3+7 = 60.
    const int offset = sliceCount > layout.rowsFit ? usableHeight - layout.rowsFit * layout.lineHeight : 0;
    layout.rowTop = LegendTop + 3 + offset / 2;
    return layout;
}

void PieWidget::paint(QPainter& painter, const QSize& size, const QList<PieSlice>& slices,
    const QRect& area)
{
    // The font is set first because layoutFor needs its height to size the legend rows.
    QFont font;
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int fontHeight = metrics.height();
    const Layout layout = layoutFor(size, fontHeight, slices.size());
    if (!layout.paints)
        return;

    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen black(Qt::black);
    painter.setPen(black);
    painter.setBrush(Qt::NoBrush);
    if (layout.legendWidth > 0)
        painter.drawRect(layout.legendBox);

    const int lineHeight = layout.lineHeight;
    // total sums only the drawn slices, so these fill the circle and every percentage is of them.
    // With no slices it stays 0 and neither loop runs.
    double total = 0;
    for (int i = 0; i < layout.visibleCount; ++i)
        total += slices.at(i).value;

    if (layout.legendWidth > 0) {
        const int squareX = layout.legendBox.left() + 5;
        const int side = lineHeight - 4;
        const int textX = squareX + lineHeight;
        const int boxRight = layout.legendBox.left() + layout.legendWidth;
        const int textWidth = (boxRight - 5) - textX;
        for (int k = 0; k < layout.visibleCount; ++k) {
            const PieSlice& slice = slices.at(k);
            const int squareTop = layout.rowTop + k * lineHeight + 2;
            painter.setBrush(slice.color);
            painter.drawRect(squareX, squareTop, side, side);
            // Example: label "A", value 12.5 and total 50 give "A (12.50) (25%)", trimmed to the
            // box.
            const QString text = slice.label
                + QString::asprintf(" (%.2f) (%.0f%%)", slice.value, slice.value * 100 / total);
            painter.drawText(QPoint(textX, squareTop + side / 2 + fontHeight / 2 - 3),
                elided(metrics, text, textWidth));
        }
    }

    const QPointF centre(layout.centre);
    const double radius = layout.radius;
    double startAngle = 0;
    double fractionBefore = 0;
    for (int i = 0; i < layout.visibleCount; ++i) {
        const PieSlice& slice = slices.at(i);
        const double fraction = slice.value / total;
        // QPainter angles are in sixteenths of a degree, counter-clockwise from 3 o'clock; a
        // quarter of the total spans 1440.
        const double span = fraction * 360 * 16;
        painter.setBrush(slice.color);
        painter.setPen(black);
        // Start and span are truncated to int per slice while the running start stays a double, so
        // the truncation does not accumulate across slices.
        painter.drawPie(layout.pieSquare, int(startAngle), int(span));
        startAngle += span;

        // theta is the slice's middle in radians, in drawPie's direction; pointAt subtracts on y
        // because screen y grows downwards.
        const double theta = 2 * M_PI * (fractionBefore + fraction / 2);
        fractionBefore += fraction;
        const auto pointAt = [&](double distance) {
            return QPointF(centre.x() + std::cos(theta) * distance,
                centre.y() - std::sin(theta) * distance);
        };

        const int labelWidth = metrics.horizontalAdvance(slice.label);
        // The label sits outside the rim by half its width or two lines, whichever is more, at
        // least 10 px but never beyond half the legend gap. With no legend that makes 0.
        double ext = qMax(labelWidth / 2.0, 2.0 * lineHeight);
        ext = qMin(qMax(ext, 10.0), layout.legendGap / 2.0);
        // Labels of neighbouring thin slices would overlap; every other one goes further out.
        const double distance = fraction < 0.03 ? radius + (i % 2 + 1) * (ext + 5)
                                                : radius + ext + 5;
        const QPointF labelPoint = pointAt(distance);

        // The leader starts 5 px outside the rim and covers three quarters of the way to the label
        // point. It is drawn in the slice's colour only when longer than 10 px, that is when its
        // squared length exceeds 100.
        const QPointF rim = pointAt(radius + 5);
        const QPoint anchor(int(rim.x()), int(rim.y()));
        const QPoint toLabel(int(labelPoint.x() - anchor.x()), int(labelPoint.y() - anchor.y()));
        const QPoint leader = toLabel * 0.75;
        if (QPoint::dotProduct(leader, leader) > 100) {
            painter.setPen(slice.color);
            painter.drawLine(anchor, anchor + leader);
            painter.setPen(black);
        }

        // The label and its percentage are both centred on the label point, the percentage one
        // font height lower.
        painter.drawText(QPoint(int(labelPoint.x() - labelWidth / 2), int(labelPoint.y())),
            slice.label);
        const QString percent = QString::asprintf("%.0f%%", fraction * 100);
        const int percentWidth = metrics.horizontalAdvance(percent);
        painter.drawText(QPoint(int(labelPoint.x() - percentWidth / 2),
                             int(labelPoint.y() + fontHeight)),
            percent);
    }
}

// Without a window an empty list is painted, which still whitens the area and draws an empty
// legend box when there is room.
void PieWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paint(painter, size(), m_window ? m_window->orderedSlices() : QList<PieSlice>(),
        event->rect());
}
