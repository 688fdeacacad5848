#pragma once
#include <QColor>
#include <QVector>
#include <qwt_plot_histogram.h>

// One bar per interval from a common baseline to the interval's value, upright or lying (the
// "x=f(y)" alignment), drawn on whole pixels with lighter top and left and darker bottom and
// right edges and one pixel between neighbouring bars. Its legend icon is three rising bars in
// its colour.
class HistogramItem : public QwtPlotHistogram
{
public:
    enum HistogramAttribute { Auto = 0, Xfy = 1 };

    explicit HistogramItem(const QString& title = QString());
    ~HistogramItem() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setBaseline(double baseline);
    double baseline() const { return m_baseline; }
    void setHistogramAttribute(HistogramAttribute attribute, bool on = true);
    bool testHistogramAttribute(HistogramAttribute attribute) const;

    // The intervals along x and the values along y, extended to the baseline; with Xfy the
    // axes are exchanged. An empty or flat data set is returned as it is.
    QRectF boundingRect() const override;
    void drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
        const QRectF& canvasRect, int from, int to) const override;
    QwtGraphic legendIcon(int index, const QSizeF& size) const override;

    // One bar in the rectangle, face in the painter's pen colour.
    virtual void drawBar(QPainter* painter, Qt::Orientation orientation, const QRect& rect) const;
    // The three-bar icon into rect (also used by tests).
    void drawLegendBars(QPainter* painter, const QRectF& rect) const;

private:
    QRectF dataRect() const;

    int m_attributes = 0;
    QColor m_color;
    double m_baseline = 0.0;
};
