#pragma once
#include <QString>

// What sets the stream files of one earlier build apart from the other's. The serialisers are
// shared; they consult these flags where a build leaves a field out.
struct StreamProfile
{
    // Written at the head of layouts and projects; empty when the build writes none.
    QString versionName;
    // Layouts (and projects) open with the version name; a layout or project version above 0
    // is refused as newer.
    bool layoutHasVersionName = true;
    bool versionChecked = true;
    // Projects open with the version name and version.
    bool projectHasHeader = true;

    // Window record differences.
    bool sqlToolSelections = true;
    bool plotLegendFlag = true;
    bool plotTabName = true;
    bool pointTabHeatMapTextures = true;

    static StreamProfile build1018();
    static StreamProfile build1012();
};
