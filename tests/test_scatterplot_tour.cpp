// A user's tour of the 3D views through the main window: a positions query opened from the
// SQL query tool as Scatter Plot and as Heat Map, turned and zoomed with the mouse, a
// background image set through its button, played on the timeline with a fading heat-map
// trail, saved in a layout through the menu and restored. With LV_TOUR_SHOTS set to a folder,
// X screenshots of each stage go there.
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Clock.h"
#include "core/Workspace.h"
#include "views/query/QueryInputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

namespace {
bool shown(ScatterPlotWindow* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 100 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    return window->widget()->testAttribute(Qt::WA_Mapped);
}

void drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

void screenshot(const QString& name, bool settle = true)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("LV_TOUR_SHOTS"));
    if (folder.isEmpty())
        return;
    if (settle)
        QTest::qWait(150); // a few repaints of the views
    QProcess::execute("import", { "-window", "root", QDir(folder).filePath(name) });
}
}

class TestScatterPlotTour : public QObject
{
    Q_OBJECT
private slots:
    void tour();
};

void TestScatterPlotTour::tour()
{
    std::unique_ptr<QTemporaryDir> dir(TestSupport::enterFreshWorkingDirectory());
    ScriptedPrompts prompts;
    ManualClock clock;
    Clock::setInstance(&clock);
    Lumivane* main = MainWindowFixture::start();
    const auto stop = qScopeGuard([&main]() {
        main->closeAllWorkspaceWindows();
        MainWindowFixture::stop(main);
        Clock::setInstance(nullptr);
    });
    main->resize(1280, 1000);
    main->move(0, 0);

    // Three drones flying spirals and a crowd wandering about a square, 10 ms apart.
    const QString db = dir->path() + "/flight.sqlite";
    QStringList statements { "CREATE TABLE positions (Object INTEGER, PositionX REAL, PositionY REAL, "
                             "PositionZ REAL, Intensity REAL, TimestampNumeric REAL)" };
    QString insert = "INSERT INTO positions VALUES ";
    for (int step = 0; step < 400; ++step) {
        for (int object = 0; object < 3; ++object) {
            const double a = step * 0.05 + object * 2.1;
            insert += QString("(%1, %2, %3, %4, 0.5, %5),")
                          .arg(object)
                          .arg(std::cos(a) * (20 + object * 8), 0, 'f', 3)
                          .arg(step * 0.1 + object * 5, 0, 'f', 3)
                          .arg(std::sin(a) * (20 + object * 8), 0, 'f', 3)
                          .arg(step * 10);
        }
        for (int walker = 0; walker < 6; ++walker) {
            const double r = 10 + 12 * std::sin(walker * 1.3 + step * 0.02);
            const double a = walker * 1.05 + step * 0.015;
            insert += QString("(%1, %2, 0, %3, 0.1, %4),")
                          .arg(10 + walker)
                          .arg(r * std::cos(a), 0, 'f', 3)
                          .arg(r * std::sin(a) * 0.6, 0, 'f', 3)
                          .arg(step * 10);
        }
    }
    insert.chop(1);
    statements << insert;
    QVERIFY(TestSupport::execOnDatabase(db, statements));
    QVERIFY(main->loadDatabase(db));

    // The query tool: one query per drone, opened as a scatter plot with F12.
    SQLQueryTool* tool = main->openSQLQueryTool(QStringList(), QStringList(db));
    QVERIFY(tool);
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    QVERIFY(!inputs.isEmpty());
    inputs.first()->replaceText("SELECT * FROM positions WHERE Object < 3 ORDER BY TimestampNumeric");
    const int before = main->workspace()->windowList().size();
    tool->actionScatter_Plot->trigger();
    QCOMPARE(main->workspace()->windowList().size(), before + 1);
    auto* scatter = qobject_cast<ScatterPlotWindow*>(main->workspace()->windowList().last());
    QVERIFY(scatter);
    QVERIFY(scatter->windowTitle().startsWith("Scatter Plot:"));
    QVERIFY(shown(scatter));

    // The crowd as a heat map.
    inputs.first()->replaceText("SELECT * FROM positions WHERE Object >= 10 ORDER BY TimestampNumeric");
    tool->actionHeat_Map->trigger();
    auto* heat = qobject_cast<ScatterPlotWindow*>(main->workspace()->windowList().last());
    QVERIFY(heat && heat != scatter);
    QVERIFY(heat->windowTitle().startsWith("Heat Map:"));
    QVERIFY(shown(heat));
    Workspace::frameOf(tool)->showMinimized();
    Workspace::frameOf(scatter)->setGeometry(0, 0, 760, 560);
    Workspace::frameOf(heat)->setGeometry(0, 560, 760, 330);

    // Two more sources in the scatter plot, each with its own sprite and colour.
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(scatter->tabs().size(), 3);
    const char* sprites[] = { "Star.png", "Soft.png" };
    const QColor colours[] = { Qt::red, Qt::darkGreen };
    for (int i = 1; i < 3; ++i) {
        ScatterPlotPointTab* tab = scatter->tabs().at(i);
        scatter->pointTabWidget->setCurrentIndex(i);
        tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
        tab->fixedRGBColorComboBox->selectColor(colours[i - 1]);
        tab->pointRadiusSpinBox->setValue(10 + 4 * i);
        prompts.answerText(QDir::current().absoluteFilePath(QString("ScatterPlot/") + sprites[i - 1]));
        QTest::mouseClick(tab->setTextureButton, Qt::LeftButton);
        QVERIFY(tab->pointTexture() != 0);
    }
    // Turn and zoom the scatter plot with the mouse.
    ScatterPlotWidget* view = scatter->widget();
    view->updateGL();
    const int fitted = view->camera().zoomStep;
    drag(view, Qt::LeftButton, QPoint(200, 200), QPoint(260, 230));
    drag(view, Qt::RightButton, QPoint(200, 200), QPoint(200, 215));
    QCOMPARE(view->camera().zoomStep, fitted - 15);
    QCOMPARE(view->camera().angle, -15.0f);

    // A background image behind the heat map, through its button.
    prompts.answerText(QDir::current().absoluteFilePath("ScatterPlot/Backgrounds/Dusk.png"));
    QTest::mouseClick(heat->backgroundButton, Qt::LeftButton);
    QVERIFY(heat->widget()->backgroundTexture() != 0);
    heat->tabs().first()->rateOfDiffusionSpinBox->setValue(1500);
    screenshot("1-scatter-and-heatmap.png");

    // Play the timeline: each view shows the rows of the current step, the heat map with its
    // fading trail.
    main->playbackFPSSpinBox->setValue(30);
    main->timestampIntervalSpinBox->setValue(10);
    main->playAnimationToolButton->click();
    for (int frame = 0; frame < 6; ++frame) {
        clock.advance(500);
        main->animationTimerUpdate();
    }
    QVERIFY(scatter->tabs().first()->rows().hasAnimationRow());
    heat->widget()->updateGL();
    view->updateGL();
    const int scatterPoints = int(scatter->tabs().first()->points().count);
    const int heatPoints = int(heat->tabs().first()->points().count);
    QVERIFY(scatterPoints > 0 && scatterPoints < 1200);
    QVERIFY(heatPoints > scatterPoints); // the trail brings earlier rows
    QVERIFY(heat->tabs().first()->points().points[0].alpha < 255);
    // At once: the timeline's own timer would move on meanwhile.
    screenshot("2-timeline-playing.png", false);
    main->stopAnimationToolButton->click();

    // Save the layout through the menu, close everything, load it back.
    QDir().mkpath("Layouts");
    const QString layout = QDir::current().absoluteFilePath("Layouts/tour.lvt");
    prompts.answerText(layout);
    main->actionSave_Layout->trigger();
    QVERIFY(QFile::exists(layout));
    main->closeAllWorkspaceWindows();
    QVERIFY(main->workspace()->windowList().isEmpty());
    prompts.answerText(layout);
    prompts.answerButton(QMessageBox::Ok);
    main->actionLoad_Layout->trigger();
    QList<ScatterPlotWindow*> restored;
    for (QWidget* window : main->workspace()->windowList())
        if (auto* s = qobject_cast<ScatterPlotWindow*>(window))
            restored << s;
    QCOMPARE(restored.size(), 2);
    QCOMPARE(restored.at(0)->tabs().size(), 3);
    QCOMPARE(restored.at(1)->tabs().first()->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
    QVERIFY(restored.at(1)->widget()->backgroundTexture() != 0);
    QCOMPARE(restored.at(0)->widget()->camera().angle, -15.0f);
    for (ScatterPlotWindow* window : restored)
        QVERIFY(shown(window));
    screenshot("3-layout-restored.png");
    QCOMPARE(prompts.unanswered, 0);
}

LV_TEST_MAIN(TestScatterPlotTour)
#include "test_scatterplot_tour.moc"
