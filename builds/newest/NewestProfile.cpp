/*
 * Builds the newest program's profile once and hands out the same instance on every call.
 */
#include "builds/newest/NewestProfile.h"

#include "core/BuildProfile.h"

const BuildProfile& newestProfile()
{
    // A function-local static set by an immediately called lambda, so the fields are filled once,
    // thread-safely under C++11, and the returned reference stays valid until exit.
    static const BuildProfile profile = []() {
        BuildProfile p;
        p.productVersionName = "Lumivane Beta 1";
        p.title = "Lumivane Beta 1";
        p.sqliteDriverKey = "QSQLITELV";
        p.appSettingsFile = "AppSettings.xml";
        p.recentProjectsFile = "RecentProjects.xml";
        p.startupTips = QStringList {
            "Press F1 and click to get context sensitive help",
            "The manual is located at %1",
            "Click file/load database to open an SQLite database. The Quorvex projects to "
            "create databases can be found under Samples/SQLite3.",
            "Layouts can be used with different databases by loading the database(s) you want "
            "to use before loading the layout.",
        };
        p.startupTipsIcon = "Resources/help.png";
        p.axisTickLabelFormat = "%3.2f";
        return p;
    }();
    return profile;
}
