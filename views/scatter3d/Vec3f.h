#pragma once
#include <cmath>

// A point or vector of the 3D view, in single precision like the vertex arrays it feeds.
struct Vec3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3f() = default;
    Vec3f(float ax, float ay, float az)
        : x(ax), y(ay), z(az)
    {
    }

    Vec3f operator+(const Vec3f& o) const { return Vec3f(x + o.x, y + o.y, z + o.z); }
    Vec3f operator-(const Vec3f& o) const { return Vec3f(x - o.x, y - o.y, z - o.z); }
    Vec3f operator*(float f) const { return Vec3f(x * f, y * f, z * f); }

    // Scales the vector to unit length and returns the old length; a zero vector stays zero.
    float normalize()
    {
        const float length = std::sqrt(x * x + y * y + z * z);
        if (length > 0.0f) {
            const float inverse = 1.0f / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        return length;
    }

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};
