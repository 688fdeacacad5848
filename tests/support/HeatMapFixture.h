#pragma once
// Shared parts of the tests that read the earlier programs' heat maps back from the GL
// framebuffer: a 3D window with the build's heat-map renderer in the main window's workspace,
// pixels of points, and small shader and ramp files. Header only: it needs the window bodies.
#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QMdiSubWindow>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "app/Lumivane.h"
#include "support/TestSupport.h"
#include "builds/earlier/EarlierHeatMap.h"
#include "builds/earlier/ShaderProgramHeatMapRenderer.h"
#include "core/Workspace.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"

namespace HeatMapFixture {

// Eight points: two at the origin, one at (10, 0, 10), five further away, all with intensity
// 0.1 and the timestamp of their row number.
inline QStringList pointTable()
{
    return { "CREATE TABLE pts (grp TEXT, PositionX REAL, PositionY REAL, PositionZ REAL, "
             "Intensity REAL, TimestampNumeric REAL)",
        "INSERT INTO pts VALUES ('c', 0, 0, 0, 0.1, 0)", "INSERT INTO pts VALUES ('c', 0, 0, 0, 0.1, 1)",
        "INSERT INTO pts VALUES ('c', 10, 0, 10, 0.1, 2)",
        "INSERT INTO pts VALUES ('g', 10, 0, 0, 0.5, 3)", "INSERT INTO pts VALUES ('g', 0, 0, 10, 0.5, 4)" };
}

// Loads the database into the main window for the bare 3D window to read.
inline bool loadForBareWindows(Lumivane* main, const QString& path)
{
    return main->loadDatabase(path) && TestSupport::openFileConnection(path);
}

// A 3D window of the build made as the main window makes its windows, its tabs on the heat-map
// page when `heatMap`; nothing is shown yet when `addToWorkspace` is false.
inline ScatterPlotWindow* openWindow(Lumivane* main, const QStringList& queries, const QString& database,
    bool heatMap = true, bool addToWorkspace = true)
{
    ScatterPlotOptions options;
    options.heatMapRendererFactory = earlierHeatMapRendererFactory();
    auto* window = new ScatterPlotWindow(main, Qt::WindowStaysOnTopHint, options);
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << database;
    window->initialize(queries, databases, heatMap);
    window->showPlanesCheckBox->setChecked(false);
    for (ScatterPlotPointTab* tab : window->tabs()) {
        // The earliest build leaves a new heat-map tab on its form's first page: the user picks
        // the intensity page.
        if (heatMap)
            tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
        // Plain round points, so that pixels read exactly.
        tab->clearPointTexture();
        tab->pointRadiusSpinBox->setValue(16);
    }
    if (addToWorkspace) {
        main->addWorkspaceWindow(window);
        if (QWidget* frame = Workspace::frameOf(window))
            frame->resize(1000, 700);
    }
    return window;
}

inline ShaderProgramHeatMapRenderer* rendererOf(ScatterPlotWindow* window)
{
    return dynamic_cast<ShaderProgramHeatMapRenderer*>(window->widget()->heatMapRenderer());
}

// The GL view draws once X has mapped its own native window, a little after the window.
inline bool shown(ScatterPlotWindow* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 100 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    return window->widget()->testAttribute(Qt::WA_Mapped);
}

inline QImage frame(ScatterPlotWindow* window)
{
    window->widget()->updateGL();
    return window->widget()->grabFrameBuffer();
}

inline QPoint pixelOf(ScatterPlotWindow* window, double x, double y, double z)
{
    const ScatterPlotWidget::FrameStats& f = window->widget()->lastFrame();
    QPointF pixel(-1, -1);
    window->widget()->projectToWidget(
        Vec3f(float(x - f.originX), float(y - f.originY), float(z - f.originZ)), pixel);
    return QPoint(int(pixel.x()), int(pixel.y()));
}

inline QString describe(QRgb p)
{
    return QString("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

inline bool near(QRgb p, const QColor& c, int tolerance)
{
    return qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance
        && qAbs(qBlue(p) - c.blue()) <= tolerance;
}

// A ramp whose red grows from 0 at the bottom to 255 at the top, blue the other way.
inline QString writeRamp(const QString& folder)
{
    QImage ramp(4, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4; ++x)
            ramp.setPixel(x, y, qRgba(255 - y, 0, y, 255));
    const QString path = folder + "/ramp.png";
    ramp.save(path);
    return path;
}

inline bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Clicks the tab's colour page as a user does.
inline void clickColorPage(ScatterPlotPointTab* tab, int page)
{
    QTabBar* bar = tab->tabWidget->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
}

}
