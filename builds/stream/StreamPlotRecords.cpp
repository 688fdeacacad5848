/*
 * Serialises the 2D and 3D plot window records to and from a QDataStream, one field at a time, in
 * a fixed order that write and read must both follow. Each window record writes its own fields,
 * then a qint32 tab count, then each tab record. Its read walks the same path through StreamReader
 * and uses minimumStoredBytes to refuse a tab count that the bytes left cannot hold. Profile flags
 * decide whether the legend flag, the tab name and the heat-map textures are present, so write and
 * read must be given the same profile. Every read fills a local copy and assigns it to *this only
 * at the end, so a failed read leaves the record as it was.
 */
#include "builds/stream/StreamPlotRecords.h"

#include "builds/stream/StreamConventions.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamWindowRecords.h"

#include <QBuffer>
#include <QDataStream>

namespace {
// The stored size of a record with every string, array and list empty: the least one item of a
// counted list of these records can take.
template <typename Record>
qint64 minimumStoredBytes(const StreamProfile& profile)
{
    // Writing to an in-memory buffer with the file's stream conventions gives the byte count a
    // real record would take under this profile. For example, a tab record written with
    // plotTabName set is longer, by its stored tab name, than one written without it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    StreamConventions::apply(stream);
    // Default-constructed, so every string and array is null and every tab list is empty. The
    // record is rebuilt on each call, once per counted list that is read.
    Record().write(stream, profile);
    return bytes.size();
}
}

void QwtWindowTabRecord::write(QDataStream& stream, const StreamProfile& profile) const
{
    // The tab version is always stored as 0, whatever the version field holds. The int fields are
    // cast to qint32 so each takes four bytes, matching readInt on the way back.
    stream << geometry << qint32(0) << xColumn << yColumn;
    curveColor.write(stream);
    stream << qint32(plotPage) << curveStyle << penStyle << symbolStyle << qint32(linePenWidth)
           << symbolSize << baseline << histogramAlignment << histogramInterval
           << qint32(divisionCount) << symbolChartStyle << absoluteBaseline
           << symbolMagnitudeColumn << symbolBaseline << symbolSizeAlgorithm
           << qint32(lineAlignment) << qint32(histogramAlignmentIndex);
    // Only profiles with plotTabName store the tab name, as the last field, so read must test the
    // same flag at the same point.
    if (profile.plotTabName)
        stream << tabName;
}

bool QwtWindowTabRecord::read(StreamReader& reader, const StreamProfile& profile)
{
    // Any failure partway leaves *this untouched. Fields this profile does not store stay at their
    // defaults in the copy, so a successful read without plotTabName clears any tab name *this
    // held.
    QwtWindowTabRecord read;
    // The version goes through readInt and is not range-checked, unlike the page and alignment
    // indices below.
    if (!reader.readByteArray(read.geometry, QStringLiteral("the tab geometry"))
        || !reader.readInt(read.version, QStringLiteral("the tab version")))
        return false;
    // This order must match write field for field. readIndex refuses an index outside its widget's
    // range: a stored plot page of 3 fails against plotPageCount 3, and a line alignment of 2 or
    // -1 fails against alignmentCount 2.
    if (!reader.readString(read.xColumn, QStringLiteral("the x column"))
        || !reader.readString(read.yColumn, QStringLiteral("the y column"))
        || !read.curveColor.read(reader, QStringLiteral("the curve colour"))
        || !reader.readIndex(read.plotPage, QStringLiteral("the plot page"), plotPageCount)
        || !reader.readString(read.curveStyle, QStringLiteral("the curve style"))
        || !reader.readString(read.penStyle, QStringLiteral("the pen style"))
        || !reader.readString(read.symbolStyle, QStringLiteral("the symbol style"))
        || !reader.readInt(read.linePenWidth, QStringLiteral("the line pen width"))
        || !reader.readDouble(read.symbolSize, QStringLiteral("the symbol size"))
        || !reader.readDouble(read.baseline, QStringLiteral("the baseline"))
        || !reader.readString(read.histogramAlignment, QStringLiteral("the histogram alignment"))
        || !reader.readDouble(read.histogramInterval, QStringLiteral("the histogram interval"))
        || !reader.readInt(read.divisionCount, QStringLiteral("the division count"))
        || !reader.readString(read.symbolChartStyle, QStringLiteral("the symbol chart style"))
        || !reader.readBool(read.absoluteBaseline, QStringLiteral("the absolute baseline flag"))
        || !reader.readString(read.symbolMagnitudeColumn,
            QStringLiteral("the symbol magnitude column"))
        || !reader.readDouble(read.symbolBaseline, QStringLiteral("the symbol baseline"))
        || !reader.readString(read.symbolSizeAlgorithm,
            QStringLiteral("the symbol size algorithm"))
        || !reader.readIndex(read.lineAlignment, QStringLiteral("the line alignment"),
            alignmentCount)
        || !reader.readIndex(read.histogramAlignmentIndex,
            QStringLiteral("the histogram alignment index"), alignmentCount))
        return false;
    // Read last and only under plotTabName, mirroring write.
    if (profile.plotTabName && !reader.readString(read.tabName, QStringLiteral("the tab name")))
        return false;
    *this = read;
    return true;
}

bool QwtWindowTabRecord::operator==(const QwtWindowTabRecord& o) const
{
    // Every field is compared, version and tabName included, whether or not the profile stores
    // them.
    return geometry == o.geometry && version == o.version && xColumn == o.xColumn
        && yColumn == o.yColumn && curveColor == o.curveColor && plotPage == o.plotPage
        && curveStyle == o.curveStyle && penStyle == o.penStyle && symbolStyle == o.symbolStyle
        && linePenWidth == o.linePenWidth && symbolSize == o.symbolSize && baseline == o.baseline
        && histogramAlignment == o.histogramAlignment
        && histogramInterval == o.histogramInterval && divisionCount == o.divisionCount
        && symbolChartStyle == o.symbolChartStyle && absoluteBaseline == o.absoluteBaseline
        && symbolMagnitudeColumn == o.symbolMagnitudeColumn
        && symbolBaseline == o.symbolBaseline && symbolSizeAlgorithm == o.symbolSizeAlgorithm
        && lineAlignment == o.lineAlignment
        && histogramAlignmentIndex == o.histogramAlignmentIndex && tabName == o.tabName;
}

void QwtWindowRecord::write(QDataStream& stream, const StreamProfile& profile) const
{
    // The window's own fields come first, and the int ones are cast to qint32 for a four-byte
    // stored width.
    stream << geometry << state << tickDefinition << graphTitle << xAxisTitle << yAxisTitle
           << grid << autoscale << xMinimum << xMaximum << yMinimum << yMaximum
           << qint32(xMajorTicks) << qint32(yMajorTicks) << qint32(xMinorTicks)
           << qint32(yMinorTicks) << backgroundImage << leftScale << bottomScale;
    // The legend flag sits between the bottom scale and the tab count, and only under
    // plotLegendFlag.
    if (profile.plotLegendFlag)
        stream << legend;
    // The count precedes the tabs so that read can bound it and reserve the list before reading
    // any tab.
    stream << qint32(tabs.size());
    for (const QwtWindowTabRecord& tab : tabs)
        tab.write(stream, profile);
}

bool QwtWindowRecord::read(StreamReader& reader, const StreamProfile& profile)
{
    // Same local-copy pattern as the tab read. Without plotLegendFlag the legend stays false in
    // the copy and then replaces the current value.
    QwtWindowRecord read;
    if (!reader.readByteArray(read.geometry, QStringLiteral("the window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the window state"))
        || !reader.readString(read.tickDefinition, QStringLiteral("the tick definition"))
        || !reader.readString(read.graphTitle, QStringLiteral("the graph title"))
        || !reader.readString(read.xAxisTitle, QStringLiteral("the x axis title"))
        || !reader.readString(read.yAxisTitle, QStringLiteral("the y axis title"))
        || !reader.readBool(read.grid, QStringLiteral("the grid flag"))
        || !reader.readBool(read.autoscale, QStringLiteral("the autoscale flag"))
        || !reader.readDouble(read.xMinimum, QStringLiteral("the x minimum"))
        || !reader.readDouble(read.xMaximum, QStringLiteral("the x maximum"))
        || !reader.readDouble(read.yMinimum, QStringLiteral("the y minimum"))
        || !reader.readDouble(read.yMaximum, QStringLiteral("the y maximum"))
        || !reader.readInt(read.xMajorTicks, QStringLiteral("the x major ticks"))
        || !reader.readInt(read.yMajorTicks, QStringLiteral("the y major ticks"))
        || !reader.readInt(read.xMinorTicks, QStringLiteral("the x minor ticks"))
        || !reader.readInt(read.yMinorTicks, QStringLiteral("the y minor ticks"))
        || !reader.readString(read.backgroundImage, QStringLiteral("the background image"))
        || !reader.readString(read.leftScale, QStringLiteral("the left scale"))
        || !reader.readString(read.bottomScale, QStringLiteral("the bottom scale")))
        return false;
    // Mirrors write: read only under the same flag, at the same position.
    if (profile.plotLegendFlag
        && !reader.readBool(read.legend, QStringLiteral("the legend flag")))
        return false;
    int count = 0;
    // readCount refuses a count whose tabs could not fit in the bytes left. With a minimum of,
    // say, 100 bytes per tab and 1000 bytes left, a count of 11 fails before anything is reserved.
    if (!reader.readCount(count, QStringLiteral("the tab count"),
            minimumStoredBytes<QwtWindowTabRecord>(profile)))
        return false;
    // Reserved only after the count has passed the bounds above.
    StreamReader::reserveFor(read.tabs, count);
    // A failing tab returns false at once; the partly filled list is dropped along with the local
    // copy.
    for (int i = 0; i < count; ++i) {
        QwtWindowTabRecord tab;
        if (!tab.read(reader, profile))
            return false;
        read.tabs.append(tab);
    }
    *this = read;
    return true;
}

bool QwtWindowRecord::operator==(const QwtWindowRecord& o) const
{
    return geometry == o.geometry && state == o.state && tickDefinition == o.tickDefinition
        && graphTitle == o.graphTitle && xAxisTitle == o.xAxisTitle && yAxisTitle == o.yAxisTitle
        && grid == o.grid && autoscale == o.autoscale && xMinimum == o.xMinimum
        && xMaximum == o.xMaximum && yMinimum == o.yMinimum && yMaximum == o.yMaximum
        && xMajorTicks == o.xMajorTicks && yMajorTicks == o.yMajorTicks
        && xMinorTicks == o.xMinorTicks && yMinorTicks == o.yMinorTicks
        && backgroundImage == o.backgroundImage && leftScale == o.leftScale
        && bottomScale == o.bottomScale && legend == o.legend && tabs == o.tabs;
}

void ScatterPlotWidgetRecord::write(QDataStream& stream, const StreamProfile&) const
{
    // The profile is not consulted, so these fields are stored the same way under every profile.
    // The three camera floats go through the stream's float operator, so their stored width
    // follows the precision set by the stream conventions.
    stream << backgroundTexture << planes << qint32(ticksPerPlane) << userCameraHeight
           << userCameraAngle << xAxisView << yAxisView << zAxisView << perspectiveView << userView
           << cameraDistance << cameraHeight << cameraAngle;
}

bool ScatterPlotWidgetRecord::read(StreamReader& reader, const StreamProfile&)
{
    ScatterPlotWidgetRecord read;
    // Same order as write. readFloat checks that doubleBytes are left before each camera value.
    if (!reader.readString(read.backgroundTexture, QStringLiteral("the background texture"))
        || !reader.readBool(read.planes, QStringLiteral("the planes flag"))
        || !reader.readInt(read.ticksPerPlane, QStringLiteral("the ticks per plane"))
        || !reader.readDouble(read.userCameraHeight, QStringLiteral("the user camera height"))
        || !reader.readDouble(read.userCameraAngle, QStringLiteral("the user camera angle"))
        || !reader.readBool(read.xAxisView, QStringLiteral("the x axis view flag"))
        || !reader.readBool(read.yAxisView, QStringLiteral("the y axis view flag"))
        || !reader.readBool(read.zAxisView, QStringLiteral("the z axis view flag"))
        || !reader.readBool(read.perspectiveView, QStringLiteral("the perspective view flag"))
        || !reader.readBool(read.userView, QStringLiteral("the user view flag"))
        || !reader.readFloat(read.cameraDistance, QStringLiteral("the camera distance"))
        || !reader.readFloat(read.cameraHeight, QStringLiteral("the camera height"))
        || !reader.readFloat(read.cameraAngle, QStringLiteral("the camera angle")))
        return false;
    *this = read;
    return true;
}

bool ScatterPlotWidgetRecord::operator==(const ScatterPlotWidgetRecord& o) const
{
    return backgroundTexture == o.backgroundTexture && planes == o.planes
        && ticksPerPlane == o.ticksPerPlane && userCameraHeight == o.userCameraHeight
        && userCameraAngle == o.userCameraAngle && xAxisView == o.xAxisView
        && yAxisView == o.yAxisView && zAxisView == o.zAxisView
        && perspectiveView == o.perspectiveView && userView == o.userView
        && cameraDistance == o.cameraDistance && cameraHeight == o.cameraHeight
        && cameraAngle == o.cameraAngle;
}

void ScatterPlotPointTabRecord::write(QDataStream& stream, const StreamProfile& profile) const
{
    // pointRadius is cast to qint32 so it takes four bytes, matching readInt.
    stream << geometry << xColumn << yColumn << zColumn << qint32(pointRadius) << rateOfDiffusion
           << pointTexture;
    // The two heat-map textures sit between the point texture and the colour page, and only under
    // pointTabHeatMapTextures.
    if (profile.pointTabHeatMapTextures)
        stream << heatMapTexture1 << heatMapTexture2;
    stream << qint32(colorPage);
    // The three colours are written in the order max, min, fixed, and read must keep that order.
    maxColor.write(stream);
    minColor.write(stream);
    fixedColor.write(stream);
    stream << rgbColumn << fixedIntensity << intensityColumn;
}

bool ScatterPlotPointTabRecord::read(StreamReader& reader, const StreamProfile& profile)
{
    // Without the heat-map flag, both textures stay null in the copy and replace any textures
    // *this held.
    ScatterPlotPointTabRecord read;
    if (!reader.readByteArray(read.geometry, QStringLiteral("the point tab geometry"))
        || !reader.readString(read.xColumn, QStringLiteral("the x column"))
        || !reader.readString(read.yColumn, QStringLiteral("the y column"))
        || !reader.readString(read.zColumn, QStringLiteral("the z column"))
        || !reader.readInt(read.pointRadius, QStringLiteral("the point radius"))
        || !reader.readDouble(read.rateOfDiffusion, QStringLiteral("the rate of diffusion"))
        || !reader.readString(read.pointTexture, QStringLiteral("the point texture")))
        return false;
    // Both textures are read only under the flag, and a failure in either one refuses the whole
    // record.
    if (profile.pointTabHeatMapTextures
        && (!reader.readString(read.heatMapTexture1, QStringLiteral("the first heat-map texture"))
            || !reader.readString(read.heatMapTexture2,
                QStringLiteral("the second heat-map texture"))))
        return false;
    // colorPage must lie from 0 to 4 (colorPageCount 5); a stored 5 fails.
    if (!reader.readIndex(read.colorPage, QStringLiteral("the colour page"), colorPageCount)
        || !read.maxColor.read(reader, QStringLiteral("the maximum colour"))
        || !read.minColor.read(reader, QStringLiteral("the minimum colour"))
        || !read.fixedColor.read(reader, QStringLiteral("the fixed colour"))
        || !reader.readString(read.rgbColumn, QStringLiteral("the RGB column"))
        || !reader.readDouble(read.fixedIntensity, QStringLiteral("the fixed intensity"))
        || !reader.readString(read.intensityColumn, QStringLiteral("the intensity column")))
        return false;
    *this = read;
    return true;
}

bool ScatterPlotPointTabRecord::operator==(const ScatterPlotPointTabRecord& o) const
{
    return geometry == o.geometry && xColumn == o.xColumn && yColumn == o.yColumn
        && zColumn == o.zColumn && pointRadius == o.pointRadius
        && rateOfDiffusion == o.rateOfDiffusion && pointTexture == o.pointTexture
        && heatMapTexture1 == o.heatMapTexture1 && heatMapTexture2 == o.heatMapTexture2
        && colorPage == o.colorPage && maxColor == o.maxColor && minColor == o.minColor
        && fixedColor == o.fixedColor && rgbColumn == o.rgbColumn
        && fixedIntensity == o.fixedIntensity && intensityColumn == o.intensityColumn;
}

void ScatterPlotWindowRecord::write(QDataStream& stream, const StreamProfile& profile) const
{
    stream << geometry << state << tickDefinition;
    backgroundColor.write(stream);
    // The widget writes its fields inline, with no count or marker, so read must call view.read at
    // exactly this point.
    view.write(stream, profile);
    stream << qint32(pointTabs.size());
    for (const ScatterPlotPointTabRecord& tab : pointTabs)
        tab.write(stream, profile);
}

bool ScatterPlotWindowRecord::read(StreamReader& reader, const StreamProfile& profile)
{
    ScatterPlotWindowRecord read;
    int count = 0;
    // The point tab count comes last in this chain. It is bounded by minimumStoredBytes for a
    // point tab under this profile, which is larger when the heat-map textures are stored.
    if (!reader.readByteArray(read.geometry, QStringLiteral("the window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the window state"))
        || !reader.readString(read.tickDefinition, QStringLiteral("the tick definition"))
        || !read.backgroundColor.read(reader, QStringLiteral("the background colour"))
        || !read.view.read(reader, profile)
        || !reader.readCount(count, QStringLiteral("the point tab count"),
            minimumStoredBytes<ScatterPlotPointTabRecord>(profile)))
        return false;
    // Reserved only once the count has passed readCount's bounds.
    StreamReader::reserveFor(read.pointTabs, count);
    // A failing point tab returns false at once, and the local copy with its partial list is
    // discarded.
    for (int i = 0; i < count; ++i) {
        ScatterPlotPointTabRecord tab;
        if (!tab.read(reader, profile))
            return false;
        read.pointTabs.append(tab);
    }
    *this = read;
    return true;
}

bool ScatterPlotWindowRecord::operator==(const ScatterPlotWindowRecord& o) const
{
    // pointTabs are compared element by element through ScatterPlotPointTabRecord::operator==.
    return geometry == o.geometry && state == o.state && tickDefinition == o.tickDefinition
        && backgroundColor == o.backgroundColor && view == o.view && pointTabs == o.pointTabs;
}

void addPlotWindowRecordCodecs(WindowRecordCodecs& codecs, const StreamProfile& profile)
{
    // Type 2 gets the 2D plot window record and type 3 the 3D scatter window record, and both
    // codecs are built over the profile given here.
    codecs.insert(2, makeWindowRecordCodec<QwtWindowRecord>(profile));
    codecs.insert(3, makeWindowRecordCodec<ScatterPlotWindowRecord>(profile));
}
