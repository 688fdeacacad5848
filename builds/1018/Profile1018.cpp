#include "builds/1018/Profile1018.h"

#include "core/BuildProfile.h"

const BuildProfile& profile1018()
{
    static const BuildProfile profile = []() {
        BuildProfile p;
        p.productVersionName = "Lumivane Beta 1";
        p.title = "Lumivane Beta 1";
        p.sqliteDriverKey = "QSQLITE";
        p.appSettingsFile = "AppSettings.dat";
        p.recentProjectsFile = "RecentProjects.dat";
        p.startupTips = QStringList {
            "The manual is located at %1",
            "Click file/load database to open an SQLite database. The Quorvex projects to "
            "create databases can be found under Samples/SQLite3.",
            "Press F1 and click on elements to view expanded help.",
        };
        p.axisTickLabelFormat = "%3.3f";
        p.aboutBox = false;
        p.lastQueryField = false;
        p.plotZoomerAndScrollBars = false;
        p.pointDepthSorting = false;
        p.scatterPlotLabelFont = false;
        return p;
    }();
    return profile;
}
