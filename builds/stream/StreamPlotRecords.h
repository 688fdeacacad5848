#pragma once
#include "builds/stream/ColorComboRecord.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamProfile.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QDataStream;
class StreamReader;

// The bodies of the 2D and 3D plot window records as plain data, in the fields' stored order.
// Build 1012 leaves out the legend flag, the tab name and the heat-map colour textures
// (profile flags). A reader changes its record only when the whole body was read; a page or
// alignment index outside its combo box or tab widget refuses the file.

struct QwtWindowTabRecord
{
    static constexpr int plotPageCount = 3;  // line, histogram, symbol
    static constexpr int alignmentCount = 2; // y=f(x), x=f(y)

    QByteArray geometry;
    int version = 0;
    QString xColumn;
    QString yColumn;
    ColorComboRecord curveColor;
    int plotPage = 0;
    QString curveStyle;
    QString penStyle;
    QString symbolStyle;
    int linePenWidth = 1;
    double symbolSize = 12;
    double baseline = 0;
    QString histogramAlignment;
    double histogramInterval = 1;
    int divisionCount = 10;
    QString symbolChartStyle;
    bool absoluteBaseline = false;
    QString symbolMagnitudeColumn;
    double symbolBaseline = 0;
    QString symbolSizeAlgorithm;
    int lineAlignment = 0;
    int histogramAlignmentIndex = 0;
    // Build 1018 only.
    QString tabName;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const QwtWindowTabRecord& other) const;
};

struct QwtWindowRecord
{
    QByteArray geometry;
    QByteArray state;
    QString tickDefinition;
    QString graphTitle;
    QString xAxisTitle;
    QString yAxisTitle;
    bool grid = false;
    bool autoscale = false;
    double xMinimum = 0;
    double xMaximum = 0;
    double yMinimum = 0;
    double yMaximum = 0;
    int xMajorTicks = 0;
    int yMajorTicks = 0;
    int xMinorTicks = 0;
    int yMinorTicks = 0;
    QString backgroundImage;
    QString leftScale;
    QString bottomScale;
    // Build 1018 only.
    bool legend = false;
    QVector<QwtWindowTabRecord> tabs;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const QwtWindowRecord& other) const;
};

// The 3D widget's part of its window's record. All five view flags are kept so that the saved
// camera choice can be restored.
struct ScatterPlotWidgetRecord
{
    QString backgroundTexture;
    bool planes = false;
    int ticksPerPlane = 0;
    double userCameraHeight = 0;
    double userCameraAngle = 0;
    bool xAxisView = false;
    bool yAxisView = false;
    bool zAxisView = false;
    bool perspectiveView = false;
    bool userView = false;
    // Stored as 8 bytes each.
    float cameraDistance = 0;
    float cameraHeight = 0;
    float cameraAngle = 0;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const ScatterPlotWidgetRecord& other) const;
};

struct ScatterPlotPointTabRecord
{
    static constexpr int colorPageCount = 5; // Pos, RGB, RGB Col, Intensity, Intensity Col

    QByteArray geometry;
    QString xColumn;
    QString yColumn;
    QString zColumn;
    int pointRadius = 0;
    double rateOfDiffusion = 0;
    QString pointTexture;
    // Build 1018 only.
    QString heatMapTexture1;
    QString heatMapTexture2;
    int colorPage = 0;
    ColorComboRecord maxColor;
    ColorComboRecord minColor;
    ColorComboRecord fixedColor;
    QString rgbColumn;
    double fixedIntensity = 0.1;
    QString intensityColumn;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const ScatterPlotPointTabRecord& other) const;
};

struct ScatterPlotWindowRecord
{
    QByteArray geometry;
    QByteArray state;
    QString tickDefinition;
    ColorComboRecord backgroundColor;
    ScatterPlotWidgetRecord view;
    QVector<ScatterPlotPointTabRecord> pointTabs;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const ScatterPlotWindowRecord& other) const;
};

// Codecs for types 2 and 3 over the records above.
void addPlotWindowRecordCodecs(WindowRecordCodecs& codecs, const StreamProfile& profile);
