#pragma once
#include <QBitArray>
#include <QRect>
#include <QVector>
#include <qwt_plot_curve.h>

// A plot curve that can draw each point's symbol at a size of its own (the symbol chart).
// Without sizes it is the library's curve. Symbols of one size are drawn in one call, the
// larger sizes first so that small symbols stay visible on top of big ones.
class QwtSymbolCurve : public QwtPlotCurve
{
public:
    QwtSymbolCurve();
    ~QwtSymbolCurve() override;

    // One size in pixels per point (index-aligned); empty for the symbol's own size. Entries
    // past the points are ignored; points past the entries get no symbol.
    void setSizes(const QVector<double>& sizes);
    const QVector<double>& sizes() const { return m_sizes; }

    // Draw only the first symbol that falls on a pixel (off by default: the library's point
    // filter would drop a bigger bubble behind a smaller one).
    void setSymbolFilter(bool on) { m_symbolFilter = on; }
    bool symbolFilter() const { return m_symbolFilter; }
    // One draw call per size (default) or one per point; the latter exists for comparison.
    void setGroupedSymbols(bool on) { m_groupedSymbols = on; }

    QwtGraphic legendIcon(int index, const QSizeF& size) const override;

    // The symbol-only legend icon's symbol size for a symbol of `symbol` pixels in an icon of
    // `box` pixels: scaled down to fit, keeping its proportions.
    static QSize legendSymbolSize(QSize symbol, QSize box);

protected:
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
        const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const override;

private:
    QVector<double> m_sizes;
    bool m_symbolFilter = false;
    bool m_groupedSymbols = true;
};

// One bit per pixel of a rectangle; used to draw at most one symbol per pixel.
class PixelMask
{
public:
    explicit PixelMask(const QRect& rect);
    // False when p is outside or was set before; otherwise sets it and returns true.
    bool testAndSet(const QPoint& p);

private:
    QRect m_rect;
    QBitArray m_bits;
};
