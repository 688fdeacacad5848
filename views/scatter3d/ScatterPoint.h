#pragma once
#include <QColor>
#include <vector>

// One point of a point set: position relative to the set's origin, then an RGBA colour.
struct ScatterPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 0;
};

// The points a point tab shows at one repaint, with how they are drawn. It holds at least
// DefaultCapacity points and grows when a time step brings more rows.
struct ScatterPointSet
{
    enum ColorMode
    {
        ByPosition = 0,
        FixedRGB = 1,
        RGBFromColumn = 2,
        FixedIntensity = 3,
        IntensityFromColumn = 4
    };
    static constexpr int DefaultCapacity = 2048;

    ScatterPointSet() { points.resize(DefaultCapacity); }

    std::vector<ScatterPoint> points;
    unsigned int count = 0;
    int colorMode = ByPosition;
    float pointSize = 5.0f;
    QColor minColor;
    QColor maxColor;
    unsigned int pointTexture = 0;
    unsigned int heatMapTexture1 = 0;
    unsigned int heatMapTexture2 = 0;
    // Positions are stored relative to this origin so that large coordinates (millisecond
    // timestamps) keep their precision in float.
    double originX = 0.0;
    double originY = 0.0;
    double originZ = 0.0;

    bool isHeatMap() const { return colorMode == FixedIntensity || colorMode == IntensityFromColumn; }
    unsigned int heatMapColorTexture() const
    {
        return colorMode == FixedIntensity ? heatMapTexture1 : heatMapTexture2;
    }
    // Makes room for `n` points (never shrinks) and returns the capacity.
    std::size_t reserve(std::size_t n)
    {
        if (points.size() < n)
            points.resize(n);
        return points.size();
    }
    ScatterPoint& append()
    {
        if (count >= points.size())
            points.resize(points.size() * 2);
        return points[count++];
    }
};

// Colour bytes from fractions: f × 255, clamped to 0..255, truncated; NaN gives 0.
unsigned char clampColorByte(float f);
// The fade of a heat-map row: 0.1 for the oldest faded row up to 1.0 for the current step;
// 1.0 when fading is off (tOldest >= tFirst) or t >= tFirst.
float fadeForTime(double t, double tOldest, double tFirst);
