#pragma once
#include "views/scatter3d/Vec3f.h"

// The orbiting camera of the 3D view: it aims at a centre from a distance and two angles
// (height about X, angle about Y, in degrees). The distance lives on a logarithmic scale of
// integer zoom steps; a step of -1 means "fit to the data at the next repaint". Plain C++: the
// widget loads the matrix it computes.
class ScatterPlotCamera
{
public:
    static constexpr int MinZoomStep = 1;
    // 10^(3800 × 0.01) = 1e38 is the largest power of ten below the float limit; the step's
    // distance, 1e34, keeps the far plane (distance × 1000) finite.
    static constexpr int MaxZoomStep = 3800;
    static const float PerspectiveHeight;
    static const float PerspectiveAngle;

    // The distance of step s (s clamped to the step range), in single precision.
    static float distanceForStep(int step);
    // The smallest step whose distance is at least d; MinZoomStep for d at most the first
    // step's distance or not a number, MaxZoomStep for anything beyond the last.
    static int stepForDistance(float d);

    // Sets the step for d and the distance of that step.
    void zoomStepForDistance(float d);
    // Fits when a fit is pending (zoomStep < 0): the distance for 1.5 × the extent.
    void fitIfPending(float largestExtent);

    void press(int x, int y);
    void dragLeft(int x, int y);
    void dragRight(int x, int y);
    // Left double click: fit again at the next repaint and look from the perspective view.
    void resetView();
    void setOrientation(float newHeight, float newAngle);

    // Loaded values: non-finite or out-of-range ones are replaced; the distance is kept (with
    // the step that holds it) so that no pending fit replaces it.
    void setLoaded(float loadedDistance, float loadedHeight, float loadedAngle);
    void setLoadedOrientation(float loadedHeight, float loadedAngle);
    void setLoadedDistance(float loadedDistance);

    // Column-major model-view matrix: translate(0, 0, -distance) · rotX(height) ·
    // rotY(angle) · translate(-centre), the transform the widget draws with.
    void modelViewMatrix(const Vec3f& centre, float m[16]) const;
    // Eye position and unit view direction (towards the centre) of the matrix above.
    void eyeAndDirection(const Vec3f& centre, Vec3f& eye, Vec3f& direction) const;

    float distance = 3.0f;
    float height = 10.0f;
    float angle = -45.0f;
    int zoomStep = -1;
    int pressX = 0;
    int pressY = 0;
    float pressHeight = 0.0f;
    float pressAngle = 0.0f;
    int pressZoomStep = 0;
};

// Inverse of a column-major affine 4×4 matrix (3×3 part by cofactors, translation column
// transformed); the bottom row is set to 0 0 0 1. False (inverse untouched) when singular.
bool invertAffineMatrix(const float m[16], float inverse[16]);
