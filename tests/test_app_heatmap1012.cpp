// lumivane-build-1012's heat map, read back from the GL framebuffer under Xvfb: intensity alone
// added up into a 1024 × 1024 framebuffer per heat-map tab and drawn over the view by a quad
// fed through the program's attributes; framebuffers follow the tabs' pages; every problem
// with the shader files is reported once, and the rest of the scene is drawn.
#include "support/HeatMapFixture.h"
#include "support/TestSupport.h"

#include "builds/1012/Profile1012.h"
#include "core/BuildProfile.h"
#include "widgets/StartupTips.h"

#include <QGLContext>
#include <QGLFramebufferObject>
#include <QGLShaderProgram>

using namespace HeatMapFixture;

// Each test gets its own build 1012 main window, fresh working folder, scripted prompts and points
// database from init, and cleanup tears them down; the last four tests also drive a
// ShaderProgramHeatMapRenderer directly in a bare QGLWidget.
class TestAppHeatMap1012 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void heatMapShowsThroughTheAttributes();
    void framebuffersFollowTheTabsPages();
    void newContextBuildsEverythingAnew();
    void framebufferThatIsNotValidIsReported();
    void problemIsReportedOnceAndTheSceneDrawn_data();
    void problemIsReportedOnceAndTheSceneDrawn();

private:
    // Owns the fresh working folder, so the relative Shaders/ paths and the points database
    // resolve inside it and go away with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // Raw pointer: created in init and deleted in cleanup, which also clears the global and
    // WindowHost pointers to it.
    Lumivane* m_main = nullptr;
    QString m_db;
};

// The build 1012 profile is made current before the main window is built, and the window is shown
// and exposed before the points table is written and loaded.
void TestAppHeatMap1012::init()
{
    BuildProfile::setCurrent(&profile1012());
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = new Lumivane;
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    // Every StartupTips child is deleted, leaving only the workspace windows on screen.
    for (StartupTips* tips : m_main->findChildren<StartupTips*>())
        delete tips;
    m_main->resize(1200, 1000);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // The database is kept in the fresh folder, so each test starts from the same points table.
    m_db = m_dir->path() + "/points.sqlite";
    QVERIFY(TestSupport::execOnDatabase(m_db, pointTable()));
    QVERIFY(loadForBareWindows(m_main, m_db));
}

// Windows close before the main window is deleted, and the global pointers are nulled so no later
// test reaches a deleted window. Every answer queued on the prompts must have been taken, or the
// test fails here.
void TestAppHeatMap1012::cleanup()
{
    m_main->workspace()->closeAllWindows();
    delete m_main;
    m_main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    BuildProfile::setCurrent(nullptr);
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

void TestAppHeatMap1012::heatMapShowsThroughTheAttributes()
{
    // Relative paths: the shader files must be present in the fresh working directory for the
    // program to link.
    QVERIFY(QFile::exists("Shaders/HeatMapVS.hlsl") && QFile::exists("Shaders/HeatMapPS.hlsl"));
    ScatterPlotWindow* window = openWindow(m_main, { "SELECT * FROM pts WHERE grp = 'c'" }, m_db);
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    // A new tab opens on the intensity page, which is what gives it a heat-map framebuffer.
    QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
    // No colour images in this build.
    QVERIFY(!tab->changeTexture1PushButton->isVisibleTo(window));
    QCOMPARE(tab->heatMapTexture1(), 0u);
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    QVERIFY(renderer);

    // Added up: the two points at the origin give 0.2, the single one 0.1.
    renderer->setResolveEnabled(false);
    frame(window);
    QVERIFY(renderer->program() && renderer->program()->isLinked());
    QGLFramebufferObject* framebuffer = renderer->framebuffer(&tab->points());
    QVERIFY(framebuffer && framebuffer->isValid());
    QCOMPARE(framebuffer->size(), QSize(1024, 1024));
    window->widget()->makeCurrent();
    const QImage accumulated = framebuffer->toImage();
    const QSize view = window->widget()->size();
    const auto inFramebuffer = [&](const QPoint& p) {
        // View pixels are scaled to the 1024-square framebuffer without flipping y: in an 800-wide
        // view, x = 400 maps to 400 * 1024 / 800 = 512.
        return QPoint(p.x() * 1024 / view.width(), p.y() * 1024 / view.height());
    };
    const QPoint pair = inFramebuffer(pixelOf(window, 0, 0, 0));
    const QPoint single = inFramebuffer(pixelOf(window, 10, 0, 10));
    // Intensity 0.2 reads back as 0.2 * 255 = 51 in red, and 0.1 as 25.5, so 25 with a tolerance
    // of 2.
    QVERIFY2(qAbs(qRed(accumulated.pixel(pair)) - 51) <= 3, qPrintable(describe(accumulated.pixel(pair))));
    QVERIFY2(qAbs(qRed(accumulated.pixel(single)) - 25) <= 2, qPrintable(describe(accumulated.pixel(single))));

    // Drawn over the view through the program: blue with a green part growing with intensity,
    // in the places of the points; elsewhere the scene.
    renderer->setResolveEnabled(true);
    const QImage image = frame(window);
    // One resolve per tab that has a framebuffer; this window has one.
    QCOMPARE(renderer->resolveCount(), 1);
    // The pair gives green 204 and the single point 102: twice the intensity, twice the green.
    QVERIFY2(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(0, 204, 255), 12),
        qPrintable(describe(image.pixel(pixelOf(window, 0, 0, 0)))));
    QVERIFY2(near(image.pixel(pixelOf(window, 10, 0, 10)), QColor(0, 102, 255), 12),
        qPrintable(describe(image.pixel(pixelOf(window, 10, 0, 10)))));
    // No point lies near the corner, so the white scene shows there.
    QVERIFY(near(image.pixel(5, 5), Qt::white, 2));
    QVERIFY(m_prompts->asked.isEmpty());
    // When LV_SCREENSHOT_DIR is set, the final frame is saved there for inspection.
    if (qEnvironmentVariableIsSet("LV_SCREENSHOT_DIR"))
        image.save(qEnvironmentVariable("LV_SCREENSHOT_DIR") + "/heatmap-1012.png");
}

void TestAppHeatMap1012::framebuffersFollowTheTabsPages()
{
    ScatterPlotWindow* window = openWindow(m_main,
        { "SELECT * FROM pts WHERE grp = 'c' AND PositionX = 0", "SELECT * FROM pts WHERE grp = 'c' AND PositionX = 10" },
        m_db);
    QVERIFY(shown(window));
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    ScatterPlotPointTab* first = window->tabs().at(0);
    ScatterPlotPointTab* second = window->tabs().at(1);
    QImage image = frame(window);
    // Two tabs on the intensity page give two separate framebuffers, each resolved once per frame.
    QCOMPARE(renderer->framebufferCount(), 2);
    QVERIFY(renderer->framebuffer(&first->points()) != renderer->framebuffer(&second->points()));
    QCOMPARE(renderer->resolveCount(), 2);
    QVERIFY(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(0, 204, 255), 12));
    QVERIFY(near(image.pixel(pixelOf(window, 10, 0, 10)), QColor(0, 102, 255), 12));

    // "Pos" frees the first tab's framebuffer; "Intensity Col" makes a new one.
    window->pointTabWidget->setCurrentIndex(0);
    // Leaving the intensity pages frees the tab's framebuffer at once, before any frame is drawn.
    clickColorPage(first, ScatterPlotPointTab::PositionPage);
    QCOMPARE(renderer->framebufferCount(), 1);
    QVERIFY(!renderer->framebuffer(&first->points()));
    // Only the second tab still resolves.
    frame(window);
    QCOMPARE(renderer->resolveCount(), 1);
    // The intensity-column page makes a full-size framebuffer straight away; choosing the column
    // "Intensity" then gives the same colour as the intensity page.
    clickColorPage(first, ScatterPlotPointTab::IntensityColumnPage);
    QCOMPARE(renderer->framebufferCount(), 2);
    QGLFramebufferObject* fresh = renderer->framebuffer(&first->points());
    QVERIFY(fresh && fresh->size() == QSize(1024, 1024));
    selectComboBoxText(first->intensityByColumnComboBox, "Intensity");
    image = frame(window);
    QCOMPARE(renderer->resolveCount(), 2);
    QVERIFY2(near(image.pixel(pixelOf(window, 0, 0, 0)), QColor(0, 204, 255), 12),
        qPrintable(describe(image.pixel(pixelOf(window, 0, 0, 0)))));
    QVERIFY(m_prompts->asked.isEmpty());
}

void TestAppHeatMap1012::newContextBuildsEverythingAnew()
{
    // Built outside any window, so the test controls which GL context is current at each call.
    ShaderProgramHeatMapRenderer renderer(profile1012().shaderHeatMap, false);
    ScatterPointSet set;
    auto* first = new QGLWidget;
    first->resize(64, 64);
    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->makeCurrent();
    // Called with the first widget's context current; the program is linked in that context.
    renderer.initialize(first);
    QVERIFY(renderer.program() && renderer.program()->isLinked());
    renderer.tabPageChanged(&set, ScatterPlotPointTab::IntensityPage);
    QCOMPARE(renderer.framebufferCount(), 1);

    // The first context goes with its widget; the view goes on in a second one. Nothing made
    // in the first is kept: a new program, and framebuffers made anew at their first use.
    delete first;
    QGLWidget second;
    second.resize(64, 64);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    second.makeCurrent();
    // Re-initializing in the second context must link a new program, drop the old framebuffers
    // (count 0) and leave the renderer enabled.
    renderer.initialize(&second);
    QVERIFY(renderer.program() && renderer.program()->isLinked());
    QVERIFY(renderer.program()->programId() != 0);
    QCOMPARE(renderer.framebufferCount(), 0);
    QVERIFY(!renderer.isDisabled());
    // A page change after re-initializing makes a valid framebuffer in the new context.
    renderer.tabPageChanged(&set, ScatterPlotPointTab::IntensityColumnPage);
    QVERIFY(renderer.framebuffer(&set) && renderer.framebuffer(&set)->isValid());
    // Release frees every framebuffer and the program and leaves no problem to report.
    renderer.release();
    QCOMPARE(renderer.framebufferCount(), 0);
    QVERIFY(!renderer.program());
    QVERIFY(renderer.takeProblem().isEmpty());
}

void TestAppHeatMap1012::framebufferThatIsNotValidIsReported()
{
    ShaderHeatMapProfile profile = profile1012().shaderHeatMap;
    // 1 << 20 = 1048576, the number the problem text must quote.
    profile.framebufferSize = 1 << 20; // beyond any texture this GL makes
    ShaderProgramHeatMapRenderer renderer(profile, false);
    QGLWidget widget;
    widget.resize(64, 64);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.makeCurrent();
    renderer.initialize(&widget);
    ScatterPointSet set;
    // The framebuffer cannot be made, so none is kept and the problem is stored for takeProblem
    // instead.
    renderer.tabPageChanged(&set, ScatterPlotPointTab::IntensityPage);
    QCOMPARE(renderer.framebufferCount(), 0);
    const HeatMapProblem problem = renderer.takeProblem();
    QCOMPARE(problem.title, QString("Heat map unavailable"));
    QVERIFY2(problem.text.contains("1048576"), qPrintable(problem.text));

    // The set without a framebuffer draws nothing, and is not tried again in every frame.
    const float position[3] = { 0.0f, 0.0f, 0.0f };
    const unsigned char colour[4] = { 25, 25, 25, 255 };
    // A single point batched for the set that has no framebuffer.
    HeatMapBatch batch;
    batch.set = &set;
    batch.positions = position;
    batch.colors = colour;
    batch.stride = 16;
    batch.count = 1;
    // Accumulating and resolving this set does nothing: no resolve, and no second problem after
    // the first was taken.
    renderer.beginFrame(64, 64);
    renderer.accumulate(batch);
    renderer.resolveAll();
    QCOMPARE(renderer.resolveCount(), 0);
    QVERIFY(renderer.takeProblem().isEmpty());
    renderer.release();
}

void TestAppHeatMap1012::problemIsReportedOnceAndTheSceneDrawn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: the file is removed
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("pixel shader missing")
        << "Shaders/HeatMapPS.hlsl" << QByteArray() << "Failed to compile Shaders/HeatMapPS.hlsl"
        << "Cannot read the shader file \"Shaders/HeatMapPS.hlsl\": No such file or directory.";
    QTest::newRow("vertex shader missing")
        << "Shaders/HeatMapVS.hlsl" << QByteArray() << "Failed to compile Shaders/HeatMapVS.hlsl"
        << "Cannot read the shader file \"Shaders/HeatMapVS.hlsl\": No such file or directory.";
    QTest::newRow("pixel shader without its sampler")
        << "Shaders/HeatMapPS.hlsl"
        << QByteArray("#version 110\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n")
        << "HeatMapPS error" << "Can't find intensitySampler";
    QTest::newRow("vertex shader without \"vertex\"")
        << "Shaders/HeatMapVS.hlsl"
        << QByteArray("#version 110\nattribute vec2 texcoord0;\nvarying vec2 intensityCoord;\n"
                      "void main() { intensityCoord = texcoord0; gl_Position = ftransform(); }\n")
        << "HeatMapPS error" << "Can't find vertex";
    QTest::newRow("vertex shader without \"texcoord0\"")
        << "Shaders/HeatMapVS.hlsl"
        << QByteArray("#version 110\nattribute vec2 vertex;\nvarying vec2 intensityCoord;\n"
                      "void main() { intensityCoord = gl_MultiTexCoord0.st;\n"
                      "  gl_Position = gl_ModelViewProjectionMatrix * vec4(vertex, 0.0, 1.0); }\n")
        << "HeatMapVS.hlsl error" << "Can't find texcoord0";
}

void TestAppHeatMap1012::problemIsReportedOnceAndTheSceneDrawn()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // A null content row deletes the shader file; any other row overwrites it with the given text.
    if (content.isNull())
        QVERIFY(QFile::remove(file));
    else
        QVERIFY(writeFile(file, content));

    ScatterPlotWindow* window = openWindow(m_main,
        { "SELECT * FROM pts WHERE grp = 'c'", "SELECT * FROM pts WHERE grp = 'g'" }, m_db, true, false);
    // The second tab uses a fixed green colour, so its points show whether or not the heat map
    // works.
    ScatterPlotPointTab* plain = window->tabs().at(1);
    plain->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    plain->fixedRGBColorComboBox->selectColor(Qt::green);
    m_main->addWorkspaceWindow(window);
    if (QWidget* frameWidget = Workspace::frameOf(window))
        frameWidget->resize(1000, 700);
    // Exactly one Ok is queued; a second message box would find no answer, and cleanup checks that
    // this one was taken.
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(shown(window));

    // Several frames with waits between them give any repeated report time to show up before the
    // titles are compared.
    frame(window);
    QTest::qWait(200);
    for (int i = 0; i < 5; ++i)
        frame(window);
    QTest::qWait(100);
    // One message, and none about the vertex shader after a pixel-shader problem.
    QCOMPARE(m_prompts->titles(), QStringList(title));
    QCOMPARE(m_prompts->asked.at(0).text, text);
    ShaderProgramHeatMapRenderer* renderer = rendererOf(window);
    // After the problem the renderer keeps no program and stays disabled, so later frames do not
    // retry it.
    QVERIFY(!renderer->program());
    QVERIFY(renderer->isDisabled());

    const QImage image = frame(window);
    const QPoint p = pixelOf(window, 10, 0, 0);
    // The green tab's point is drawn, while the heat-map tab's pair at the origin leaves only the
    // white background.
    QVERIFY2(near(image.pixel(p), Qt::green, 12), qPrintable(describe(image.pixel(p))));
    QVERIFY(near(image.pixel(pixelOf(window, 0, 0, 0)), Qt::white, 2));
}

LV_TEST_MAIN(TestAppHeatMap1012)
#include "test_app_heatmap1012.moc"
