#pragma once
#include "views/scatter3d/Vec3f.h"

// Axis-aligned bounding box of a point set. The empty box has inverted infinite-ish bounds
// (largest float) and is not valid until the first extend.
struct AABB
{
    Vec3f min;
    Vec3f max;
    bool valid = false;

    AABB();
    // A valid box with the given corners.
    AABB(const Vec3f& lo, const Vec3f& hi);

    static AABB empty() { return AABB(); }
    void reset() { *this = AABB(); }

    // Non-finite coordinates are ignored, so the box never holds NaN or infinity.
    void extend(float x, float y, float z);
    void extend(const Vec3f& p) { extend(p.x, p.y, p.z); }
    // A valid other box extends this one by both its corners.
    void extend(const AABB& other);

    float largestExtent() const;
    Vec3f centre() const;
    Vec3f cubeMin() const;
    Vec3f cubeMax() const;
};
