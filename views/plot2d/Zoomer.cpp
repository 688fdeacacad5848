/*
 * Before each rescale, sets the minimum width of the scale on the zoomer's y axis, then hands over
 * to the scrolling zoomer's own rescale.
 */
#include "views/plot2d/Zoomer.h"

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

Zoomer::Zoomer(QWidget* canvas)
    : ScrollZoomer(canvas)
{
}

void Zoomer::rescale()
{
    if (QwtPlot* plot = this->plot()) {
        QwtScaleWidget* scale = plot->axisWidget(yAxis());
        QwtScaleDraw* draw = scale->scaleDraw();
        int extent = 0;
        // Index 0 is the zoom base, so there the extent drops back to 0 and the axis sizes itself
        // again.
        if (zoomRectIndex() > 0) {
            // Reserves the scale's spacing, its longest tick, one pixel and the width of the label
            // drawn for 1000.0.
            extent = draw->spacing() + int(draw->maxTickLength()) + 1
                + int(draw->labelSize(scale->font(), 1000.0).width());
        }
        draw->setMinimumExtent(extent);
    }
    ScrollZoomer::rescale();
}
