// What the 3D view puts on the screen, read back from the GL framebuffer under Xvfb: points of
// every colour mode at their projected pixels, depth order following the camera, every axis
// label drawn at its depth before the points, a background image with transparency blended,
// heat maps adding up and read through the colour ramp, and a broken shader reported once
// while the rest of the scene is drawn.
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include <QMdiSubWindow>
#include "builds/newest/GlewHeatMapRenderer.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGLFramebufferObject>
#include <QLineF>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// The GL view draws once X has mapped its own native window, a little after the window.
bool shown(ScatterPlotWindow* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 100 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    return window->widget()->testAttribute(Qt::WA_Mapped);
}

QString describe(QRgb p)
{
    return QString("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

bool near(QRgb p, const QColor& c, int tolerance)
{
    return qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance
        && qAbs(qBlue(p) - c.blue()) <= tolerance;
}

// Pixels of the rectangle as dark as text or grid lines.
int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            dark += qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    return dark;
}

// The data of the box from 0 to 9 on every axis.
const char* const CubeQuery = "SELECT * FROM pts WHERE grp = 'cube'";
}

class TestScatterPlotRender : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onePointPerColorMode_data();
    void onePointPerColorMode();
    void depthOrderFollowsCamera();
    void everyTickLabelIsDrawn_data();
    void everyTickLabelIsDrawn();
    void labelBehindANearerPointIsCovered();
    void labelBeforeAFartherPointShows();
    void backgroundWithTransparencyIsBlended();
    void heatMapAddsUpAndReadsRampUpwards();
    void missingShaderIsReportedOnce();

private:
    ScatterPlotWindow* open(const QStringList& queries, bool heatMap = false);
    QImage frame(ScatterPlotWindow* window);
    QPoint pixelOf(ScatterPlotWindow* window, double x, double y, double z);
    // The box 0..9 with planes and a second tab of one red point on the line from the eye of
    // `camera` through `anchor`, `along` of the way to the eye (negative: beyond the anchor);
    // null unless the point lies inside the box.
    ScatterPlotWindow* openCubeAndRedPoint(const ScatterPlotCamera& camera, const Vec3f& anchor, float along);
    // Where the label `text` anchored at `anchor` was drawn in the last frame.
    QRect drawnLabelRect(ScatterPlotWindow* window, const Vec3f& anchor, const QString& text);
    QString writeRamp();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    Lumivane* m_main = nullptr;
    QString m_db;
};

void TestScatterPlotRender::init()
{
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = MainWindowFixture::start();
    m_main->resize(1200, 1000);
    m_db = m_dir->path() + "/points.sqlite";
    QVERIFY(TestSupport::execOnDatabase(m_db,
        QStringList { "CREATE TABLE pts (grp TEXT, PositionX REAL, PositionY REAL, PositionZ REAL, "
                      "Intensity REAL, Color TEXT, TimestampNumeric REAL)",
            "INSERT INTO pts VALUES ('a', 0, 0, 0, 0.5, '#ff0000', 0)",
            "INSERT INTO pts VALUES ('a', 10, 10, 10, 1.0, 'nosuchcolour', 0)",
            "INSERT INTO pts VALUES ('b', 0, 0, 1, 0.1, NULL, 0)",
            "INSERT INTO pts VALUES ('c', 0, 0, 0, 0.1, NULL, 0)",
            "INSERT INTO pts VALUES ('c', 0, 0, 0, 0.1, NULL, 0)",
            "INSERT INTO pts VALUES ('c', 10, 0, 10, 0.1, NULL, 0)",
            "INSERT INTO pts VALUES ('cube', 0, 0, 0, 0.1, NULL, 0)",
            "INSERT INTO pts VALUES ('cube', 9, 9, 9, 0.1, NULL, 0)" }));
    QVERIFY(m_main->loadDatabase(m_db));
}

void TestScatterPlotRender::cleanup()
{
    m_main->closeAllWorkspaceWindows();
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

ScatterPlotWindow* TestScatterPlotRender::open(const QStringList& queries, bool heatMap)
{
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << m_db;
    ScatterPlotWindow* window = m_main->createScatterPlotWindow(queries, databases, heatMap);
    window->showPlanesCheckBox->setChecked(false);
    window->widget()->setClearColor(Qt::white);
    // A view wide enough for the whole box: the fitted distance frames it vertically.
    if (QWidget* frame = Workspace::frameOf(window))
        frame->resize(1000, 700);
    return window;
}

QImage TestScatterPlotRender::frame(ScatterPlotWindow* window)
{
    window->widget()->updateGL();
    return window->widget()->grabFrameBuffer();
}

QPoint TestScatterPlotRender::pixelOf(ScatterPlotWindow* window, double x, double y, double z)
{
    const ScatterPlotWidget::FrameStats& f = window->widget()->lastFrame();
    QPointF pixel(-1, -1);
    window->widget()->projectToWidget(
        Vec3f(float(x - f.originX), float(y - f.originY), float(z - f.originZ)), pixel);
    return QPoint(int(pixel.x()), int(pixel.y()));
}

ScatterPlotWindow* TestScatterPlotRender::openCubeAndRedPoint(const ScatterPlotCamera& camera,
    const Vec3f& anchor, float along)
{
    ScatterPlotCamera fitted = camera;
    fitted.fitIfPending(9.0f);
    Vec3f eye, direction;
    fitted.eyeAndDirection(Vec3f(4.5f, 4.5f, 4.5f), eye, direction);
    const Vec3f p = anchor + (eye - anchor) * along;
    if (!(p.x > 0 && p.x < 9 && p.y > 0 && p.y < 9 && p.z > 0 && p.z < 9))
        return nullptr;
    const QString point = QString("SELECT %1 AS PositionX, %2 AS PositionY, %3 AS PositionZ")
                              .arg(double(p.x), 0, 'g', 9).arg(double(p.y), 0, 'g', 9).arg(double(p.z), 0, 'g', 9);
    ScatterPlotWindow* window = open({ CubeQuery, point });
    if (!shown(window))
        return nullptr;
    window->showPlanesCheckBox->setChecked(true);
    window->widget()->camera().setOrientation(camera.height, camera.angle);
    ScatterPlotPointTab* tab = window->tabs().at(1);
    tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    tab->fixedRGBColorComboBox->selectColor(Qt::red);
    frame(window);
    return window->widget()->lastFrame().unionBox.max.x == 9.0f ? window : nullptr;
}

QRect TestScatterPlotRender::drawnLabelRect(ScatterPlotWindow* window, const Vec3f& anchor,
    const QString& text)
{
    QPointF at;
    window->widget()->projectToWidget(anchor, at);
    QRect best;
    double bestDistance = 1e9;
    for (const ScatterPlotWidget::DrawnLabel& l : window->widget()->drawnLabels()) {
        const double d = QLineF(l.rect.bottomLeft(), at).length();
        if (l.text == text && d < bestDistance) {
            bestDistance = d;
            best = l.rect.toRect();
        }
    }
    return best;
}

// A ramp whose red grows from 0 at the bottom to 255 at the top, blue the other way.
QString TestScatterPlotRender::writeRamp()
{
    QImage ramp(4, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4; ++x)
            ramp.setPixel(x, y, qRgba(255 - y, 0, y, 255));
    const QString path = m_dir->path() + "/ramp.png";
    ramp.save(path);
    return path;
}

void TestScatterPlotRender::onePointPerColorMode_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QColor>("atOrigin");
    QTest::addColumn<QColor>("atTen");
    QTest::newRow("by position") << 0 << QColor(255, 0, 0) << QColor(0, 0, 255);
    QTest::newRow("fixed") << 1 << QColor(0, 255, 0) << QColor(0, 255, 0);
    // The word that is no colour gives no point: the background shows.
    QTest::newRow("colour column") << 2 << QColor(255, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("fixed intensity") << 3 << QColor(25, 0, 230) << QColor(25, 0, 230);
    // Full intensity reads the top of the ramp, not its bottom.
    QTest::newRow("intensity column") << 4 << QColor(127, 0, 128) << QColor(255, 0, 0);
}

void TestScatterPlotRender::onePointPerColorMode()
{
    QFETCH(int, page);
    QFETCH(QColor, atOrigin);
    QFETCH(QColor, atTen);
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'a'" });
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    tab->tabWidget->setCurrentIndex(page);
    tab->pointRadiusSpinBox->setValue(16);
    tab->minColorComboBox->selectColor(Qt::red);
    tab->maxColorComboBox->selectColor(Qt::blue);
    tab->fixedRGBColorComboBox->selectColor(Qt::green);
    selectComboBoxText(tab->intensityByColumnComboBox, "Intensity");
    const QString ramp = writeRamp();
    QVERIFY(tab->loadHeatMapTexture1(ramp));
    QVERIFY(tab->loadHeatMapTexture2(ramp));
    frame(window);
    const QImage image = frame(window);
    QCOMPARE(window->widget()->lastFrame().pointsDrawn, page == 2 ? 1 : 2);
    const QPoint origin = pixelOf(window, 0, 0, 0);
    const QPoint ten = pixelOf(window, 10, 10, 10);
    QVERIFY(image.rect().contains(origin) && image.rect().contains(ten));
    QVERIFY((origin - ten).manhattanLength() > 40);
    QVERIFY2(near(image.pixel(origin), atOrigin, 12),
        qPrintable(describe(image.pixel(origin)) + " at the origin"));
    QVERIFY2(near(image.pixel(ten), atTen, 12), qPrintable(describe(image.pixel(ten)) + " at (10, 10, 10)"));
}

void TestScatterPlotRender::depthOrderFollowsCamera()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'a' AND PositionX = 0",
        "SELECT * FROM pts WHERE grp = 'b'" });
    QVERIFY(shown(window));
    const QColor colours[2] = { Qt::red, Qt::blue };
    for (int i = 0; i < 2; ++i) {
        ScatterPlotPointTab* tab = window->tabs().at(i);
        tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
        tab->fixedRGBColorComboBox->selectColor(colours[i]);
        tab->pointRadiusSpinBox->setValue(20);
    }
    // Looking down Z from +z the blue point (z = 1) is in front ...
    window->actionCamera->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    QVERIFY(window->zAxisRadioButton->isVisible());
    // On the button's indicator: the rest of its width takes no clicks.
    QTest::mouseClick(window->zAxisRadioButton, Qt::LeftButton, Qt::NoModifier,
        QPoint(6, window->zAxisRadioButton->height() / 2));
    QVERIFY(window->zAxisRadioButton->isChecked());
    QCOMPARE(window->widget()->camera().angle, 0.0f);
    frame(window);
    QImage image = frame(window);
    QPoint p = pixelOf(window, 0, 0, 0.5);
    QVERIFY2(near(image.pixel(p), Qt::blue, 12), qPrintable(describe(image.pixel(p))));
    // ... and from behind the red one (z = 0).
    window->userDefinedCameraAngleSpinbox->setValue(180);
    QVERIFY(window->userDefinedRadioButton->isChecked());
    image = frame(window);
    p = pixelOf(window, 0, 0, 0.5);
    QVERIFY2(near(image.pixel(p), Qt::red, 12), qPrintable(describe(image.pixel(p))));
}

void TestScatterPlotRender::everyTickLabelIsDrawn_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("xLabels"); // null: not listed, only the ends checked
    QTest::newRow("10") << 10 << QStringList { "0.00", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00",
        "7.00", "8.00", "9.00" };
    QTest::newRow("99") << 99 << QStringList();
}

void TestScatterPlotRender::everyTickLabelIsDrawn()
{
    QFETCH(int, ticks);
    QFETCH(QStringList, xLabels);
    ScatterPlotWindow* window = open({ CubeQuery });
    QVERIFY(shown(window));
    window->showPlanesCheckBox->setChecked(true);
    window->ticksPerPlaneSpinbox->setValue(ticks);
    frame(window);
    const QImage image = frame(window);
    const std::vector<ScatterPlotWidget::DrawnLabel>& drawn = window->widget()->drawnLabels();
    // The three axis names and t labels on each axis, however close together they fall.
    QCOMPARE(int(drawn.size()), 3 + 3 * ticks);
    QCOMPARE(window->widget()->lastFrame().labels, 3 + 3 * ticks);
    QStringList texts;
    for (const ScatterPlotWidget::DrawnLabel& label : drawn)
        texts << label.text;
    QCOMPARE(texts, window->widget()->lastLabelTexts());
    QCOMPARE(texts.mid(0, 3), (QStringList { "X", "Y", "Z" }));
    QStringList x;
    for (int i = 3; i < texts.size(); i += 3)
        x << texts.at(i);
    QCOMPARE(x.size(), ticks);
    QCOMPARE(x.first(), QString("0.00"));
    QCOMPARE(x.last(), QString("9.00"));
    if (!xLabels.isEmpty())
        QCOMPARE(x, xLabels);
    // Each of them shows on the view.
    for (std::size_t i = 0; ticks <= 10 && i < drawn.size(); ++i)
        QVERIFY2(darkPixels(image, drawn[i].rect.toRect()) > 0, qPrintable(drawn[i].text));
}

void TestScatterPlotRender::labelBehindANearerPointIsCovered()
{
    // The X label "4.00" of the box 0..9 stands at (4, -0.1, 0). A point of the box on the
    // line from it to the eye is nearer to the camera and must hide it.
    const ScatterPlotCamera camera;
    const Vec3f label(4.0f, -0.1f, 0.0f);
    ScatterPlotWindow* window = openCubeAndRedPoint(camera, label, 0.15f);
    QVERIFY(window);
    ScatterPlotPointTab* tab = window->tabs().at(1);

    const auto labelRect = [&]() { return drawnLabelRect(window, label, "4.00"); };
    // A point too small to cover it: the label shows.
    tab->pointRadiusSpinBox->setValue(1);
    QImage image = frame(window);
    QRect rect = labelRect();
    QVERIFY(!rect.isEmpty());
    QVERIFY2(darkPixels(image, rect) >= 5, qPrintable(QString::number(darkPixels(image, rect))));
    // A point over the whole label: not a letter of it shows through.
    tab->pointRadiusSpinBox->setValue(80);
    image = frame(window);
    rect = labelRect();
    QCOMPARE(darkPixels(image, rect), 0);
    QVERIFY2(near(image.pixel(rect.center()), Qt::red, 12), qPrintable(describe(image.pixel(rect.center()))));
}

void TestScatterPlotRender::labelBeforeAFartherPointShows()
{
    // Seen from below and from the side of the lowest X and Z, the X label "4.00" of the box
    // 0..9 at (4, -0.1, 0) stands in front of the box. A point inside the box on the line from
    // the eye through the label is farther away; drawn after the label, only the label's depth
    // keeps it from painting over the letters.
    ScatterPlotCamera camera;
    camera.setOrientation(-30.0f, 135.0f);
    const Vec3f label(4.0f, -0.1f, 0.0f);
    ScatterPlotWindow* window = openCubeAndRedPoint(camera, label, -0.3f);
    QVERIFY(window);
    ScatterPlotPointTab* tab = window->tabs().at(1);

    // A point too small to reach the label: its letters (and the grid lines behind them).
    tab->pointRadiusSpinBox->setValue(1);
    QImage image = frame(window);
    QRect rect = drawnLabelRect(window, label, "4.00");
    QVERIFY(!rect.isEmpty());
    const int alone = darkPixels(image, rect);
    QVERIFY2(alone >= 5, qPrintable(QString::number(alone)));
    // A point over the whole label, but behind it: every letter still shows, red around them.
    tab->pointRadiusSpinBox->setValue(80);
    image = frame(window);
    rect = drawnLabelRect(window, label, "4.00");
    const int withPoint = darkPixels(image, rect);
    QVERIFY2(withPoint >= alone - alone / 10,
        qPrintable(QString("%1 dark pixels of %2").arg(withPoint).arg(alone)));
    int red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            red += near(image.pixel(x, y), Qt::red, 12);
    QVERIFY2(red > 0, "the point does not reach the label");
}

void TestScatterPlotRender::backgroundWithTransparencyIsBlended()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'a'" });
    QVERIFY(shown(window));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255, 128));
    const QString path = m_dir->path() + "/halfblue.png";
    QVERIFY(picture.save(path));
    QVERIFY(window->widget()->loadBackgroundImage(path));
    frame(window);
    const QImage image = frame(window);
    // Half blue over the white clear colour, not opaque blue.
    QVERIFY2(near(image.pixel(5, 5), QColor(127, 127, 255), 12), qPrintable(describe(image.pixel(5, 5))));
}

void TestScatterPlotRender::heatMapAddsUpAndReadsRampUpwards()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'c'" }, true);
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
    QCOMPARE(tab->intensityFixedSpinBox->value(), 0.1);
    const QString ramp = writeRamp();
    QVERIFY(tab->loadHeatMapTexture1(ramp));
    auto* renderer = dynamic_cast<GlewHeatMapRenderer*>(window->widget()->heatMapRenderer());
    QVERIFY(renderer);

    // Accumulated: the two points at the origin add up to 0.2, the single one stays 0.1.
    renderer->setResolveEnabled(false);
    frame(window);
    QVERIFY(renderer->program() != 0);
    QVERIFY(renderer->framebuffer() && renderer->framebuffer()->isValid());
    window->widget()->makeCurrent();
    const QImage accumulated = renderer->framebuffer()->toImage();
    QCOMPARE(accumulated.size(), QSize(512, 512));
    const QSize view = window->widget()->size();
    const auto inFramebuffer = [&](const QPoint& p) {
        return QPoint(p.x() * 512 / view.width(), p.y() * 512 / view.height());
    };
    const QPoint pair = inFramebuffer(pixelOf(window, 0, 0, 0));
    const QPoint single = inFramebuffer(pixelOf(window, 10, 0, 10));
    QVERIFY2(qAbs(qRed(accumulated.pixel(pair)) - 51) <= 3, qPrintable(describe(accumulated.pixel(pair))));
    QVERIFY2(qAbs(qRed(accumulated.pixel(single)) - 25) <= 2, qPrintable(describe(accumulated.pixel(single))));
    QCOMPARE(qAlpha(accumulated.pixel(pair)), 255);

    // Resolved once for the set, through the ramp read from its bottom.
    renderer->setResolveEnabled(true);
    const QImage image = frame(window);
    QCOMPARE(renderer->resolveCount(), 1);
    const QPoint pairOnScreen = pixelOf(window, 0, 0, 0);
    QVERIFY2(near(image.pixel(pairOnScreen), QColor(51, 0, 204), 10), qPrintable(describe(image.pixel(pairOnScreen))));
    const QPoint singleOnScreen = pixelOf(window, 10, 0, 10);
    QVERIFY2(near(image.pixel(singleOnScreen), QColor(25, 0, 230), 10), qPrintable(describe(image.pixel(singleOnScreen))));
    // Away from the points the heat map covers nothing.
    QVERIFY(near(image.pixel(5, 5), Qt::white, 2));
}

void TestScatterPlotRender::missingShaderIsReportedOnce()
{
    QVERIFY(QFile::remove("Shaders/HeatMap.fsh"));
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'c'",
        "SELECT * FROM pts WHERE grp = 'a'" }, true);
    QVERIFY(shown(window));
    ScatterPlotPointTab* plain = window->tabs().at(1);
    plain->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    plain->fixedRGBColorComboBox->selectColor(Qt::green);
    plain->pointRadiusSpinBox->setValue(16);
    m_prompts->answerButton(QMessageBox::Ok);
    // Many repaints, from the timer and by hand: one message, after the paint returned.
    frame(window);
    QCOMPARE(m_prompts->asked.size(), 0);
    QTest::qWait(200);
    for (int i = 0; i < 5; ++i)
        frame(window);
    QTest::qWait(100);
    QCOMPARE(m_prompts->titles(), QStringList("Failed to link shaders"));
    QVERIFY(m_prompts->asked.at(0).text.contains("Shaders/HeatMap.fsh"));
    auto* renderer = dynamic_cast<GlewHeatMapRenderer*>(window->widget()->heatMapRenderer());
    QVERIFY(renderer->isDisabled());
    QCOMPARE(renderer->program(), 0u);
    QVERIFY(!renderer->framebuffer());
    // The rest of the scene is drawn: the green point of the other tab.
    const QImage image = frame(window);
    const QPoint p = pixelOf(window, 10, 0, 10);
    QVERIFY2(near(image.pixel(p), Qt::green, 12), qPrintable(describe(image.pixel(p))));
}

LV_TEST_MAIN(TestScatterPlotRender)
#include "test_scatterplot_render.moc"
