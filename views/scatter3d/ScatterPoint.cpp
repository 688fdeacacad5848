/*
 * Turns colour fractions into clamped bytes and a row's time into its heat-map fade.
 */
#include "views/scatter3d/ScatterPoint.h"

#include <cmath>

unsigned char clampColorByte(float f)
{
    const float v = f * 255.0f;
    if (!(v > 0.0f)) // also NaN
        return 0;
    if (v > 255.0f)
        return 255;
    return static_cast<unsigned char>(v);
}

float fadeForTime(double t, double tOldest, double tFirst)
{
    if (!(tOldest < tFirst) || !(t < tFirst))
        return 1.0f;
    // Halfway between tOldest and tFirst gives 0.1 + 0.9 × 0.5 = 0.55; rows older than tOldest
    // fall below 0.1 and are raised to it.
    const float f = 0.1f + 0.9f * float((t - tOldest) / (tFirst - tOldest));
    if (!std::isfinite(f) || f < 0.1f)
        return 0.1f;
    return f > 1.0f ? 1.0f : f;
}
