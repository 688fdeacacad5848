#pragma once
#include <QVector>
#include <qnamespace.h>

// Number crunching of the 2D plot window that needs no widget: symbol sizes, histogram bins,
// scroll-bar ticks, axis label rows and the zoom-to-spin-box copy.
namespace Plot2dMath {

// --- Symbol sizes ---
// The symbol size algorithms in the order of the "Output as" combo.
enum SizeAlgorithm { Radius, Diameter, SquareArea, CubeVolume, CircleArea, SphereVolume };
// A symbol's width and height in pixels for the magnitude m (already less the base). Any other
// algorithm gives m itself. Roots of negative numbers give NaN; symbolPixels takes care of it.
double symbolPixelSize(int algorithm, double m);
// The largest symbol drawn, in pixels: bigger sizes would only cover the canvas.
const int MaxSymbolPixels = 1000;
// The whole pixels of a symbol size: truncated toward zero; NaN and negative sizes give 0,
// huge ones MaxSymbolPixels.
int symbolPixels(double size);
// The sizes of the filled symbol chart, in place: each entry, a row's magnitude, becomes
// symbolPixelSize(algorithm, magnitude - base), at least one whole pixel; every entry becomes 0
// (no symbol) unless the largest magnitude lies above the base.
void filledSymbolSizes(int algorithm, double base, double maxMagnitude, QVector<double>& sizes);

// --- Histogram bins ---
// The most bins a histogram gets, whatever the interval says.
const int MaxHistogramBins = 100000;
// Bins of width (maxX - minX) / count; false when the range is empty or not finite or the
// count is below 1.
bool binsFromCount(double minX, double maxX, int count, double& width, int& bins);
// Bins of about `interval` each: n = range / interval truncated, at least 1 and at most
// MaxHistogramBins, width = range / n. False for an interval that is not a finite number
// above 0, and for an empty or non-finite range.
bool binsFromInterval(double minX, double maxX, double interval, double& width, int& bins);
// The bin of x: (x - minX) / width truncated, the largest x going into the last bin; -1 for a
// non-finite x or one below minX.
int binIndex(double x, double minX, double width, int bins);
// Sums ys into `bins` bins over xs (equal lengths); sums gets `bins` entries.
void sumIntoBins(const QVector<double>& xs, const QVector<double>& ys, double minX, double width,
    int bins, QVector<double>& sums);

// --- Curve and symbol styles ---
// The "Curve Style" combo lists NoCurve first; the curve library numbers NoCurve -1 and Lines
// 0, so the combo index is one above the style.
int curveStyleForIndex(int index);
// "No Symbol" first in the Line page's symbol combo: index - 1 is the symbol style.
int lineSymbolStyleForIndex(int index);

// The curve's orientation for the "Alignment" combo (0 "y=f(x)", 1 "x=f(y)"): a vertical
// curve (the library's default) has upright sticks.
Qt::Orientation curveOrientationForAlignment(int index);

// --- Scroll bar ticks ---
// A scroll bar stands for the range [baseMin, baseMax] with `ticks` integer ticks; its slider
// for the visible range.
struct ScrollTicks
{
    int minimum = 0;
    int maximum = 0;
    int singleStep = 1;
    int pageStep = 0;
    int position = 0;
};
const int ScrollBarTicks = 1000000;
// The slider settings for the visible range [min, max]. A zero or non-finite base span shows
// the whole bar.
ScrollTicks scrollTicks(double baseMin, double baseMax, double min, double max, bool inverted,
    int ticks = ScrollBarTicks);
// The visible range of a slider position with the given page step; false (outputs untouched)
// for a zero or non-finite base span.
bool sliderRange(int value, int pageStep, bool inverted, double baseMin, double baseMax,
    double& min, double& max, int ticks = ScrollBarTicks);

// --- Axis labels from a column ---
// The row whose place in a result of `rows` rows matches value's place on the scale
// [lower, upper] (lower = row 0, upper = row `rows`), with the fraction in single precision;
// -1 when no row matches (zero-width or non-finite scale, value off the result).
int labelRow(double value, double lower, double upper, int rows);

// --- Zoom to spin boxes ---
// The min, max and single step that the Min/Max spin boxes show for a scale from lower to
// upper: ordered, never equal, finite. False when the scale is not finite.
bool spinValuesForScale(double lower, double upper, double& min, double& max, double& step);
// The widest value the Min/Max spin boxes take: room for millisecond timestamps.
const double SpinBoxLimit = 1e13;

}
