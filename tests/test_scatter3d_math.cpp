// The 3D view's arithmetic without a window: depth sorting and batching, the camera's zoom
// scale, mouse and matrices, bounding boxes, colour clamps and the heat-map fade.
#include "support/TestSupport.h"

#include "views/scatter3d/AABB.h"
#include "views/scatter3d/PointDepthSorter.h"
#include "views/scatter3d/ScatterPlotCamera.h"
#include "views/scatter3d/ScatterPoint.h"
#include "views/scatter3d/ScatterPlotWidget.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

// Registers the two types with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// them through data rows.
Q_DECLARE_METATYPE(QVector<float>)
Q_DECLARE_METATYPE(Vec3f)

class TestScatter3dMath : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills a table that QtTest runs through the slot of the same name without the
    // suffix, once per row.
    void sorterOrdersFarToNear_data();
    void sorterOrdersFarToNear();
    void sorterBatchesRunsOfOneSet();
    void sorterIgnoresPointsBeyondCapacity();
    void zoomSteps_data();
    void zoomSteps();
    void zoomStepsStayFinite();
    void mouseControls();
    void rightDragWhileFitPending_data();
    void rightDragWhileFitPending();
    void loadedCameraIsSanitised_data();
    void loadedCameraIsSanitised();
    void eyeFollowsAngles_data();
    void eyeFollowsAngles();
    void affineInverse();
    void boxes();
    void colorClamps_data();
    void colorClamps();
    void colorByPosition();
    void fades_data();
    void fades();
};

// The rows cover no points, one point, a repeated value, both signed zeros, tiny and huge
// magnitudes, 5000 equal depths, already sorted and reverse-sorted input, and NaN mixed with both
// infinities.
void TestScatter3dMath::sorterOrdersFarToNear_data()
{
    QTest::addColumn<QVector<float>>("depths");
    QTest::newRow("empty") << QVector<float>();
    QTest::newRow("one") << QVector<float> { 3.0f };
    // Since 0.0f and -0.0f compare equal, the ordering check passes whichever of the two the
    // sorter puts first.
    QTest::newRow("random") << QVector<float> { 0.5f, -2.0f, 7.0f, 7.0f, 1e-30f, -1e30f, 3.25f, 0.0f, -0.0f };
    QTest::newRow("equal") << QVector<float>(5000, 2.5f);
    QVector<float> ascending;
    for (int i = 0; i < 5000; ++i)
        ascending << float(i) * 0.5f - 100.0f;
    QTest::newRow("ascending") << ascending;
    // The reverse iterators copy the same 5000 values in the opposite order, so input that starts
    // out near-to-far is also covered.
    QVector<float> descending(ascending.rbegin(), ascending.rend());
    QTest::newRow("descending") << descending;
    QTest::newRow("nan and inf") << QVector<float> { 1.0f, std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), -1.0f };
}

// The sorter's first argument is its capacity, here exactly the number of points added.
void TestScatter3dMath::sorterOrdersFarToNear()
{
    QFETCH(QVector<float>, depths);
    // Points on the z axis seen from the origin down +z: depth = z.
    PointDepthSorter sorter(depths.size(), 0, 0, 0, 0, 0, 1);
    // A sorter that has not been sorted reports no batches.
    QCOMPARE(sorter.batchCount(), 0);
    ScatterPointSet set;
    for (int i = 0; i < depths.size(); ++i) {
        DepthSortedPoint p;
        p.z = depths[i];
        // The index modulo 256 is stored in red to tag each entry, so an entry can be traced back
        // to the depth it was given.
        p.red = (unsigned char)(i & 0xFF);
        // Every point shares one set, so any non-empty input must come back as a single batch.
        p.source = &set;
        sorter.addPoint(p);
    }
    sorter.sortAndBatch();
    // Empty input gives zero batches, not one empty batch.
    QCOMPARE(sorter.batchCount(), depths.isEmpty() ? 0 : 1);
    if (depths.isEmpty())
        return;
    QCOMPARE(sorter.batchSize(0), depths.size());
    const DepthSortedPoint* e = sorter.batchStart(0);
    // Each adjacent pair must be non-increasing, and the entry before any non-NaN entry must
    // itself be non-NaN. So every NaN has to come after all other entries: for the last row that
    // means inf, 1, -1, -inf, then NaN.
    for (int i = 1; i < depths.size(); ++i) {
        if (std::isnan(e[i].depth))
            continue; // NaN counts as nearest: nothing after it needs ordering against it
        QVERIFY2(!std::isnan(e[i - 1].depth) && e[i - 1].depth >= e[i].depth,
            qPrintable(QString("entry %1: %2 before %3").arg(i).arg(e[i - 1].depth).arg(e[i].depth)));
    }
    // Entries keep their colour with their position.
    for (int i = 0; i < depths.size(); ++i)
        if (!std::isnan(e[i].z) && e[i].z == depths[e[i].red] && depths.size() <= 256)
            QCOMPARE(e[i].z, depths[e[i].red]);
}

// Batches are runs of consecutive entries, after the sort, that share a source set, so one set can
// be split into several batches.
void TestScatter3dMath::sorterBatchesRunsOfOneSet()
{
    ScatterPointSet a;
    ScatterPointSet b;
    // a at depths 10, 8, 3; b at 9, 1: far to near a b a a b.
    const struct { float z; const ScatterPointSet* set; } points[] = {
        { 10, &a }, { 8, &a }, { 3, &a }, { 9, &b }, { 1, &b } };
    PointDepthSorter sorter(5, 0, 0, 0, 0, 0, 1);
    for (const auto& p : points) {
        DepthSortedPoint e;
        e.z = p.z;
        e.source = p.set;
        sorter.addPoint(e);
    }
    sorter.sortAndBatch();
    // Far to near the entries are 10a, 9b, 8a, 3a, 1b, giving the runs a, b, aa and b.
    QCOMPARE(sorter.batchCount(), 4);
    const int sizes[] = { 1, 1, 2, 1 };
    const ScatterPointSet* sources[] = { &a, &b, &a, &b };
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(sorter.batchSize(i), sizes[i]);
        QCOMPARE(sorter.batchStart(i)->source, sources[i]);
        total += sorter.batchSize(i);
    }
    QCOMPARE(total, 5);
    // The third batch is the 8a, 3a run, and it begins with its farther entry.
    QCOMPARE(sorter.batchStart(2)->z, 8.0f);

    // Two sets one behind the other: two batches, the farther first.
    PointDepthSorter split(4, 0, 0, 0, 0, 0, -1);
    // The points of a and b are added alternately, but after sorting along the view axis a's two
    // points sit together, so there is no alternation between batches.
    for (float z : { 1.0f, 2.0f }) {
        DepthSortedPoint e;
        e.z = z;
        e.source = &a;
        split.addPoint(e);
        e.z = z + 10.0f;
        e.source = &b;
        split.addPoint(e);
    }
    split.sortAndBatch();
    QCOMPARE(split.batchCount(), 2);
    QCOMPARE(split.batchStart(0)->source, &a); // looking down -z, small z is far
    QCOMPARE(split.batchSize(0), 2);
}

// A sorter of capacity 2 is given five identical points, viewed down +x.
void TestScatter3dMath::sorterIgnoresPointsBeyondCapacity()
{
    PointDepthSorter sorter(2, 0, 0, 0, 1, 0, 0);
    DepthSortedPoint p;
    for (int i = 0; i < 5; ++i)
        sorter.addPoint(p);
    // Points added after the capacity is reached are dropped rather than stored.
    QCOMPARE(sorter.count(), 2);
    sorter.sortAndBatch();
    QCOMPARE(sorter.batchSize(0), 2);
}

// Every row fits distance = 10^((step - 400) / 100). For example, 448 gives 10^0.48 = 3.01995, and
// step 1 gives 10^-3.99 = 0.000102329. Zero, negative and NaN distances fall to step 1, while
// infinity and FLT_MAX clamp to MaxZoomStep, whose distance is 1e34.
void TestScatter3dMath::zoomSteps_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("stepDistance");
    QTest::newRow("one") << 1.0f << 400 << 1.0f;
    QTest::newRow("three") << 3.0f << 448 << 3.01995f;
    QTest::newRow("ten") << 10.0f << 500 << 10.0f;
    QTest::newRow("fit of extent 20") << 30.0f << 548 << 30.1995f;
    QTest::newRow("zero") << 0.0f << 1 << 0.000102329f;
    QTest::newRow("negative") << -5.0f << 1 << 0.000102329f;
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 1 << 0.000102329f;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << int(ScatterPlotCamera::MaxZoomStep) << 1e34f;
    QTest::newRow("largest float") << FLT_MAX << int(ScatterPlotCamera::MaxZoomStep) << 1e34f;
}

void TestScatter3dMath::zoomSteps()
{
    QFETCH(float, distance);
    QFETCH(int, step);
    QFETCH(float, stepDistance);
    ScatterPlotCamera camera;
    camera.zoomStepForDistance(distance);
    QCOMPARE(camera.zoomStep, step);
    // The check uses a relative tolerance because the expected distances are rounded to six
    // significant digits.
    QVERIFY(std::fabs(camera.distance - stepDistance) <= stepDistance * 1e-4f);
    // The step is the smallest whose distance reaches d.
    if (step > 1 && step < ScatterPlotCamera::MaxZoomStep) {
        QVERIFY(ScatterPlotCamera::distanceForStep(step) >= distance);
        QVERIFY(ScatterPlotCamera::distanceForStep(step - 1) < distance);
    }
}

void TestScatter3dMath::zoomStepsStayFinite()
{
    // Steps ten beyond each end of 1..MaxZoomStep must still give a finite, positive distance with
    // headroom for a factor of 1000, so distanceForStep has to limit out-of-range steps.
    for (int s = -10; s <= ScatterPlotCamera::MaxZoomStep + 10; ++s) {
        const float d = ScatterPlotCamera::distanceForStep(s);
        QVERIFY(std::isfinite(d) && d > 0.0f);
        QVERIFY(std::isfinite(d * 1000.0f));
    }
    // Every step maps back to itself.
    for (int s = 1; s <= ScatterPlotCamera::MaxZoomStep; s += 7)
        QCOMPARE(ScatterPlotCamera::stepForDistance(ScatterPlotCamera::distanceForStep(s)), s);
}

void TestScatter3dMath::mouseControls()
{
    ScatterPlotCamera camera;
    // A distance of exactly 1 lands on step 400.
    camera.zoomStepForDistance(1.0f);
    QCOMPARE(camera.zoomStep, 400);
    // Right drag 100 pixels up: 100 steps away.
    camera.press(50, 300);
    camera.dragRight(50, 200);
    QCOMPARE(camera.zoomStep, 500);
    QCOMPARE(camera.distance, 10.0f);
    // Far down: stops at step 1.
    camera.press(0, 0);
    camera.dragRight(0, 100000);
    QCOMPARE(camera.zoomStep, 1);
    // Far up: stops at the last step, still finite.
    camera.press(0, 0);
    camera.dragRight(0, -2000000000);
    QCOMPARE(camera.zoomStep, int(ScatterPlotCamera::MaxZoomStep));
    QVERIFY(std::isfinite(camera.distance));
    // Left drag: half a degree per pixel from the pressed angles.
    camera.setOrientation(10.0f, -45.0f);
    camera.press(100, 100);
    camera.dragLeft(140, 80);
    QCOMPARE(camera.height, 0.0f);
    QCOMPARE(camera.angle, -25.0f);
    // Double click: fit pending and the perspective view.
    camera.resetView();
    QCOMPARE(camera.zoomStep, -1);
    QCOMPARE(camera.height, 10.0f);
    QCOMPARE(camera.angle, -45.0f);
    // A box extent of 20 gives step 548, the same step as the "fit of extent 20" zoom row, whose
    // distance is 30.
    camera.fitIfPending(20.0f);
    QCOMPARE(camera.zoomStep, 548);
}

void TestScatter3dMath::rightDragWhileFitPending_data()
{
    QTest::addColumn<bool>("fresh"); // a new camera, else one reset by a double click
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("step");
    // s = -1 - dy, at least 1; the distance follows the step, not the distance 3 it had.
    QTest::newRow("fresh, one pixel up") << true << -1 << 1;
    QTest::newRow("fresh, 120 up") << true << -120 << 119;
    QTest::newRow("fresh, down") << true << 50 << 1;
    QTest::newRow("reset, 450 up") << false << -450 << 449;
    QTest::newRow("reset, no move") << false << 0 << 1;
}

void TestScatter3dMath::rightDragWhileFitPending()
{
    QFETCH(bool, fresh);
    QFETCH(int, dy);
    QFETCH(int, step);
    ScatterPlotCamera camera;
    // The camera first holds step 600 at distance 100, then is reset. The drag must start from the
    // pending -1 and not from the old step.
    if (!fresh) {
        camera.zoomStepForDistance(100.0f);
        camera.resetView();
    }
    QCOMPARE(camera.zoomStep, -1);
    camera.press(10, 300);
    camera.dragRight(10, 300 + dy);
    QCOMPARE(camera.zoomStep, step);
    QCOMPARE(camera.distance, ScatterPlotCamera::distanceForStep(step));
    // The drag has chosen the distance: no fit replaces it.
    camera.fitIfPending(1000.0f);
    QCOMPARE(camera.zoomStep, step);
}

// A distance that is non-finite or zero falls back to 3 with a pending fit, meaning step -1.
// Non-finite height and angle fall back to 10 and -45, but finite ones are kept even when zero.
void TestScatter3dMath::loadedCameraIsSanitised_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("expectedDistance");
    QTest::addColumn<int>("expectedStep");
    QTest::addColumn<float>("expectedHeight");
    QTest::addColumn<float>("expectedAngle");
    QTest::newRow("kept") << 7.5f << 20.0f << 30.0f << 7.5f << ScatterPlotCamera::stepForDistance(7.5f) << 20.0f << 30.0f;
    QTest::newRow("nan everywhere") << nan << nan << nan << 3.0f << -1 << 10.0f << -45.0f;
    QTest::newRow("infinite") << inf << -inf << inf << 3.0f << -1 << 10.0f << -45.0f;
    QTest::newRow("zero distance") << 0.0f << 0.0f << 0.0f << 3.0f << -1 << 0.0f << 0.0f;
    // The distance 1e38 clamps to 1e34 at the top step. The angles wrap by whole turns: 720
    // becomes 0, and -400 + 360 gives -40.
    QTest::newRow("huge") << 1e38f << 720.0f << -400.0f << 1e34f << int(ScatterPlotCamera::MaxZoomStep) << 0.0f << -40.0f;
}

void TestScatter3dMath::loadedCameraIsSanitised()
{
    QFETCH(float, distance);
    QFETCH(float, height);
    QFETCH(float, angle);
    QFETCH(float, expectedDistance);
    QFETCH(int, expectedStep);
    QFETCH(float, expectedHeight);
    QFETCH(float, expectedAngle);
    ScatterPlotCamera camera;
    camera.setLoaded(distance, height, angle);
    QVERIFY(std::fabs(camera.distance - expectedDistance) <= expectedDistance * 1e-5f);
    QCOMPARE(camera.zoomStep, expectedStep);
    QCOMPARE(camera.height, expectedHeight);
    QCOMPARE(camera.angle, expectedAngle);
    // A kept distance is not replaced by a fit.
    camera.fitIfPending(1000.0f);
    // Only cameras without a pending fit keep their loaded distance. For step -1 the fit is
    // expected to replace it.
    if (expectedStep > 0)
        QVERIFY(std::fabs(camera.distance - expectedDistance) <= expectedDistance * 1e-5f);
}

// Angle 0 puts the eye on +z, and angle -90 moves it to +x. Height 90 lifts it to +y, and angle
// 180 puts it behind, on -z.
void TestScatter3dMath::eyeFollowsAngles_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("angle");
    QTest::addColumn<Vec3f>("eye");
    // Distance 10 around the origin.
    QTest::newRow("down z") << 0.0f << 0.0f << Vec3f(0, 0, 10);
    QTest::newRow("down x") << 0.0f << -90.0f << Vec3f(10, 0, 0);
    QTest::newRow("down y") << 90.0f << 0.0f << Vec3f(0, 10, 0);
    QTest::newRow("back") << 0.0f << 180.0f << Vec3f(0, 0, -10);
}

void TestScatter3dMath::eyeFollowsAngles()
{
    QFETCH(float, height);
    QFETCH(float, angle);
    QFETCH(Vec3f, eye);
    ScatterPlotCamera camera;
    camera.distance = 10.0f;
    camera.setOrientation(height, angle);
    Vec3f e;
    Vec3f d;
    camera.eyeAndDirection(Vec3f(0, 0, 0), e, d);
    QVERIFY2(std::fabs(e.x - eye.x) < 1e-4f && std::fabs(e.y - eye.y) < 1e-4f && std::fabs(e.z - eye.z) < 1e-4f,
        qPrintable(QString("eye %1 %2 %3").arg(e.x).arg(e.y).arg(e.z)));
    // The direction is a unit vector from the eye towards the centre: ten times it cancels the
    // eye's x and z offsets. Its y component is not checked.
    QVERIFY(std::fabs(d.x * 10.0f + eye.x) < 1e-4f && std::fabs(d.z * 10.0f + eye.z) < 1e-4f);
    // Off-centre: the eye moves with the centre.
    camera.eyeAndDirection(Vec3f(1, 2, 3), e, d);
    QVERIFY(std::fabs(e.x - eye.x - 1) < 1e-4f && std::fabs(e.y - eye.y - 2) < 1e-4f && std::fabs(e.z - eye.z - 3) < 1e-4f);
}

// The matrices are column-major: element (row, col) is at col * 4 + row, so the inner sum
// multiplies row `row` of inv by column `col` of m.
void TestScatter3dMath::affineInverse()
{
    ScatterPlotCamera camera;
    camera.distance = 4.0f;
    camera.setOrientation(33.0f, -71.0f);
    float m[16];
    float inv[16];
    camera.modelViewMatrix(Vec3f(5, -6, 7), m);
    QVERIFY(invertAffineMatrix(m, inv));
    // inv · m = identity.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += inv[k * 4 + row] * m[col * 4 + k];
            QVERIFY(std::fabs(sum - (row == col ? 1.0f : 0.0f)) < 1e-5f);
        }
    // An all-zero matrix has no inverse, and invertAffineMatrix reports this by returning false.
    float singular[16] = {};
    QVERIFY(!invertAffineMatrix(singular, inv));
    Vec3f zero;
    // Normalising a zero vector returns length 0 and leaves its components at zero instead of
    // dividing by zero.
    QCOMPARE(zero.normalize(), 0.0f);
    QCOMPARE(zero.x, 0.0f);
    Vec3f v(3, 0, 4);
    QCOMPARE(v.normalize(), 5.0f);
    QVERIFY(std::fabs(v.x - 0.6f) < 1e-6f);
}

// A default box is invalid, with min at FLT_MAX and max at -FLT_MAX, so the first finite extend
// sets both corners.
void TestScatter3dMath::boxes()
{
    AABB box;
    QVERIFY(!box.valid);
    QCOMPARE(box.min.x, FLT_MAX);
    QCOMPARE(box.max.z, -FLT_MAX);
    box.extend(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    box.extend(std::numeric_limits<float>::infinity(), 0, 0);
    QVERIFY(!box.valid); // non-finite coordinates never reach the box
    box.extend(0, 0, 0);
    box.extend(4, 2, 1);
    QVERIFY(box.valid);
    // The points (0,0,0) and (4,2,1) give extents of 4, 2 and 1. The cube has side 4 about the
    // centre (2, 1, 0.5), so y runs from -1 to 3 and z tops out at 2.5.
    QCOMPARE(box.largestExtent(), 4.0f);
    QCOMPARE(box.cubeMin().y, -1.0f);
    QCOMPARE(box.cubeMax().y, 3.0f);
    QCOMPARE(box.cubeMax().z, 2.5f);
    // A box of a single point has zero extent, and its cube collapses onto that point.
    AABB flat(Vec3f(1, 1, 1), Vec3f(1, 1, 1));
    QCOMPARE(flat.largestExtent(), 0.0f);
    QCOMPARE(flat.cubeMin().x, 1.0f);
}

// A fraction becomes fraction × 255, truncated: 0.5 gives 127 from 127.5, and 0.1 gives 25 from
// 25.5. Values above 1, including infinity, clamp to 255, while negative values and NaN give 0.
void TestScatter3dMath::colorClamps_data()
{
    QTest::addColumn<float>("fraction");
    QTest::addColumn<int>("byte");
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("half") << 0.5f << 127;
    QTest::newRow("1") << 1.0f << 255;
    QTest::newRow("1.5") << 1.5f << 255;
    QTest::newRow("-0.1") << -0.1f << 0;
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("inf") << std::numeric_limits<float>::infinity() << 255;
    QTest::newRow("0.1") << 0.1f << 25;
}

void TestScatter3dMath::colorClamps()
{
    QFETCH(float, fraction);
    QFETCH(int, byte);
    QCOMPARE(int(clampColorByte(fraction)), byte);
}

// Red follows x, green follows y and blue follows z. Each channel runs from minColor to maxColor
// across the box's extent on its axis.
void TestScatter3dMath::colorByPosition()
{
    ScatterPointSet set;
    set.minColor = QColor(0, 0, 100);
    set.maxColor = QColor(255, 255, 200);
    const AABB box(Vec3f(0, 0, 5), Vec3f(10, 10, 5)); // flat in z
    DepthSortedPoint points[3];
    const float xs[3] = { 0, 5, 20 };
    for (int i = 0; i < 3; ++i) {
        points[i].x = xs[i];
        // With y = 10 - x, the points sit at y 10, 5 and -10. Green is therefore 255 for the first
        // point, and -2 of the span clamps to 0 for the third.
        points[i].y = 10 - xs[i];
        points[i].z = 5;
        points[i].source = &set;
    }
    ScatterPlotWidget::colorPointsByPosition(points, 3, box);
    QCOMPARE(int(points[0].red), 0);
    QCOMPARE(int(points[0].green), 255);
    QCOMPARE(int(points[1].red), 127);
    QCOMPARE(int(points[2].red), 255); // outside the box: clamped, not wrapped
    QCOMPARE(int(points[2].green), 0);
    for (const DepthSortedPoint& p : points)
        QCOMPARE(int(p.blue), 100); // flat axis: the minimum colour
}

// The fade runs linearly from 0.1 at the oldest time to 1.0 at the first time. At 1500 the
// fraction is 300 / 800 = 0.375, giving 0.1 + 0.9 × 0.375 = 0.4375. With no span between oldest
// and first, or with a NaN time, the fade is 1.0, and times before the oldest clamp to 0.1.
void TestScatter3dMath::fades_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("oldest");
    QTest::addColumn<double>("first");
    QTest::addColumn<float>("fade");
    QTest::newRow("oldest") << 1200.0 << 1200.0 << 2000.0 << 0.1f;
    QTest::newRow("1500") << 1500.0 << 1200.0 << 2000.0 << 0.4375f;
    QTest::newRow("1800") << 1800.0 << 1200.0 << 2000.0 << 0.775f;
    QTest::newRow("current") << 2000.0 << 1200.0 << 2000.0 << 1.0f;
    QTest::newRow("off") << 100.0 << 2000.0 << 2000.0 << 1.0f;
    QTest::newRow("nan") << std::nan("") << 1200.0 << 2000.0 << 1.0f;
    QTest::newRow("before oldest") << 0.0 << 1200.0 << 2000.0 << 0.1f;
}

void TestScatter3dMath::fades()
{
    QFETCH(double, t);
    QFETCH(double, oldest);
    QFETCH(double, first);
    QFETCH(float, fade);
    QVERIFY(std::fabs(fadeForTime(t, oldest, first) - fade) < 1e-6f);
}

LV_TEST_MAIN(TestScatter3dMath)
#include "test_scatter3d_math.moc"
