/*
 * Extends a Qwt zoomer with scroll bars on the canvas. Whenever the zoom rectangle lies inside the
 * zoom base on one axis, a ScrollBar for that direction appears on the side opposite the zoomer's
 * axis, and moving it pans the zoom. Each bar's canvas margin is added to the plot layout once and
 * removed once, tracked by its ScrollBarData. rescale switches the layout between a fixed canvas
 * while zoomed and the saved alignment at the base, then updateScrollBars rebuilds the bars, the
 * corner and their geometry. The event filter lays the bars out again on canvas resize and drops
 * children the canvas loses.
 */
#include "views/plot2d/ScrollZoomer.h"

#include "views/plot2d/ScrollBar.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

// The true argument asks the zoomer to replot on each zoom.
ScrollZoomer::ScrollZoomer(QWidget* canvas)
    : QwtPlotZoomer(canvas, true)
{
}

ScrollZoomer::~ScrollZoomer()
{
    // Only the corner is deleted here; the bars are children of the canvas. If the canvas removes
    // the corner first, the ChildRemoved branch of eventFilter has already set m_corner to null.
    delete m_corner;
}

ScrollZoomer::ScrollBarData& ScrollZoomer::dataOf(Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? m_vertical : m_horizontal;
}

const ScrollZoomer::ScrollBarData& ScrollZoomer::dataOf(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical ? m_vertical : m_horizontal;
}

ScrollBar* ScrollZoomer::horizontalScrollBar() const { return m_horizontal.bar; }

ScrollBar* ScrollZoomer::verticalScrollBar() const { return m_vertical.bar; }

int ScrollZoomer::marginTaken(Qt::Orientation orientation) const
{
    return dataOf(orientation).margin;
}

void ScrollZoomer::setCornerWidget(QWidget* widget)
{
    // The old corner is deleted even when the new widget is null. Without a canvas there is
    // nothing to parent to, so the call does nothing.
    if (widget == m_corner || !canvas())
        return;
    delete m_corner;
    m_corner = widget;
    if (m_corner && m_corner->parent() != canvas())
        m_corner->setParent(canvas());
    updateScrollBars();
}

ScrollBar* ScrollZoomer::scrollBar(Qt::Orientation orientation)
{
    ScrollBarData& data = dataOf(orientation);
    // Bars are created on first need, hidden and parented to the canvas. Only their valueChanged
    // signal is connected to panning.
    if (!data.bar && canvas()) {
        data.bar = new ScrollBar(orientation, canvas());
        data.bar->hide();
        connect(data.bar, SIGNAL(valueChanged(Qt::Orientation, double, double)),
            SLOT(scrollBarMoved(Qt::Orientation, double, double)));
    }
    return data.bar;
}

bool ScrollZoomer::needScrollBar(Qt::Orientation orientation) const
{
    // Example: with a base x of 0..10 and a zoom of 2..5, the left edge 2 is greater than 0, so a
    // bar is needed. A zoom equal to the base needs none.
    const QRectF base = zoomBase();
    const QRectF rect = zoomRect();
    if (orientation == Qt::Horizontal)
        return rect.left() > base.left() || rect.right() < base.right();
    return rect.top() > base.top() || rect.bottom() < base.bottom();
}

int ScrollZoomer::oppositeAxis(int axis)
{
    switch (axis) {
    case QwtPlot::xBottom:
        return QwtPlot::xTop;
    case QwtPlot::xTop:
        return QwtPlot::xBottom;
    case QwtPlot::yLeft:
        return QwtPlot::yRight;
    case QwtPlot::yRight:
        return QwtPlot::yLeft;
    default:
        return axis;
    }
}

void ScrollZoomer::rescale()
{
    QwtPlot* plot = this->plot();
    if (plot) {
        QwtScaleWidget* xScale = plot->axisWidget(xAxis());
        QwtScaleWidget* yScale = plot->axisWidget(yAxis());
        // On the first zoom away from the base, each scale's border distances are pinned to their
        // hints, and each axis's canvas alignment is saved and cleared. Back at index 0, the
        // distances are cleared and the saved alignment is restored. m_inZoom makes each switch
        // happen once.
        if (zoomRectIndex() > 0 && !m_inZoom) {
            // The canvas keeps its size while the user scrolls.
            for (QwtScaleWidget* scale : { xScale, yScale }) {
                int start = 0, end = 0;
                scale->getBorderDistHint(start, end);
                scale->setMinBorderDist(start, end);
            }
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
                m_alignCanvasToScales[axis] = plot->plotLayout()->alignCanvasToScale(axis);
                plot->plotLayout()->setAlignCanvasToScale(axis, false);
            }
            m_inZoom = true;
        } else if (zoomRectIndex() == 0 && m_inZoom) {
            xScale->setMinBorderDist(0, 0);
            yScale->setMinBorderDist(0, 0);
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
                plot->plotLayout()->setAlignCanvasToScale(axis, m_alignCanvasToScales[axis]);
            m_inZoom = false;
        }
    }
    // The base rescale runs after the layout change, and the bars then follow the new zoom
    // rectangle.
    QwtPlotZoomer::rescale();
    updateScrollBars();
}

void ScrollZoomer::showBar(ScrollBarData& data, bool show)
{
    QwtPlot* plot = this->plot();
    // The explicit hidden flag, not isVisible(): a hidden window must not make a shown bar
    // look hidden, or every show of the window would add its margin again.
    if (show && data.margin == 0) {
        // Showing adds at least 1 pixel on the bar's axis, and hiding subtracts exactly what was
        // added, clamped at 0. Example: a margin of 4 with an extent of 15 becomes 19, and goes
        // back to 4 when the bar is hidden.
        data.bar->show();
        data.margin = qMax(1, data.bar->extent());
        plot->plotLayout()->setCanvasMargin(
            plot->plotLayout()->canvasMargin(data.axis) + data.margin, data.axis);
    } else if (!show && data.bar && data.margin > 0) {
        data.bar->hide();
        plot->plotLayout()->setCanvasMargin(
            qMax(0, plot->plotLayout()->canvasMargin(data.axis) - data.margin), data.axis);
        data.margin = 0;
    } else if (data.bar) {
        // The margin already matches the request here, so only the widget's visibility is brought
        // in line.
        data.bar->setVisible(show);
    }
}

void ScrollZoomer::updateScrollBars()
{
    QWidget* canvas = this->canvas();
    QwtPlot* plot = this->plot();
    if (!canvas || !plot)
        return;
    // Bars sit on the axis opposite the zoomer's: a zoomer on xBottom puts the horizontal bar at
    // xTop.
    m_horizontal.axis = oppositeAxis(xAxis());
    m_vertical.axis = oppositeAxis(yAxis());

    const bool needH = needScrollBar(Qt::Horizontal);
    if (needH) {
        ScrollBar* bar = scrollBar(Qt::Horizontal);
        bar->setPalette(plot->palette());
        const QwtScaleDiv& div = plot->axisScaleDiv(xAxis());
        // The x bar inverts when its scale runs backwards. The y bar inverts when lower is below
        // upper, the usual upward scale, so the top of the bar matches the top of the plot.
        bar->setInverted(div.lowerBound() > div.upperBound());
        // The base is set before the slider, so the slider's ticks are computed against the new
        // base.
        bar->setBase(zoomBase().left(), zoomBase().right());
        bar->moveSlider(zoomRect().left(), zoomRect().right());
    }
    showBar(m_horizontal, needH);

    const bool needV = needScrollBar(Qt::Vertical);
    if (needV) {
        ScrollBar* bar = scrollBar(Qt::Vertical);
        bar->setPalette(plot->palette());
        const QwtScaleDiv& div = plot->axisScaleDiv(yAxis());
        bar->setInverted(div.lowerBound() < div.upperBound());
        bar->setBase(zoomBase().top(), zoomBase().bottom());
        bar->moveSlider(zoomRect().top(), zoomRect().bottom());
    }
    showBar(m_vertical, needV);

    // The corner fills the square where both bars meet. It is created once and only hidden
    // afterwards.
    if (needH && needV) {
        if (!m_corner) {
            m_corner = new QWidget(canvas);
            m_corner->setAutoFillBackground(true);
            m_corner->setPalette(plot->palette());
        }
        m_corner->show();
    } else if (m_corner) {
        m_corner->hide();
    }
    // The bars are laid out inside the canvas contents first, then the plot recomputes its layout
    // with the changed margins.
    layoutScrollBars(canvas->contentsRect());
    plot->updateLayout();
}

void ScrollZoomer::layoutScrollBars(const QRect& rect)
{
    const int hPos = m_horizontal.axis;
    const int vPos = m_vertical.axis;
    ScrollBar* hBar = m_horizontal.bar;
    ScrollBar* vBar = m_vertical.bar;
    const bool hShown = hBar && !hBar->isHidden();
    const bool vShown = vBar && !vBar->isHidden();
    // Each shown bar is shortened by the other's extent and shifted when the other sits left or at
    // the top. Example: with a width of 400 and a 15-pixel vertical bar at yLeft, the horizontal
    // bar starts 15 pixels in and is 385 wide.
    const int hdim = hBar ? hBar->extent() : 0;
    const int vdim = vBar ? vBar->extent() : 0;

    if (hShown) {
        int x = rect.x();
        const int y = (hPos == QwtPlot::xTop) ? rect.top() : rect.bottom() - hdim + 1;
        int w = rect.width();
        if (vShown) {
            w -= vdim;
            if (vPos == QwtPlot::yLeft)
                x += vdim;
        }
        hBar->setGeometry(x, y, w, hdim);
    }
    if (vShown) {
        const int x = (vPos == QwtPlot::yLeft) ? rect.left() : rect.right() - vdim + 1;
        int y = rect.y();
        int h = rect.height();
        if (hShown) {
            h -= hdim;
            if (hPos == QwtPlot::xTop)
                y += hdim;
        }
        vBar->setGeometry(x, y, vdim, h);
    }
    if (hShown && vShown && m_corner)
        m_corner->setGeometry(vBar->x(), hBar->y(), vdim, hdim);
}

// Only the new lower edge is used, because moveTo shifts the zoom rectangle and keeps its size.
void ScrollZoomer::scrollBarMoved(Qt::Orientation orientation, double min, double)
{
    if (orientation == Qt::Horizontal)
        moveTo(QPointF(min, zoomRect().top()));
    else
        moveTo(QPointF(zoomRect().left(), min));
    // The library's move does not say that the zoom changed.
    emit zoomed(zoomRect());
}

bool ScrollZoomer::eventFilter(QObject* object, QEvent* event)
{
    if (object == canvas()) {
        switch (event->type()) {
        case QEvent::Resize: {
            int frame = 0;
            // The bars are laid out inside the frame width when the canvas is a QFrame; otherwise
            // they use the whole canvas.
            if (auto* f = qobject_cast<QFrame*>(canvas()))
                frame = f->frameWidth();
            const QSize size = canvas()->size();
            layoutScrollBars(QRect(frame, frame, size.width() - 2 * frame,
                size.height() - 2 * frame));
            break;
        }
        case QEvent::ChildRemoved: {
            // When the canvas loses a bar or the corner, its pointer is dropped, and a bar's
            // record is reset to a default ScrollBarData.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child == m_corner)
                m_corner = nullptr;
            else if (child == m_horizontal.bar)
                m_horizontal = ScrollBarData();
            else if (child == m_vertical.bar)
                m_vertical = ScrollBarData();
            break;
        }
        default:
            break;
        }
    }
    // Every event still reaches the zoomer's own filter.
    return QwtPlotZoomer::eventFilter(object, event);
}
