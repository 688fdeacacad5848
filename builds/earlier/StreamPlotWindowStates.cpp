// The 2D and 3D plot windows' state records mapped onto their stream records, and the kinds
// that capture and restore the earlier programs' plot windows.
#include "builds/earlier/StreamWindowStates.h"

#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"
#include "builds/stream/StreamPlotRecords.h"
#include "views/plot2d/QwtWindowState.h"
#include "views/scatter3d/ScatterPlotWindowState.h"

namespace StreamWindowStates {

namespace {

// The items of a 2D tab's two alignment combo boxes, which the records keep by index.
const QStringList& alignmentTexts()
{
    // The two texts in combo-box order; their positions 0 and 1 are what a record stores for an
    // alignment.
    static const QStringList texts { QStringLiteral("y=f(x)"), QStringLiteral("x=f(y)") };
    return texts;
}

// Unknown text falls back to index 0, because indexOf gives -1 and qMax lifts it: "x=f(y)" gives
// 1, while "" or "z" gives 0.
int alignmentIndex(const QString& text) { return qMax(0, alignmentTexts().indexOf(text)); }

// Any index outside 0..1 reads back as the first text, so 1 gives "x=f(y)" and 7 or -1 give
// "y=f(x)"; with alignmentIndex this keeps every stored alignment within the two combo items.
QString alignmentText(int index) { return alignmentTexts().value(index, alignmentTexts().first()); }

// Pairs each colour with the text at the same position. A missing text becomes an empty string and
// texts beyond the last colour are dropped, so the record holds exactly as many entries as there
// are colours; the current index is copied as it is.
ColorComboRecord toColorRecord(const ColorComboState& state)
{
    ColorComboRecord record;
    record.currentIndex = state.currentIndex;
    for (int i = 0; i < state.colors.size(); ++i)
        record.entries.append({ state.colors.at(i), state.texts.value(i) });
    return record;
}

// Splits each record entry into parallel colour and text lists, which therefore always have equal
// length.
ColorComboState fromColorRecord(const ColorComboRecord& record)
{
    ColorComboState state;
    // A restored combo is marked present even when the record has no entries.
    state.present = true;
    // The index comes from the record's selectedIndex rather than the raw currentIndex field that
    // toColorRecord writes.
    state.currentIndex = record.selectedIndex();
    for (const ColorComboRecord::Entry& entry : record.entries) {
        state.colors.append(entry.color);
        state.texts.append(entry.text);
    }
    return state;
}

}

// Writes a 2D window into the record: the head and the window-wide settings come from the state,
// and each tab becomes one tab record in the same order.
void toRecord(const QwtWindowState& state, WindowRecord& record)
{
    // value(0) yields a default tab when there are none, so the head then gets an empty database
    // and query instead of failing.
    const QwtWindowTabState first = state.tabs.value(0);
    toHead(state.header, first.databaseName, first.query, record.head);
    QwtWindowRecord body;
    body.geometry = state.geometry;
    body.state = state.layoutState;
    // Only the first tab's tick definition is kept; fromRecord copies it back to every tab, so
    // differing per-tab definitions do not survive a round trip.
    body.tickDefinition = first.tickDefinition;
    body.graphTitle = state.graphTitle;
    body.xAxisTitle = state.xAxisTitle;
    body.yAxisTitle = state.yAxisTitle;
    body.grid = state.displayGrid;
    body.autoscale = state.autoscale;
    body.xMinimum = state.xMin;
    body.xMaximum = state.xMax;
    body.yMinimum = state.yMin;
    body.yMaximum = state.yMax;
    body.xMajorTicks = state.xMajorTicks;
    body.yMajorTicks = state.yMajorTicks;
    body.xMinorTicks = state.xMinorTicks;
    body.yMinorTicks = state.yMinorTicks;
    body.backgroundImage = state.backgroundFilename;
    body.leftScale = state.leftScaleColumn;
    body.bottomScale = state.bottomScaleColumn;
    body.legend = state.displayLegend;
    for (const QwtWindowTabState& tab : state.tabs) {
        QwtWindowTabRecord t;
        t.geometry = tab.geometry;
        t.version = tab.versionNumber;
        t.xColumn = tab.xColumn;
        t.yColumn = tab.yColumn;
        t.curveColor.currentIndex = tab.colorIndex;
        // The colour list is copied entry by entry, while the current index goes in unchecked just
        // above.
        for (const QwtWindowColorItem& item : tab.colors)
            t.curveColor.entries.append({ item.color, item.text });
        t.plotPage = tab.page;
        t.curveStyle = tab.curveStyle;
        t.penStyle = tab.penStyle;
        t.symbolStyle = tab.symbolStyle;
        t.linePenWidth = tab.penWidth;
        t.symbolSize = tab.symbolSize;
        t.baseline = tab.baseline;
        // The text is stored along with its index below, but fromRecord reads only the index.
        t.histogramAlignment = tab.histogramAlignment;
        t.histogramInterval = tab.interval;
        t.divisionCount = tab.divisionCount;
        t.symbolChartStyle = tab.symbolStyle2;
        t.absoluteBaseline = tab.absoluteBaseline;
        t.symbolMagnitudeColumn = tab.magnitudeColumn;
        t.symbolBaseline = tab.baselineSymbol;
        t.symbolSizeAlgorithm = tab.sizeAlgorithm;
        // Alignments are stored as combo indices; any text other than the two known items is
        // written as 0.
        t.lineAlignment = alignmentIndex(tab.lineAlignment);
        t.histogramAlignmentIndex = alignmentIndex(tab.histogramAlignment);
        t.tabName = tab.tabName;
        body.tabs.append(t);
    }
    // Assigning the body replaces whatever body the record held before.
    record.body = body;
}

// Returns false, leaving the state untouched, when the record's body is not a 2D window body, for
// example a record of another window type.
bool fromRecord(const WindowRecord& record, QwtWindowState& state)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    const auto* body = std::any_cast<QwtWindowRecord>(&record.body);
    if (!body)
        return false;
    // Only type, title and version reach the header; the database and query go into each tab
    // below.
    fromHead(record.head, state.header);
    state.geometry = body->geometry;
    state.layoutState = body->state;
    state.graphTitle = body->graphTitle;
    state.xAxisTitle = body->xAxisTitle;
    state.yAxisTitle = body->yAxisTitle;
    state.displayGrid = body->grid;
    state.autoscale = body->autoscale;
    state.xMin = body->xMinimum;
    state.xMax = body->xMaximum;
    state.yMin = body->yMinimum;
    state.yMax = body->yMaximum;
    state.xMajorTicks = body->xMajorTicks;
    state.yMajorTicks = body->yMajorTicks;
    state.xMinorTicks = body->xMinorTicks;
    state.yMinorTicks = body->yMinorTicks;
    state.backgroundFilename = body->backgroundImage;
    state.leftScaleColumn = body->leftScale;
    state.bottomScaleColumn = body->bottomScale;
    state.displayLegend = body->legend;
    // Existing tabs are dropped so the restored state holds exactly the record's tabs; a record
    // without tab records yields a state with no tabs.
    state.tabs.clear();
    for (const QwtWindowTabRecord& t : body->tabs) {
        QwtWindowTabState tab;
        // Every tab gets the window's single tick definition, database and query.
        tab.tickDefinition = body->tickDefinition;
        tab.databaseName = record.head.databaseFile;
        tab.query = record.head.query;
        tab.geometry = t.geometry;
        tab.versionNumber = t.version;
        tab.xColumn = t.xColumn;
        tab.yColumn = t.yColumn;
        for (const ColorComboRecord::Entry& entry : t.curveColor.entries)
            tab.colors.append({ entry.color, entry.text });
        // The current colour comes from the record's selectedIndex, not from the raw index written
        // in toRecord.
        tab.colorIndex = t.curveColor.selectedIndex();
        tab.page = t.plotPage;
        tab.curveStyle = t.curveStyle;
        tab.penStyle = t.penStyle;
        tab.symbolStyle = t.symbolStyle;
        tab.penWidth = t.linePenWidth;
        tab.symbolSize = t.symbolSize;
        tab.baseline = t.baseline;
        // The index is set after the text when a record is read, so it decides.
        tab.histogramAlignment = alignmentText(t.histogramAlignmentIndex);
        tab.interval = t.histogramInterval;
        tab.divisionCount = t.divisionCount;
        tab.symbolStyle2 = t.symbolChartStyle;
        tab.absoluteBaseline = t.absoluteBaseline;
        tab.magnitudeColumn = t.symbolMagnitudeColumn;
        tab.baselineSymbol = t.symbolBaseline;
        tab.sizeAlgorithm = t.symbolSizeAlgorithm;
        tab.lineAlignment = alignmentText(t.lineAlignment);
        tab.tabName = t.tabName;
        state.tabs.append(tab);
    }
    return true;
}

// Writes a 3D window; unlike the 2D case, the tick definition may come from the window itself, and
// the colour combos go through toColorRecord.
void toRecord(const ScatterPlotWindowState& state, WindowRecord& record)
{
    const ScatterPlotPointTabState first = state.tabs.value(0);
    toHead(state.header, first.databaseName, first.query, record.head);
    ScatterPlotWindowRecord body;
    body.geometry = state.geometry.geometry;
    body.state = state.geometry.dockState;
    // A window-level tick definition wins when the state flags one; otherwise the first tab's is
    // used, which is an empty default when there are no tabs.
    body.tickDefinition = state.hasFirstTickDefinition ? state.firstTickDefinition : first.tickDefinition;
    body.backgroundColor = toColorRecord(state.backgroundColor);
    const ScatterPlotWidgetState& w = state.widget;
    body.view.backgroundTexture = w.backgroundTextureFilename;
    body.view.planes = w.showPlanes;
    body.view.ticksPerPlane = w.ticksPerPlane;
    body.view.userCameraHeight = w.userDefinedCameraHeight;
    body.view.userCameraAngle = w.userDefinedCameraAngle;
    body.view.xAxisView = w.xAxis;
    body.view.yAxisView = w.yAxis;
    body.view.zAxisView = w.zAxis;
    body.view.perspectiveView = w.perspective;
    body.view.userView = w.userDefined;
    body.view.cameraDistance = w.cameraDistance;
    body.view.cameraHeight = w.cameraHeight;
    body.view.cameraAngle = w.cameraAngle;
    // Each point tab becomes one record, in order; per-tab tick definitions, databases and queries
    // are not written.
    for (const ScatterPlotPointTabState& tab : state.tabs) {
        ScatterPlotPointTabRecord t;
        t.geometry = tab.geometry;
        t.xColumn = tab.xColumn;
        t.yColumn = tab.yColumn;
        t.zColumn = tab.zColumn;
        t.pointRadius = tab.pointRadius;
        t.rateOfDiffusion = tab.rateOfDiffusion;
        t.pointTexture = tab.pointTextureFilename;
        t.heatMapTexture1 = tab.heatMapTexture1Filename;
        t.heatMapTexture2 = tab.heatMapTexture2Filename;
        t.colorPage = tab.colorPage;
        t.maxColor = toColorRecord(tab.maxColor);
        t.minColor = toColorRecord(tab.minColor);
        t.fixedColor = toColorRecord(tab.fixedColor);
        t.rgbColumn = tab.rgbColumn;
        t.fixedIntensity = tab.intensityFixed;
        t.intensityColumn = tab.intensityColumn;
        body.pointTabs.append(t);
    }
    record.body = body;
}

// Same contract as the 2D fromRecord: false, with the state untouched, when the body is of another
// type.
bool fromRecord(const WindowRecord& record, ScatterPlotWindowState& state)
{
    const auto* body = std::any_cast<ScatterPlotWindowRecord>(&record.body);
    if (!body)
        return false;
    fromHead(record.head, state.header);
    state.geometry.geometry = body->geometry;
    state.geometry.dockState = body->state;
    // Flagging the tick definition makes a later toRecord of this state take it instead of the
    // first tab's, so a round trip keeps it even with no tabs.
    state.hasFirstTickDefinition = true;
    state.firstTickDefinition = body->tickDefinition;
    state.backgroundColor = fromColorRecord(body->backgroundColor);
    ScatterPlotWidgetState& w = state.widget;
    w.backgroundTextureFilename = body->view.backgroundTexture;
    w.showPlanes = body->view.planes;
    w.ticksPerPlane = body->view.ticksPerPlane;
    w.userDefinedCameraHeight = body->view.userCameraHeight;
    w.userDefinedCameraAngle = body->view.userCameraAngle;
    w.xAxis = body->view.xAxisView;
    w.yAxis = body->view.yAxisView;
    w.zAxis = body->view.zAxisView;
    w.perspective = body->view.perspectiveView;
    w.userDefined = body->view.userView;
    w.cameraDistance = body->view.cameraDistance;
    w.cameraHeight = body->view.cameraHeight;
    w.cameraAngle = body->view.cameraAngle;
    // Tabs are replaced, not merged.
    state.tabs.clear();
    for (const ScatterPlotPointTabRecord& t : body->pointTabs) {
        ScatterPlotPointTabState tab;
        // As for 2D, the window's tick definition, database and query go to every point tab.
        tab.tickDefinition = body->tickDefinition;
        tab.databaseName = record.head.databaseFile;
        tab.query = record.head.query;
        tab.geometry = t.geometry;
        tab.xColumn = t.xColumn;
        tab.yColumn = t.yColumn;
        tab.zColumn = t.zColumn;
        tab.pointRadius = t.pointRadius;
        tab.rateOfDiffusion = t.rateOfDiffusion;
        tab.pointTextureFilename = t.pointTexture;
        tab.heatMapTexture1Filename = t.heatMapTexture1;
        tab.heatMapTexture2Filename = t.heatMapTexture2;
        tab.colorPage = t.colorPage;
        tab.maxColor = fromColorRecord(t.maxColor);
        tab.minColor = fromColorRecord(t.minColor);
        tab.fixedColor = fromColorRecord(t.fixedColor);
        tab.rgbColumn = t.rgbColumn;
        tab.intensityFixed = t.fixedIntensity;
        tab.intensityColumn = t.intensityColumn;
        state.tabs.append(tab);
    }
    return true;
}

namespace {

// The window's one query, database and tick definition come from its container, so that a
// window without tabs keeps them too.
template <typename Window, typename State, typename Body>
Kind containerPlotKind()
{
    Kind kind;
    kind.capture = [](ISaveableWindow* window, WindowRecord& record) {
        // Capture fails, with the record untouched, when the window is not of this container
        // class.
        auto* typed = dynamic_cast<Window*>(window);
        if (!typed)
            return false;
        State state;
        // The state is captured and mapped first, because toRecord writes the head and body that
        // the next lines then overwrite.
        typed->captureState(state);
        toRecord(state, record);
        record.head.databaseFile = typed->databaseName();
        record.head.query = typed->queryText();
        // toRecord has just stored a Body, so this cast cannot be null; the container's tick
        // definition replaces the one toRecord took from the state.
        std::any_cast<Body>(&record.body)->tickDefinition = typed->tickDefinition();
        return true;
    };
    kind.apply = [](ISaveableWindow* window, const WindowRecord& record) {
        auto* typed = dynamic_cast<Window*>(window);
        State state;
        // A window of another class, or a record whose body is not this kind's Body, stops here
        // before anything is applied, so the any_cast below is never null.
        if (!typed || !fromRecord(record, state))
            return false;
        typed->applyState(state);
        // Called after applyState so that the record's tick definition is the one the container
        // ends up with, whatever applyState set.
        typed->setTickDefinition(std::any_cast<Body>(&record.body)->tickDefinition);
        return true;
    };
    return kind;
}

}

// Registering under a type id already present replaces its earlier kind.
void registerPlotKinds()
{
    registerKind(QwtWindowType,
        containerPlotKind<ContainerQwtWindow, QwtWindowState, QwtWindowRecord>());
    registerKind(ScatterPlotWindowType,
        containerPlotKind<ContainerScatterPlotWindow, ScatterPlotWindowState, ScatterPlotWindowRecord>());
}

}
