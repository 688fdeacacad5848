/*
 * Pure arithmetic behind the 2D plot window: symbol sizes, histogram binning, scroll bar ticks,
 * axis label rows and spin box ranges. Each function depends only on its arguments. On NaN,
 * infinite or empty ranges it returns false, -1 or a clamped value instead of dividing by zero.
 * scrollTicks and sliderRange work in opposite directions: one turns a visible range into slider
 * settings, the other turns a slider position back into a range.
 */
#include "views/plot2d/Plot2dMath.h"

#include <cmath>
#include <limits>

namespace Plot2dMath {

double symbolPixelSize(int algorithm, double m)
{
    // Radius and Diameter grow linearly with m; the area and volume cases take a square or cube
    // root, so doubling m less than doubles the symbol.
    switch (algorithm) {
    case Radius:
        return 2 * m;
    case Diameter:
        return m;
    case SquareArea:
        return std::pow(m, 0.5);
    case CubeVolume:
        return std::pow(m, 0.3333333333333333);
    case CircleArea:
        return std::sqrt(m / 3.141592653589793);
    case SphereVolume:
        return 2 * std::pow(3 * m / 12.566370614359172, 0.3333333333333333);
    default:
        return m;
    }
}

int symbolPixels(double size)
{
    if (!(size > 0)) // also NaN
        return 0;
    if (size >= MaxSymbolPixels)
        return MaxSymbolPixels;
    return int(size);
}

void filledSymbolSizes(int algorithm, double base, double maxMagnitude, QVector<double>& sizes)
{
    // Example: base 10 with maximum 10 means no row lies above the base, so every size becomes 0
    // and nothing is drawn.
    const bool anyAbove = maxMagnitude - base > 0;
    for (double& s : sizes) {
        if (!anyAbove) {
            s = 0;
            continue;
        }
        const double size = symbolPixelSize(algorithm, s - base);
        // Also NaN: a root of a row below the base.
        s = size >= 1 ? size : 1;
    }
}

namespace {
bool usableRange(double minX, double maxX)
{
    // The width check rejects ranges such as -1e308 to 1e308, whose width overflows to infinity.
    return std::isfinite(minX) && std::isfinite(maxX) && minX < maxX
        && std::isfinite(maxX - minX);
}
}

bool binsFromCount(double minX, double maxX, int count, double& width, int& bins)
{
    if (!usableRange(minX, maxX) || count < 1)
        return false;
    bins = qMin(count, MaxHistogramBins);
    // Example: 0 to 10 with count 4 gives 4 bins of width 2.5.
    width = (maxX - minX) / bins;
    return width > 0;
}

bool binsFromInterval(double minX, double maxX, double interval, double& width, int& bins)
{
    if (!usableRange(minX, maxX) || !std::isfinite(interval) || !(interval > 0))
        return false;
    const double range = maxX - minX;
    // Example: range 10 with interval 3 gives n 3 and width about 3.33, so the bins cover the
    // range exactly and leave no remainder.
    const double n = std::trunc(range / interval);
    // Non-finite n (an interval far below the range) clamps like a huge one.
    int count = 1;
    if (!(n < MaxHistogramBins))
        count = MaxHistogramBins;
    else if (n >= 1)
        count = int(n);
    bins = count;
    width = range / count;
    return width > 0;
}

int binIndex(double x, double minX, double width, int bins)
{
    if (bins < 1 || !(width > 0) || !std::isfinite(x) || x < minX)
        return -1;
    const double position = (x - minX) / width;
    // An x equal to maxX gives a position of exactly bins; it and any larger x fall into the last
    // bin.
    if (!(position < bins))
        return bins - 1;
    return int(position);
}

void sumIntoBins(const QVector<double>& xs, const QVector<double>& ys, double minX, double width,
    int bins, QVector<double>& sums)
{
    // Resets every sum to 0 first, so nothing from an earlier call carries over.
    sums.fill(0.0, qMax(0, bins));
    const int n = qMin(xs.size(), ys.size());
    for (int k = 0; k < n; ++k) {
        const int bin = binIndex(xs[k], minX, width, bins);
        if (bin >= 0)
            sums[bin] += ys[k];
    }
}

int curveStyleForIndex(int index)
{
    return index - 1;
}

int lineSymbolStyleForIndex(int index)
{
    return index - 1;
}

Qt::Orientation curveOrientationForAlignment(int index)
{
    return index != 0 ? Qt::Horizontal : Qt::Vertical;
}

ScrollTicks scrollTicks(double baseMin, double baseMax, double min, double max, bool inverted,
    int ticks)
{
    ScrollTicks result;
    const double span = baseMax - baseMin;
    double pageFraction = 1.0;
    double centreFraction = 0.5;
    if (std::isfinite(span) && span != 0 && std::isfinite(min) && std::isfinite(max)) {
        // Example: base 0 to 100 with 25 to 75 visible gives a page fraction of 0.5 and a centre
        // fraction of 0.5.
        pageFraction = (max - min) / span;
        centreFraction = ((min + (max - min) / 2) - baseMin) / span;
    }
    pageFraction = qBound(0.0, pageFraction, 1.0);
    centreFraction = qBound(0.0, centreFraction, 1.0);
    // Continuing with a million ticks: page 500000, minimum 250000, maximum 750000, single step
    // 2500 and position 500000. The slider value stands for the centre of the page, kept half a
    // page from each end.
    const int pageTicks = int(std::round(pageFraction * ticks));
    result.pageStep = pageTicks;
    result.minimum = pageTicks / 2;
    result.maximum = ticks - pageTicks / 2;
    result.singleStep = qMax(1, pageTicks / 200);
    const int tick = int(centreFraction * ticks);
    result.position = inverted ? ticks - tick : tick;
    return result;
}

bool sliderRange(int value, int pageStep, bool inverted, double baseMin, double baseMax,
    double& min, double& max, int ticks)
{
    const double span = baseMax - baseMin;
    if (!std::isfinite(span) || span == 0 || ticks <= 0)
        return false;
    // Undoes scrollTicks' inversion; value is the page centre, so the range spans half a page on
    // each side.
    if (inverted)
        value = ticks - value;
    const int half = pageStep / 2;
    min = baseMin + span * double(value - half) / ticks;
    max = baseMin + span * double(value + half) / ticks;
    return true;
}

int labelRow(double value, double lower, double upper, int rows)
{
    const double width = upper - lower;
    if (rows <= 0 || !std::isfinite(width) || width == 0 || !std::isfinite(value))
        return -1;
    // Example: value 2.5 on 0 to 10 with 4 rows gives fraction 0.25 and row 1. Value 10 gives row
    // 4, equal to rows, so -1.
    const float fraction = float((value - lower) / width);
    const double row = std::trunc(double(rows) * double(fraction));
    if (!(row >= 0) || row >= rows)
        return -1;
    return int(row);
}

bool spinValuesForScale(double lower, double upper, double& min, double& max, double& step)
{
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return false;
    if (upper < lower)
        std::swap(lower, upper);
    lower = qBound(-SpinBoxLimit, lower, SpinBoxLimit);
    upper = qBound(-SpinBoxLimit, upper, SpinBoxLimit);
    if (upper - lower < 1e-4) {
        // The spin boxes show four decimals; a narrower range would read as equal.
        const double centre = lower + (upper - lower) / 2;
        lower = centre - 0.5;
        upper = centre + 0.5;
    }
    min = lower;
    max = upper;
    // Example: lower and upper both 5 widen to 4.5 and 5.5, giving a step of 0.1.
    step = (upper - lower) / 10;
    return true;
}

}
