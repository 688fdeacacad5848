/*
 * Bounds of finite points in 3D, also given as the cube around them that shares their centre.
 */
#include "views/scatter3d/AABB.h"

#include <cfloat>
#include <cmath>

// Inverted bounds: the first finite extend sets both min and max to that point.
AABB::AABB()
    : min(FLT_MAX, FLT_MAX, FLT_MAX)
    , max(-FLT_MAX, -FLT_MAX, -FLT_MAX)
{
}

AABB::AABB(const Vec3f& lo, const Vec3f& hi)
    : min(lo)
    , max(hi)
    , valid(true)
{
}

void AABB::extend(float x, float y, float z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    valid = true;
    if (x < min.x)
        min.x = x;
    if (x > max.x)
        max.x = x;
    if (y < min.y)
        min.y = y;
    if (y > max.y)
        max.y = y;
    if (z < min.z)
        min.z = z;
    if (z > max.z)
        max.z = z;
}

void AABB::extend(const AABB& other)
{
    if (!other.valid)
        return;
    // Both corners cover every point the other box holds.
    extend(other.min);
    extend(other.max);
}

float AABB::largestExtent() const
{
    float extent = max.x - min.x;
    if (max.y - min.y > extent)
        extent = max.y - min.y;
    if (max.z - min.z > extent)
        extent = max.z - min.z;
    return extent;
}

Vec3f AABB::centre() const
{
    return Vec3f((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
}

// Box (0,0,0)-(4,2,2): extent 4, centre (2,1,1), cube (0,-1,-1)-(4,3,3).
Vec3f AABB::cubeMin() const
{
    const float half = largestExtent() * 0.5f;
    const Vec3f c = centre();
    return Vec3f(c.x - half, c.y - half, c.z - half);
}

Vec3f AABB::cubeMax() const
{
    const float half = largestExtent() * 0.5f;
    const Vec3f c = centre();
    return Vec3f(c.x + half, c.y + half, c.z + half);
}
