/*
 * Builds the two known profiles. Build 1018 keeps every default flag and sets a version name;
 * build 1012 turns off all seven flags and leaves the name empty.
 */
#include "builds/stream/StreamProfile.h"

StreamProfile StreamProfile::build1018()
{
    StreamProfile profile;
    profile.versionName = QStringLiteral("Lumivane Beta 1");
    return profile;
}

StreamProfile StreamProfile::build1012()
{
    StreamProfile profile;
    profile.layoutHasVersionName = false;
    profile.versionChecked = false;
    profile.projectHasHeader = false;
    profile.sqlToolSelections = false;
    profile.plotLegendFlag = false;
    profile.plotTabName = false;
    profile.pointTabHeatMapTextures = false;
    return profile;
}
