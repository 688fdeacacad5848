// lumivane-build-1018's heat map through Qt's shader classes, read back from the GL framebuffer
// under Xvfb: the extension and entry-point checks, one 512 × 512 framebuffer per heat-map tab
// that follows the tab's page, all tabs added up before any is drawn through the ramp, long
// point spans drawn in chunks, and every build problem reported once after the paint.
#include "support/HeatMapFixture.h"
#include "support/TestSupport.h"

#include "builds/1018/Profile1018.h"
#include "core/BuildProfile.h"
#include "widgets/StartupTips.h"

#include <QGLContext>
#include <QGLFramebufferObject>
#include <QGLShaderProgram>
#include <QMdiSubWindow>

using namespace HeatMapFixture;

namespace {
// The four extension names the heat map needs, one blank apart; the "all four" row expects them to
// pass.
const char* const AllFour = "GL_EXT_framebuffer_object GL_ARB_vertex_shader GL_ARB_fragment_shader "
                            "GL_ARB_shader_objects";

// A fragment shader that links but has no colour ramp.
const char* const FragmentWithoutRamp = "#version 110\n"
                                        "uniform sampler2D intensitySampler;\n"
                                        "varying vec2 intensityCoord;\n"
                                        "void main() { gl_FragColor = texture2D(intensitySampler, intensityCoord); }\n";
}

// Each slot gets a fresh folder, prompts and main window from init(), and cleanup() fails the slot
// if a scripted prompt was left unanswered.
class TestB1018HeatMap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void extensionCheck_data();
    void extensionCheck();
    void entryPointTable_data();
    void entryPointTable();
    void heatMapShowsTheRampWherePointsAre();
    void eachHeatMapTabHasItsOwnFramebuffer();
    void restoredTabsGetFramebuffersAtFirstUse();
    void spanOfMoreThan2047PointsIsDrawnWhole();
    void problemIsReportedOnceAndTheSceneDrawn_data();
    void problemIsReportedOnceAndTheSceneDrawn();

private:
    ScatterPlotWindow* open(const QStringList& queries, bool heatMap = true);
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    Lumivane* m_main = nullptr;
    QString m_db;
    QString m_ramp;
};

void TestB1018HeatMap::init()
{
    // Relative paths used later, such as Shaders/HeatMap.fsh in the problem test, resolve against
    // the process working directory.
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = new Lumivane;
    // Code that reaches the main window through g_mainWindow or WindowHost finds this instance;
    // cleanup() resets both after deleting it.
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    // Startup tips among the main window's children are deleted before it is shown.
    for (StartupTips* tips : m_main->findChildren<StartupTips*>())
        delete tips;
    m_main->resize(1200, 1000);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_db = m_dir->path() + "/points.sqlite";
    QVERIFY(TestSupport::execOnDatabase(m_db, pointTable()));
    QVERIFY(loadForBareWindows(m_main, m_db));
    // The ramp written here is what open() and the other tests load into each tab's heat-map
    // texture.
    m_ramp = writeRamp(m_dir->path());
}

void TestB1018HeatMap::cleanup()
{
    // Windows are closed while the main window still exists; only then is it deleted and the
    // globals reset.
    m_main->workspace()->closeAllWindows();
    delete m_main;
    m_main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    // A prompt answer that was scripted but never asked for fails the slot here.
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

ScatterPlotWindow* TestB1018HeatMap::open(const QStringList& queries, bool heatMap)
{
    // Loads the same ramp into both texture slots of every tab, so each heat-map tab has a ramp
    // before its first paint.
    ScatterPlotWindow* window = openWindow(m_main, queries, m_db, heatMap);
    for (ScatterPlotPointTab* tab : window->tabs()) {
        tab->loadHeatMapTexture1(m_ramp);
        tab->loadHeatMapTexture2(m_ramp);
    }
    return window;
}

void TestB1018HeatMap::extensionCheck_data()
{
    QTest::addColumn<QByteArray>("extensions");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("expected");
    QTest::newRow("all four") << QByteArray(AllFour) << false << true;
    QTest::newRow("among others, blanks around")
        << QByteArray("  GL_ARB_multitexture GL_ARB_shader_objects  GL_EXT_framebuffer_object "
                      "GL_ARB_fragment_shader GL_EXT_bgra GL_ARB_vertex_shader ")
        << false << true;
    QTest::newRow("one missing")
        << QByteArray("GL_EXT_framebuffer_object GL_ARB_fragment_shader GL_ARB_shader_objects") << false << false;
    QTest::newRow("only the start of a longer name")
        << QByteArray("GL_EXT_framebuffer_object GL_ARB_vertex_shader_tessellator GL_ARB_fragment_shader "
                      "GL_ARB_shader_objects")
        << false << false;
    QTest::newRow("only the end of a longer name")
        << QByteArray("GL_EXT_framebuffer_object XGL_ARB_vertex_shader GL_ARB_fragment_shader "
                      "GL_ARB_shader_objects")
        << false << false;
    QTest::newRow("empty") << QByteArray("") << false << false;
    QTest::newRow("null") << QByteArray() << true << false;
}

void TestB1018HeatMap::extensionCheck()
{
    QFETCH(QByteArray, extensions);
    QFETCH(bool, isNull);
    QFETCH(bool, expected);
    // The null row passes a null pointer rather than an empty string, and the check must answer
    // false for it. The two "longer name" rows require whole names: one that only begins or ends
    // with a required name does not count.
    QCOMPARE(hasHeatMapExtensions(isNull ? nullptr : extensions.constData()), expected);
}

void TestB1018HeatMap::entryPointTable_data()
{
    QTest::addColumn<QString>("unresolved");
    QTest::addColumn<bool>("activeTexture");
    QTest::addColumn<bool>("expected");
    QTest::newRow("all resolve") << QString() << true << true;
    QTest::newRow("first missing") << "glGenFramebuffersEXT" << true << false;
    QTest::newRow("last missing") << "glUnmapBuffer" << true << false;
    // Every name resolves in this row, yet the result must be false because the activeTexture flag
    // is off.
    QTest::newRow("unit selection not available") << QString() << false << false;
}

void TestB1018HeatMap::entryPointTable()
{
    QFETCH(QString, unresolved);
    QFETCH(bool, activeTexture);
    QFETCH(bool, expected);
    QStringList asked;
    // The resolver returns a non-null address for every name except the one the row leaves
    // unresolved; the static keeps that address valid.
    static int dummy = 0;
    const bool resolved = resolveHeatMapEntryPoints(
        [&](const char* name) -> void* {
            asked << name;
            return unresolved == name ? nullptr : &dummy;
        },
        activeTexture);
    QCOMPARE(resolved, expected);
    // Every entry point is asked for even when the first one fails, so the count equals
    // HeatMapEntryPointCount in all rows; the order is fixed, with glGenFramebuffersEXT first,
    // glActiveTexture eleventh and glUnmapBuffer last.
    QCOMPARE(asked.size(), HeatMapEntryPointCount);
    QCOMPARE(asked.first(), QString("glGenFramebuffersEXT"));
    QCOMPARE(asked.at(10), QString("glActiveTexture"));
    QCOMPARE(asked.last(), QString("glUnmapBuffer"));
}

void TestB1018HeatMap::heatMapShowsTheRampWherePointsAre()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'c'" });
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    QVERIFY(renderer);
    QCOMPARE(renderer->profile().framebufferSize, 512);

    // Added up: the two points at the origin give 0.2, the single one 0.1.
    renderer->setResolveEnabled(false);
    // With the ramp pass off, the frame leaves the summed intensities in the tab's framebuffer:
    // 0.2 × 255 = 51 for the pair and 0.1 × 255 = 25.5, read as 25, for the single point, with
    // tolerances of 3 and 2.
    frame(window);
    QVERIFY(renderer->program() && renderer->program()->isLinked());
    QGLFramebufferObject* framebuffer = renderer->framebuffer(&tab->points());
    QVERIFY(framebuffer && framebuffer->isValid());
    // The widget's GL context must be current before the framebuffer can be read back into an
    // image.
    window->widget()->makeCurrent();
    const QImage accumulated = framebuffer->toImage();
    QCOMPARE(accumulated.size(), QSize(512, 512));
    const QSize view = window->widget()->size();
    // Maps a view pixel into the 512 × 512 framebuffer by scaling each axis with truncating
    // integer division; in a view 1000 pixels wide, x = 500 maps to 256.
    const auto inFramebuffer = [&](const QPoint& p) {
        return QPoint(p.x() * 512 / view.width(), p.y() * 512 / view.height());
    };
    const QPoint pair = inFramebuffer(pixelOf(window, 0, 0, 0));
    const QPoint single = inFramebuffer(pixelOf(window, 10, 0, 10));
    QVERIFY2(qAbs(qRed(accumulated.pixel(pair)) - 51) <= 3, qPrintable(describe(accumulated.pixel(pair))));
    QVERIFY2(qAbs(qRed(accumulated.pixel(single)) - 25) <= 2, qPrintable(describe(accumulated.pixel(single))));

    // Drawn through the ramp, read from its bottom; the rest of the view stays the scene's.
    renderer->setResolveEnabled(true);
    // With the ramp on there is one resolve for the one heat-map tab; red follows the summed value
    // and blue its complement, 51 + 204 = 255 and 25 + 230 = 255.
    const QImage image = frame(window);
    QCOMPARE(renderer->resolveCount(), 1);
    QVERIFY2(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(51, 0, 204), 10),
        qPrintable(describe(image.pixel(pixelOf(window, 0, 0, 0)))));
    QVERIFY2(near(image.pixel(pixelOf(window, 10, 0, 10)), QColor(25, 0, 230), 10),
        qPrintable(describe(image.pixel(pixelOf(window, 10, 0, 10)))));
    // The corner at (5, 5) holds no points and keeps the scene's white.
    QVERIFY(near(image.pixel(5, 5), Qt::white, 2));
    QVERIFY(m_prompts->asked.isEmpty());
    // Only when LV_SCREENSHOT_DIR is set is the final frame saved there; the checks above do not
    // depend on it.
    if (qEnvironmentVariableIsSet("LV_SCREENSHOT_DIR"))
        image.save(qEnvironmentVariable("LV_SCREENSHOT_DIR") + "/heatmap-1018.png");
}

void TestB1018HeatMap::eachHeatMapTabHasItsOwnFramebuffer()
{
    // The two queries split group c by PositionX, putting the pair at the origin in the first tab
    // and the single point at (10, 0, 10) in the second.
    ScatterPlotWindow* window = open({ "SELECT * FROM pts WHERE grp = 'c' AND PositionX = 0",
        "SELECT * FROM pts WHERE grp = 'c' AND PositionX = 10" });
    QVERIFY(shown(window));
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    ScatterPlotPointTab* first = window->tabs().at(0);
    ScatterPlotPointTab* second = window->tabs().at(1);

    // Each tab adds up into its own framebuffer: the first holds only the pair, the second only
    // the single point; both are drawn after both are added up.
    renderer->setResolveEnabled(false);
    frame(window);
    // One framebuffer per heat-map tab, two distinct objects, each 512 × 512.
    QCOMPARE(renderer->framebufferCount(), 2);
    QGLFramebufferObject* a = renderer->framebuffer(&first->points());
    QGLFramebufferObject* b = renderer->framebuffer(&second->points());
    QVERIFY(a && b && a != b);
    QCOMPARE(a->size(), QSize(512, 512));
    QCOMPARE(b->size(), QSize(512, 512));
    window->widget()->makeCurrent();
    const QSize view = window->widget()->size();
    const auto at = [&](const QImage& image, double x, double z) {
        const QPoint p = pixelOf(window, x, 0, z);
        return qRed(image.pixel(p.x() * 512 / view.width(), p.y() * 512 / view.height()));
    };
    const QImage imageA = a->toImage();
    const QImage imageB = b->toImage();
    // Each framebuffer holds only its own tab's points, so the other tab's position reads exactly
    // 0.
    QVERIFY(qAbs(at(imageA, 0, 0) - 51) <= 3);
    QCOMPARE(at(imageA, 10, 10), 0);
    QCOMPARE(at(imageB, 0, 0), 0);
    QVERIFY(qAbs(at(imageB, 10, 10) - 25) <= 2);
    renderer->setResolveEnabled(true);
    QImage image = frame(window);
    // Two heat-map tabs give two resolves in the same frame.
    QCOMPARE(renderer->resolveCount(), 2);
    QVERIFY(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(51, 0, 204), 10));
    QVERIFY(near(image.pixel(pixelOf(window, 10, 0, 10)), QColor(25, 0, 230), 10));

    // The first tab clicked to "RGB": its framebuffer goes, and its points are plain ones.
    window->pointTabWidget->setCurrentIndex(0);
    // The fixed colour is chosen before the page switch, and the next frame expects green at the
    // origin within a tolerance of 12.
    first->fixedRGBColorComboBox->selectColor(Qt::green);
    clickColorPage(first, ScatterPlotPointTab::RGBPage);
    QCOMPARE(first->tabWidget->currentIndex(), int(ScatterPlotPointTab::RGBPage));
    // Leaving the intensity page drops that tab's framebuffer at once, before any repaint, and the
    // next frame resolves only the second tab.
    QCOMPARE(renderer->framebufferCount(), 1);
    QVERIFY(!renderer->framebuffer(&first->points()));
    image = frame(window);
    QCOMPARE(renderer->resolveCount(), 1);
    QVERIFY2(near(image.pixel(pixelOf(window, 0, 0, 0)), Qt::green, 12),
        qPrintable(describe(image.pixel(pixelOf(window, 0, 0, 0)))));

    // Back on "Intensity": a new, empty framebuffer, and the heat map again.
    clickColorPage(first, ScatterPlotPointTab::IntensityPage);
    // Returning to the intensity page creates a new framebuffer immediately; the resolve count
    // going back to 2 shows the tab is drawn as a heat map again.
    QGLFramebufferObject* fresh = renderer->framebuffer(&first->points());
    QVERIFY(fresh && fresh->isValid());
    QCOMPARE(renderer->framebufferCount(), 2);
    image = frame(window);
    QCOMPARE(renderer->resolveCount(), 2);
    QVERIFY(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(51, 0, 204), 10));

    // A closed tab takes its framebuffer with it.
    QTabBar* bar = window->pointTabWidget->tabBar();
    // Depending on the style, the close button sits on the right or the left of the tab, so both
    // sides are tried.
    QWidget* close = bar->tabButton(1, QTabBar::RightSide);
    if (!close)
        close = bar->tabButton(1, QTabBar::LeftSide);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(window->tabs().size(), 1);
    // Closing the second tab leaves one framebuffer, the first tab's.
    QCOMPARE(renderer->framebufferCount(), 1);
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestB1018HeatMap::restoredTabsGetFramebuffersAtFirstUse()
{
    ScatterPlotWindow* original = open({ "SELECT * FROM pts WHERE grp = 'c'", "SELECT * FROM pts WHERE grp = 'c'" });
    QVERIFY(shown(original));
    frame(original);
    const ScatterPlotWindowState state = original->captureState();
    // The original is closed and the workspace waited on until empty, so only the restored window
    // is drawn afterwards.
    Workspace::frameOf(original)->close();
    QTRY_VERIFY(m_main->workspace()->windowList().isEmpty());

    // A window that takes the state before its view has a context, as a layout loads it.
    ScatterPlotWindow* restored = openWindow(m_main, {}, m_db, false, false);
    restored->applyState(state);
    ShaderProgramHeatMapRenderer* renderer = rendererOf(restored);
    // Applying the state creates no framebuffers; both appear during the first paint after the
    // window is shown, one per restored tab, and each is resolved once.
    QCOMPARE(renderer->framebufferCount(), 0);
    m_main->addWorkspaceWindow(restored);
    if (QWidget* frameWidget = Workspace::frameOf(restored))
        frameWidget->resize(1000, 700);
    QVERIFY(shown(restored));
    const QImage image = frame(restored);
    QCOMPARE(restored->tabs().size(), 2);
    QCOMPARE(renderer->framebufferCount(), 2);
    QCOMPARE(renderer->resolveCount(), 2);
    QVERIFY2(near(image.pixel(pixelOf(restored, 10, 0, 10)), QColor(25, 0, 230), 10),
        qPrintable(describe(image.pixel(pixelOf(restored, 10, 0, 10)))));
}

void TestB1018HeatMap::spanOfMoreThan2047PointsIsDrawnWhole()
{
    // 2,047 points at the origin, then 953 more at (10, 0, 10): only a whole span shows both.
    const QString big = m_dir->path() + "/big.sqlite";
    // The recursive query numbers rows 0 to 2999: rows below 2047 sit at the origin, the remaining
    // 953 at (10, 0, 10), and each row's number is also its timestamp.
    QVERIFY(TestSupport::execOnDatabase(big,
        { "CREATE TABLE pts (PositionX REAL, PositionY REAL, PositionZ REAL, TimestampNumeric REAL)",
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 2999) "
            "INSERT INTO pts SELECT CASE WHEN x < 2047 THEN 0 ELSE 10 END, 0, "
            "CASE WHEN x < 2047 THEN 0 ELSE 10 END, x FROM c" }));
    QVERIFY(loadForBareWindows(m_main, big));
    // Only the first texture slot is loaded here, and the window joins the workspace only after
    // its timeline and bounding box are set.
    ScatterPlotWindow* window = openWindow(m_main, { "SELECT * FROM pts" }, big, true, false);
    ScatterPlotPointTab* tab = window->tabs().at(0);
    tab->loadHeatMapTexture1(m_ramp);
    // The timeline shows the whole span before the view first frames the points.
    tab->rows().setAnimationRange(0, 2999, 0, 2999);
    tab->markBoundingBoxDirty();
    m_main->addWorkspaceWindow(window);
    if (QWidget* frameWidget = Workspace::frameOf(window))
        frameWidget->resize(1000, 700);
    QVERIFY(shown(window));
    frame(window);
    const QImage image = frame(window);
    // The second frame is the one checked: all 3000 points in two draw calls, which splits as 2047
    // + 953 when a call holds at most 2047 points.
    QCOMPARE(window->widget()->lastFrame().pointsDrawn, 3000);
    QCOMPARE(window->widget()->lastFrame().drawCalls, 2);
    QCOMPARE(rendererOf(window)->resolveCount(), 1);
    // Both chunks' points of 0.1 add up to the top of the ramp at their places.
    QVERIFY2(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(255, 0, 0), 10),
        qPrintable(describe(image.pixel(pixelOf(window, 0, 0, 0)))));
    // Both sums, 2047 × 0.1 and 953 × 0.1, are far above the 0.2 of the earlier tests, so both
    // places show the ramp's top colour.
    QVERIFY2(near(image.pixel(pixelOf(window, 10, 0, 10)), QColor(255, 0, 0), 10),
        qPrintable(describe(image.pixel(pixelOf(window, 10, 0, 10)))));
}

void TestB1018HeatMap::problemIsReportedOnceAndTheSceneDrawn_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textPart");
    QTest::newRow("fragment shader missing")
        << "remove fragment" << "Failed to compile Shaders/HeatMap.fsh" << "\"Shaders/HeatMap.fsh\": No such file";
    QTest::newRow("vertex shader missing")
        << "remove vertex" << "Failed to compile Shaders/HeatMap.vsh" << "\"Shaders/HeatMap.vsh\": No such file";
    // A missing ramp sampler is reported under a title expected to contain only the shader path.
    QTest::newRow("fragment shader without colour ramp")
        << "no ramp sampler" << "Shaders/HeatMap.fsh" << "Can't find heatMapSampler";
    // An empty text part is contained in any message, so this row checks only the title.
    QTest::newRow("fragment shader that does not compile")
        << "broken fragment" << "Failed to compile Shaders/HeatMap.fsh" << "";
    QTest::newRow("extension missing") << "no extension" << "OpenGL features missing" << "extensions required";
    QTest::newRow("entry point missing")
        << "no entry point" << "OpenGL features missing" << "Failed to resolve OpenGL functions";
}

void TestB1018HeatMap::problemIsReportedOnceAndTheSceneDrawn()
{
    QFETCH(QString, change);
    QFETCH(QString, title);
    QFETCH(QString, textPart);
    // File changes are made before the window is opened, so the renderer meets them on its first
    // build.
    if (change == "remove fragment")
        QVERIFY(QFile::remove("Shaders/HeatMap.fsh"));
    else if (change == "remove vertex")
        QVERIFY(QFile::remove("Shaders/HeatMap.vsh"));
    else if (change == "no ramp sampler")
        QVERIFY(writeFile("Shaders/HeatMap.fsh", FragmentWithoutRamp));
    else if (change == "broken fragment")
        QVERIFY(writeFile("Shaders/HeatMap.fsh", "#version 110\nvoid main() { gl_FragColor = nonsense; }\n"));

    ScatterPlotWindow* window = openWindow(m_main,
        { "SELECT * FROM pts WHERE grp = 'c'", "SELECT * FROM pts WHERE grp = 'g'" }, m_db, true, false);
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    if (change == "no extension")
        renderer->setExtensionSource([]() {
            return QByteArray("GL_EXT_framebuffer_object GL_ARB_vertex_shader_x GL_ARB_fragment_shader "
                              "GL_ARB_shader_objects");
        });
    if (change == "no entry point")
        renderer->setFunctionResolver([](const QGLContext*) { return false; });
    for (ScatterPlotPointTab* tab : window->tabs())
        tab->loadHeatMapTexture1(m_ramp);
    ScatterPlotPointTab* plain = window->tabs().at(1);
    // The second tab is switched to plain green points, a part of the scene that does not depend
    // on the heat map.
    plain->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    plain->fixedRGBColorComboBox->selectColor(Qt::green);
    m_main->addWorkspaceWindow(window);
    if (QWidget* frameWidget = Workspace::frameOf(window))
        frameWidget->resize(1000, 700);
    // Exactly one OK answer is scripted; cleanup() fails the slot if it goes unused, and a second
    // prompt would appear in the titles checked below.
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(shown(window));

    // Many repaints, from the timer and by hand: one message, given after the paint returned.
    frame(window);
    QTest::qWait(200);
    for (int i = 0; i < 5; ++i)
        frame(window);
    QTest::qWait(100);
    QCOMPARE(m_prompts->titles(), QStringList(title));
    QVERIFY2(m_prompts->asked.at(0).text.contains(textPart), qPrintable(m_prompts->asked.at(0).text));
    // After the failure the renderer holds no program.
    QVERIFY(!renderer->program());

    // The rest of the scene is drawn: the green points of the other tab.
    const QImage image = frame(window);
    // The point at (10, 0, 0) from the second tab's query must still be drawn green, though the
    // heat map failed.
    const QPoint p = pixelOf(window, 10, 0, 0);
    QVERIFY2(near(image.pixel(p), Qt::green, 12), qPrintable(describe(image.pixel(p))));
}

LV_TEST_MAIN(TestB1018HeatMap)
#include "test_b1018_heatmap.moc"
