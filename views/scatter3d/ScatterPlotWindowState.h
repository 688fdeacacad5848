#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/SavedWindowState.h"

// Saved state of the 3D scatter plot window as plain values, apart from the live widgets:
// captureState fills it, applyState puts it back, and one serialiser per file form writes it.

// The colours of a colour combo box and its current item.
struct ColorComboState
{
    bool present = false; // false: nothing saved, the box keeps (or gets) its defaults
    int currentIndex = 0;
    QList<QColor> colors;
    QStringList texts;
};

struct ScatterPlotPointTabState
{
    QString tickDefinition;
    QString databaseName;
    QString query;
    QByteArray geometry;
    QString xColumn;
    QString yColumn;
    QString zColumn;
    int pointRadius = 5;
    double rateOfDiffusion = 0.0;
    QString pointTextureFilename;
    QString heatMapTexture1Filename;
    QString heatMapTexture2Filename;
    int colorPage = 2;
    ColorComboState maxColor;
    ColorComboState minColor;
    ColorComboState fixedColor;
    QString rgbColumn;
    double intensityFixed = 0.1;
    QString intensityColumn;
};

struct ScatterPlotWidgetState
{
    QString backgroundTextureFilename;
    bool showPlanes = true;
    int ticksPerPlane = 10;
    double userDefinedCameraHeight = 0.0;
    double userDefinedCameraAngle = 0.0;
    bool xAxis = false;
    bool yAxis = false;
    bool zAxis = false;
    bool perspective = true;
    bool userDefined = false;
    float cameraDistance = 3.0f;
    float cameraHeight = 10.0f;
    float cameraAngle = -45.0f;
    // Whether the file held each camera value. One it lacks keeps the view's own; without a
    // distance the view stays to be fitted to its points at the first repaint.
    bool hasCameraDistance = true;
    bool hasCameraHeight = true;
    bool hasCameraAngle = true;
};

struct ScatterPlotWindowState
{
    SavedWindowHeader header;
    WindowGeometryState geometry;
    // The first tab's tick definition, written for the window as a whole (not read back:
    // every tab reads its own). Empty without tabs.
    bool hasFirstTickDefinition = false;
    QString firstTickDefinition;
    ColorComboState backgroundColor;
    ScatterPlotWidgetState widget;
    QList<ScatterPlotPointTabState> tabs;
};
