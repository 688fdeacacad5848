#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>

#include "core/SavedWindowState.h"

// The saved state of a 2D plot window and its tabs as plain values, filled from the live
// window (captureState) and applied to it (applyState); file forms are written and read by
// their own serialisers (QwtWindowXml).

struct QwtWindowColorItem
{
    // As the box holds it (alpha, 16-bit channels, its spec); invalid for an item without a
    // colour.
    QColor color;
    QString text;
};

struct QwtWindowTabState
{
    QString tickDefinition;
    QString databaseName;
    QString query;
    QByteArray geometry;
    int versionNumber = 0;
    QString xColumn;
    QString yColumn;
    // Empty when the colours were not saved: the tab keeps its own.
    QVector<QwtWindowColorItem> colors;
    int colorIndex = 0;
    int page = 0;
    QString curveStyle;
    QString penStyle;
    QString symbolStyle;
    int penWidth = 1;
    double symbolSize = 12;
    double baseline = 0;
    QString histogramAlignment;
    double interval = 1;
    int divisionCount = 10;
    QString symbolStyle2;
    bool absoluteBaseline = false;
    QString magnitudeColumn;
    double baselineSymbol = 0;
    QString sizeAlgorithm;
    QString lineAlignment;
    QString tabName;
};

struct QwtWindowState
{
    SavedWindowHeader header;
    QByteArray geometry;
    QByteArray layoutState;
    QString graphTitle;
    QString xAxisTitle;
    QString yAxisTitle;
    bool displayGrid = true;
    bool autoscale = true;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    int xMajorTicks = 5;
    int yMajorTicks = 5;
    int xMinorTicks = 2;
    int yMinorTicks = 2;
    QString backgroundFilename;
    bool displayLegend = true;
    QVector<QwtWindowTabState> tabs;
    QString leftScaleColumn;
    QString bottomScaleColumn;
};
