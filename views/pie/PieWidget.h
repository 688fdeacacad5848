#pragma once
#include <QList>
#include <QRect>
#include <QWidget>

#include "views/pie/PieSlice.h"

class PieWindowBody;
class QPainter;

// Draws the ordered slices of its pie chart window: the pie from the largest slice on,
// counter-clockwise from 3 o'clock, each slice labelled outside the rim, and a legend box on
// the right when the widget is wide enough. Only as many slices as the legend can list are
// drawn, as a full circle.
class PieWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PieWidget(PieWindowBody* window);
    ~PieWidget() override;

    // Where everything goes for a widget of the given size.
    struct Layout
    {
        // False when the widget is too small: then nothing at all is painted.
        bool paints = false;
        int pieByHeight = 0;
        int pieByWidth = 0;
        // 0 without a legend.
        int legendWidth = 0;
        int legendGap = 0;
        // Null without a legend.
        QRect legendBox;
        QRect pieSquare;
        int radius = 0;
        QPoint centre;
        int lineHeight = 0;
        int rowsFit = 0;
        // The slices drawn, from the largest.
        int visibleCount = 0;
        // Top of the first legend row.
        int rowTop = 0;
    };
    static Layout layoutFor(const QSize& size, int fontHeight, int sliceCount);

    // Paints the chart of a widget of the given size; `area` is filled white first.
    static void paint(QPainter& painter, const QSize& size, const QList<PieSlice>& slices,
        const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PieWindowBody* m_window;
};
