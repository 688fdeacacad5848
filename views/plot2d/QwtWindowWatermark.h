#pragma once
#include <QBrush>
#include <qwt_plot_item.h>

// The background image of a 2D plot: fills the canvas with its brush under everything else.
class QwtWindowWatermark : public QwtPlotItem
{
public:
    enum { Rtti = QwtPlotItem::Rtti_PlotUserItem + 123 };

    QwtWindowWatermark();
    ~QwtWindowWatermark() override;

    int rtti() const override { return Rtti; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
        const QRectF& canvasRect) const override;

    QBrush brush;
};
