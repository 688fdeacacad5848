/*
 * Builds this build's one profile on first call and hands back a reference to it. An immediately
 * invoked lambda fills a function-local static, so the values are set once and every later call
 * returns the same object. Callers may keep the reference for the program's life.
 */
#include "builds/1018/Profile1018.h"

#include "core/BuildProfile.h"

const BuildProfile& profile1018()
{
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe since C++11.
    static const BuildProfile profile = []() {
        BuildProfile p;
        p.productVersionName = "Lumivane Beta 1";
        p.title = "Lumivane Beta 1";
        p.sqliteDriverKey = "QSQLITE";
        // The settings and recent-projects files are given as bare file names with no directory.
        p.appSettingsFile = "AppSettings.dat";
        p.recentProjectsFile = "RecentProjects.dat";
        // The first tip keeps a %1 placeholder, which is left unfilled here.
        p.startupTips = QStringList {
            "The manual is located at %1",
            "Click file/load database to open an SQLite database. The Quorvex projects to "
            "create databases can be found under Samples/SQLite3.",
            "Press F1 and click on elements to view expanded help.",
        };
        p.axisTickLabelFormat = "%3.3f";
        p.aboutBox = false;
        p.lastQueryField = false;
        p.selfFillingQueryClipboard = true;
        p.queryClipboardToolTip = "Click query to execute";
        p.queryClipboardWhatsThis = "Stores SQL queries manually entered";
        p.loadedDatabaseConnection = false;
        p.loadedDatabaseBox = true;
        p.plotZoomerAndScrollBars = false;
        p.pointDepthSorting = false;
        p.scatterNearPlaneFactor = 0.1;
        p.scatterFarPlaneFactor = 2.2;
        p.scatterDrawsEmptyView = true;
        p.shaderHeatMap.fragmentShaderFile = "Shaders/HeatMap.fsh";
        p.shaderHeatMap.vertexShaderFile = "Shaders/HeatMap.vsh";
        p.shaderHeatMap.framebufferSize = 512;
        p.shaderHeatMap.extensionCheck = true;
        // The title for a fragment shader problem reuses the fragment shader's path.
        p.shaderHeatMap.fragmentProblemTitle = "Shaders/HeatMap.fsh";
        p.queryToolOnOneDatabase = true;
        p.scatterPlotLabelFont = false;
        p.settingsSingleColorColumn = true;
        return p;
    }();
    return profile;
}
