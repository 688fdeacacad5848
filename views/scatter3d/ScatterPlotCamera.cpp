/*
 * Keeps the orbit state of the 3D view and turns it into matrices. Mouse handlers record a press
 * with press(), then move height, angle or zoom step relative to that snapshot. The zoom step maps
 * to a distance through distanceForStep and back through stepForDistance, and a step of -1 waits
 * for fitIfPending to set one. modelViewMatrix composes the column-major transform from distance,
 * height, angle and centre, and eyeAndDirection inverts it with invertAffineMatrix to find where
 * the camera sits in world space.
 */
#include "views/scatter3d/ScatterPlotCamera.h"

#include <cmath>

// The defaults, in degrees, that resetView and non-finite loaded values return to.
const float ScatterPlotCamera::PerspectiveHeight = 10.0f;
const float ScatterPlotCamera::PerspectiveAngle = -45.0f;

// Step s gives 10^(s/100) × 1e-4, computed in float: step 400 gives 1, step 1 about 1.023e-4, and
// step 3800 gives 1e34. Every 100 steps multiply the distance by ten.
float ScatterPlotCamera::distanceForStep(int step)
{
    if (step < MinZoomStep)
        step = MinZoomStep;
    if (step > MaxZoomStep)
        step = MaxZoomStep;
    const float exponent = float(step) * 0.01f;
    const float power = std::pow(10.0f, exponent);
    return power * 0.0001f;
}

int ScatterPlotCamera::stepForDistance(float d)
{
    // Written as negations so that NaN fails both tests: NaN goes to MinZoomStep, and +infinity or
    // anything above 1e34 goes to MaxZoomStep.
    if (!(d > distanceForStep(MinZoomStep)))
        return MinZoomStep;
    if (!(d <= distanceForStep(MaxZoomStep)))
        return MaxZoomStep;
    // Closed form, then a step or two to honour the single-precision definition.
    int step = int(std::ceil(100.0 * std::log10(double(d) / 0.0001)));
    if (step < MinZoomStep)
        step = MinZoomStep;
    if (step > MaxZoomStep)
        step = MaxZoomStep;
    // For d = 1.5 the closed form gives ceil(417.6) = 418. The two loops then shift the step until
    // distanceForStep(step - 1) < d ≤ distanceForStep(step) holds in float, whatever rounding pow
    // and log10 brought in.
    while (step > MinZoomStep && distanceForStep(step - 1) >= d)
        --step;
    while (step < MaxZoomStep && distanceForStep(step) < d)
        ++step;
    return step;
}

void ScatterPlotCamera::zoomStepForDistance(float d)
{
    // The distance snaps to its step, so it is at least d: d = 1.5 ends at about 1.514.
    zoomStep = stepForDistance(d);
    distance = distanceForStep(zoomStep);
}

void ScatterPlotCamera::fitIfPending(float largestExtent)
{
    // Runs only while a fit is pending. An extent of 2 asks for 3 and lands on step 448, about
    // 3.02.
    if (zoomStep < 0)
        zoomStepForDistance(1.5f * largestExtent);
}

// The snapshot that dragLeft and dragRight measure from, so each drag position is computed from
// the press rather than from the previous move.
void ScatterPlotCamera::press(int x, int y)
{
    pressX = x;
    pressY = y;
    pressHeight = height;
    pressAngle = angle;
    pressZoomStep = zoomStep;
}

void ScatterPlotCamera::dragLeft(int x, int y)
{
    // Half a degree per pixel: dragging 20 pixels down raises height by 10, and 20 pixels right
    // turns angle by 10.
    height = pressHeight + float(y - pressY) * 0.5f;
    angle = pressAngle + float(x - pressX) * 0.5f;
}

void ScatterPlotCamera::dragRight(int x, int y)
{
    // A press while a fit is pending starts from step -1, so a short drag ends near the data.
    long long s = (long long)pressZoomStep - (long long)(y - pressY);
    // Moving up lowers y and raises the step: 50 pixels up from step 400 give 450, which is ten
    // times farther. The sum is taken in long long and clamped to the step range.
    if (s < MinZoomStep)
        s = MinZoomStep;
    if (s > MaxZoomStep)
        s = MaxZoomStep;
    zoomStep = int(s);
    distance = distanceForStep(zoomStep);
}

void ScatterPlotCamera::resetView()
{
    // Only the step is reset; distance keeps its value until fitIfPending runs on the next
    // repaint.
    zoomStep = -1;
    height = PerspectiveHeight;
    angle = PerspectiveAngle;
}

void ScatterPlotCamera::setOrientation(float newHeight, float newAngle)
{
    height = newHeight;
    angle = newAngle;
}

void ScatterPlotCamera::setLoaded(float loadedDistance, float loadedHeight, float loadedAngle)
{
    // Orientation is set first. The distance then decides on its own whether a fit stays pending.
    setLoadedOrientation(loadedHeight, loadedAngle);
    setLoadedDistance(loadedDistance);
}

void ScatterPlotCamera::setLoadedOrientation(float loadedHeight, float loadedAngle)
{
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10. Infinities and NaN fall back to
    // the perspective view.
    height = std::isfinite(loadedHeight) ? std::fmod(loadedHeight, 360.0f) : PerspectiveHeight;
    angle = std::isfinite(loadedAngle) ? std::fmod(loadedAngle, 360.0f) : PerspectiveAngle;
}

void ScatterPlotCamera::setLoadedDistance(float loadedDistance)
{
    // A finite positive distance is kept as loaded, clamped between the distances of step 1 and
    // step 3800, so it can lie between two steps. zoomStep becomes at least MinZoomStep, which
    // cancels a pending fit; any other input leaves a fit pending.
    if (std::isfinite(loadedDistance) && loadedDistance > 0.0f) {
        zoomStep = stepForDistance(loadedDistance);
        const float lo = distanceForStep(MinZoomStep);
        const float hi = distanceForStep(MaxZoomStep);
        distance = loadedDistance < lo ? lo : (loadedDistance > hi ? hi : loadedDistance);
    } else {
        zoomStep = -1;
    }
}

namespace {
// Column-major 4x4 product r = a · b.
void multiply(const float a[16], const float b[16], float r[16])
{
    // Entry (row, col) sums a(row, k) × b(k, col), with all three arrays indexed col × 4 + row. r
    // is written while a and b are still read, so it must be a separate array.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
}

void identity(float m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 × 4 matrix stored in 16 floats.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void translation(float x, float y, float z, float m[16])
{
    identity(m);
    // In column-major order, column 3 holds the translation.
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

// As glRotatef about a unit axis.
void rotationX(float degrees, float m[16])
{
    identity(m);
    const double r = double(degrees) * M_PI / 180.0;
    const float c = float(std::cos(r));
    const float s = float(std::sin(r));
    // Column 1 becomes (0, c, s) and column 2 becomes (0, -s, c), a counter-clockwise turn about
    // X.
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void rotationY(float degrees, float m[16])
{
    identity(m);
    const double r = double(degrees) * M_PI / 180.0;
    const float c = float(std::cos(r));
    const float s = float(std::sin(r));
    // Column 0 becomes (c, 0, -s) and column 2 becomes (s, 0, c).
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}
}

void ScatterPlotCamera::modelViewMatrix(const Vec3f& centre, float m[16]) const
{
    float t1[16], rx[16], ry[16], t2[16], a[16], b[16];
    // Applied to a point, the product works right to left. It moves the centre to the origin,
    // turns about Y by angle, then about X by height, and finally pushes the scene distance units
    // down -Z.
    translation(0.0f, 0.0f, -distance, t1);
    rotationX(height, rx);
    rotationY(angle, ry);
    translation(-centre.x, -centre.y, -centre.z, t2);
    multiply(t1, rx, a);
    multiply(a, ry, b);
    multiply(b, t2, m);
}

void ScatterPlotCamera::eyeAndDirection(const Vec3f& centre, Vec3f& eye, Vec3f& direction) const
{
    float m[16];
    float inverse[16];
    modelViewMatrix(centre, m);
    // A singular or non-finite matrix, such as one built from NaN angles, has no inverse. The eye
    // then sits on the centre, looking down -Z.
    if (!invertAffineMatrix(m, inverse)) {
        eye = centre;
        direction = Vec3f(0.0f, 0.0f, -1.0f);
        return;
    }
    // The translation column of the inverse is where the eye-space origin, the camera, lies in
    // world space.
    eye = Vec3f(inverse[12], inverse[13], inverse[14]);
    direction = centre - eye;
    direction.normalize();
}

bool invertAffineMatrix(const float m[16], float inverse[16])
{
    // m[col*4+row]
    const float a00 = m[0], a10 = m[1], a20 = m[2];
    const float a01 = m[4], a11 = m[5], a21 = m[6];
    const float a02 = m[8], a12 = m[9], a22 = m[10];
    // These are the cofactors of the top row, which also expand the determinant along that row.
    const float c00 = a11 * a22 - a12 * a21;
    const float c01 = a12 * a20 - a10 * a22;
    const float c02 = a10 * a21 - a11 * a20;
    const float det = a00 * c00 + a01 * c01 + a02 * c02;
    // Zero or non-finite determinants return here, before inverse is written.
    if (det == 0.0f || !std::isfinite(det))
        return false;
    const float inv = 1.0f / det;
    // r[row * 3 + col] = cofactor(col, row) / det.
    float r[9];
    r[0] = c00 * inv;
    r[1] = (a02 * a21 - a01 * a22) * inv;
    r[2] = (a01 * a12 - a02 * a11) * inv;
    r[3] = c01 * inv;
    r[4] = (a00 * a22 - a02 * a20) * inv;
    r[5] = (a02 * a10 - a00 * a12) * inv;
    r[6] = c02 * inv;
    r[7] = (a01 * a20 - a00 * a21) * inv;
    r[8] = (a00 * a11 - a01 * a10) * inv;
    // r is row-major: r[row*3+col].
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            inverse[col * 4 + row] = r[row * 3 + col];
    // The inverse translation is -R^-1 · t, taken row by row from the inverted 3 × 3 part.
    const float tx = m[12], ty = m[13], tz = m[14];
    for (int row = 0; row < 3; ++row)
        inverse[12 + row] = -(r[row * 3 + 0] * tx + r[row * 3 + 1] * ty + r[row * 3 + 2] * tz);
    inverse[3] = inverse[7] = inverse[11] = 0.0f;
    inverse[15] = 1.0f;
    return true;
}
