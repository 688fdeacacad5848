#pragma once
#include <qwt_plot_zoomer.h>

class ScrollBar;

// A plot zoomer that shows a horizontal and a vertical scroll bar along the canvas while the
// user is zoomed in: each bar stands for the zoom base on its axis, its slider for the part
// the zoom shows, and dragging it pans the zoom.
class ScrollZoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    explicit ScrollZoomer(QWidget* canvas);
    ~ScrollZoomer() override;

    ScrollBar* horizontalScrollBar() const;
    ScrollBar* verticalScrollBar() const;
    QWidget* cornerWidget() const { return m_corner; }
    virtual void setCornerWidget(QWidget* widget);

    void rescale() override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // True when, on that axis, the zoom leaves part of the zoom base uncovered.
    bool needScrollBar(Qt::Orientation orientation) const;
    static int oppositeAxis(int axis);

    // The bar of that orientation, made on first use (hidden).
    virtual ScrollBar* scrollBar(Qt::Orientation orientation);
    virtual void updateScrollBars();
    virtual void layoutScrollBars(const QRect& rect);

    // Pixels of canvas margin that the bars have taken (0 when none is shown).
    int marginTaken(Qt::Orientation orientation) const;

private slots:
    void scrollBarMoved(Qt::Orientation orientation, double min, double max);

private:
    struct ScrollBarData
    {
        ScrollBar* bar = nullptr;
        // The margin added for the bar while it shows; taken away exactly once on hiding.
        int margin = 0;
        int axis = 0;
    };
    void showBar(ScrollBarData& data, bool show);
    ScrollBarData& dataOf(Qt::Orientation orientation);
    const ScrollBarData& dataOf(Qt::Orientation orientation) const;

    QWidget* m_corner = nullptr;
    ScrollBarData m_horizontal;
    ScrollBarData m_vertical;
    bool m_inZoom = false;
    bool m_alignCanvasToScales[4] = { false, false, false, false };
};
