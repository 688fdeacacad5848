/*
 * Saves and restores the 3D scatter plot and heat map window as XML and registers that pair with
 * the window state registry. Saving captures the live window's state, then writes the header,
 * geometry, window-level keys and one WindowTabs child per point tab. Loading starts from the
 * window's stateToLoadInto, reads the version and geometry, overwrites each field whose key is
 * present and parses, rebuilds the tabs from fresh defaults, and applies the result back to the
 * window. Unlike the 2D plot reader, most helpers here leave a field untouched when its key is
 * missing or its text will not parse.
 */
#include "builds/newest/ScatterPlotWindowXml.h"

#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/scatter3d/ScatterPlotWindow.h"

#include <QDomElement>
#include <cmath>

namespace {

// Every plain key is an element with a type attribute and a value attribute holding its text.
void writeTyped(XmlStateDocument& document, const QString& key, const char* type,
    const QString& value)
{
    QDomElement element = document.createChild(key);
    element.setAttribute(QStringLiteral("type"), QString::fromLatin1(type));
    element.setAttribute(QStringLiteral("value"), value);
}

// The saved text of a key; false when it is not there.
bool readText(XmlStateDocument& document, const QString& key, QString& text)
{
    const QDomElement element = document.child(key);
    if (element.isNull() || !element.hasAttribute(QStringLiteral("value")))
        return false;
    text = element.attribute(QStringLiteral("value"));
    return true;
}

// A missing key keeps the old value; callers clear fields first where missing should mean empty.
void readString(XmlStateDocument& document, const QString& key, QString& value)
{
    QString text;
    if (readText(document, key, text))
        value = text;
}

// "12" sets 12; a missing key, "" or "abc" leaves value unchanged.
void readInt(XmlStateDocument& document, const QString& key, int& value)
{
    QString text;
    bool ok = false;
    if (readText(document, key, text)) {
        const int v = text.toInt(&ok);
        if (ok)
            value = v;
    }
}

void readDouble(XmlStateDocument& document, const QString& key, double& value)
{
    QString text;
    bool ok = false;
    if (readText(document, key, text)) {
        const double v = text.toDouble(&ok);
        // Besides unparsable text, a non-finite result such as infinity also leaves value
        // unchanged.
        if (ok && std::isfinite(v))
            value = v;
    }
}

// False when the key is missing; a text that is no number reads as 0.
bool readCameraValue(XmlStateDocument& document, const QString& key, float& value)
{
    QString text;
    if (!readText(document, key, text))
        return false;
    // Unlike readDouble there is no finiteness check here.
    value = text.toFloat();
    return true;
}

void readBool(XmlStateDocument& document, const QString& key, bool& value, bool defaultValue)
{
    QString text;
    // Any non-zero integer is true: "2" reads as true here but as false in readCheckBox.
    value = readText(document, key, text) ? text.toInt() != 0 : defaultValue;
}

// A check box is on exactly when its integer is 1 (a text that is no number reads as 0).
void readCheckBox(XmlStateDocument& document, const QString& key, bool& value, bool defaultValue)
{
    QString text;
    value = readText(document, key, text) ? text.toInt() == 1 : defaultValue;
}

// Texts pair with colours by index; a colour with no text gets an empty itemText, and texts beyond
// the last colour are not written.
void writeColorCombo(XmlStateDocument& document, const QString& key, const ColorComboState& combo)
{
    QDomElement element = document.createChild(key);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("QtColorComboBox"));
    element.setAttribute(QStringLiteral("currentIndex"), QString::number(combo.currentIndex));
    for (int i = 0; i < combo.colors.size(); ++i) {
        QDomElement item = element.ownerDocument().createElement(QStringLiteral("listItem"));
        item.setAttribute(QStringLiteral("color"), combo.colors.at(i).name());
        item.setAttribute(QStringLiteral("itemText"), combo.texts.value(i));
        element.appendChild(item);
    }
}

void readColorCombo(XmlStateDocument& document, const QString& key, ColorComboState& combo)
{
    const QDomElement element = document.child(key);
    QDomElement item = element.firstChildElement();
    // No list items, including a missing element, marks the combo as not present and leaves its
    // index, colours and texts as they were; so a combo written with no colours reads back as not
    // present.
    if (item.isNull()) {
        combo.present = false;
        return;
    }
    combo.present = true;
    // A missing currentIndex attribute reads as 0.
    combo.currentIndex = element.attribute(QStringLiteral("currentIndex")).toInt();
    combo.colors.clear();
    combo.texts.clear();
    for (; !item.isNull(); item = item.nextSiblingElement()) {
        const QString name = item.attribute(QStringLiteral("color"));
        combo.colors.append(QColor::isValidColor(name) ? QColor(name) : QColor());
        combo.texts.append(item.attribute(QStringLiteral("itemText")));
    }
}

QString number(double value)
{
    // 17 significant digits let a double round-trip exactly: 0.1 is written as
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

}

void writeScatterPlotPointTabState(XmlStateDocument& document, const ScatterPlotPointTabState& tab)
{
    // Writes under the current element, which the window writer sets to a fresh WindowTabs child.
    writeTyped(document, "queryString", "QString", tab.tickDefinition);
    writeTyped(document, "DBName", "QString", tab.databaseName);
    writeTyped(document, "Query", "QString", tab.query);
    // The geometry bytes go as Base64 text in the value attribute, read back with fromBase64.
    writeTyped(document, "geo_data", "QByteArray", QString::fromLatin1(tab.geometry.toBase64()));
    writeTyped(document, "xColumnComboBox", "QComboBox", tab.xColumn);
    writeTyped(document, "yColumnComboBox", "QComboBox", tab.yColumn);
    writeTyped(document, "zColumnComboBox", "QComboBox", tab.zColumn);
    writeTyped(document, "pointRadiusSpinBox", "QSpinBox", QString::number(tab.pointRadius));
    writeTyped(document, "rateOfDiffusionSpinBox", "QDoubleSpinBox", number(tab.rateOfDiffusion));
    writeTyped(document, "currentPointTextureFilename", "QString", tab.pointTextureFilename);
    writeTyped(document, "heatMapColorTexture1Filename", "QString", tab.heatMapTexture1Filename);
    writeTyped(document, "heatMapColorTexture2Filename", "QString", tab.heatMapTexture2Filename);
    writeTyped(document, "tabWidget", "QTabWidget", QString::number(tab.colorPage));
    writeColorCombo(document, "maxColorComboBox", tab.maxColor);
    writeColorCombo(document, "minColorComboBox", tab.minColor);
    writeColorCombo(document, "fixedRGBColorComboBox", tab.fixedColor);
    writeTyped(document, "rgbByColumnComboBox", "QComboBox", tab.rgbColumn);
    writeTyped(document, "intensityFixedSpinBox", "QDoubleSpinBox", number(tab.intensityFixed));
    writeTyped(document, "intensityByColumnComboBox", "QComboBox", tab.intensityColumn);
}

void readScatterPlotPointTabState(XmlStateDocument& document, ScatterPlotPointTabState& tab)
{
    // Text fields cleared before reading come back empty when their key is missing; the column
    // choices, numbers and colour combos instead keep what the tab started with.
    tab.tickDefinition.clear();
    readString(document, "queryString", tab.tickDefinition);
    tab.databaseName.clear();
    tab.query.clear();
    readString(document, "DBName", tab.databaseName);
    readString(document, "Query", tab.query);
    QString geometry;
    tab.geometry.clear();
    // No geo_data key leaves the geometry empty.
    if (readText(document, "geo_data", geometry))
        tab.geometry = QByteArray::fromBase64(geometry.toLatin1());
    readString(document, "xColumnComboBox", tab.xColumn);
    readString(document, "yColumnComboBox", tab.yColumn);
    readString(document, "zColumnComboBox", tab.zColumn);
    readInt(document, "pointRadiusSpinBox", tab.pointRadius);
    readDouble(document, "rateOfDiffusionSpinBox", tab.rateOfDiffusion);
    tab.pointTextureFilename.clear();
    tab.heatMapTexture1Filename.clear();
    tab.heatMapTexture2Filename.clear();
    readString(document, "currentPointTextureFilename", tab.pointTextureFilename);
    readString(document, "heatMapColorTexture1Filename", tab.heatMapTexture1Filename);
    readString(document, "heatMapColorTexture2Filename", tab.heatMapTexture2Filename);
    readInt(document, "tabWidget", tab.colorPage);
    readColorCombo(document, "maxColorComboBox", tab.maxColor);
    readColorCombo(document, "minColorComboBox", tab.minColor);
    readColorCombo(document, "fixedRGBColorComboBox", tab.fixedColor);
    readString(document, "rgbByColumnComboBox", tab.rgbColumn);
    readDouble(document, "intensityFixedSpinBox", tab.intensityFixed);
    readString(document, "intensityByColumnComboBox", tab.intensityColumn);
}

void writeScatterPlotWindowState(XmlStateDocument& document, const ScatterPlotWindowState& state)
{
    // The first tick definition is written only when the state says there is one.
    if (state.hasFirstTickDefinition)
        writeTyped(document, "queryString", "QString", state.firstTickDefinition);
    writeColorCombo(document, "backgroundColorCombobox", state.backgroundColor);
    const ScatterPlotWidgetState& w = state.widget;
    writeTyped(document, "backgroundTextureFilename", "QString", w.backgroundTextureFilename);
    // Check boxes and radio buttons go as "1" or "0".
    writeTyped(document, "showPlanesCheckBox", "QCheckBox", w.showPlanes ? "1" : "0");
    writeTyped(document, "ticksPerPlaneSpinbox", "QSpinBox", QString::number(w.ticksPerPlane));
    writeTyped(document, "userDefinedCameraHeightSpinbox", "QDoubleSpinBox", number(w.userDefinedCameraHeight));
    writeTyped(document, "userDefinedCameraAngleSpinbox", "QDoubleSpinBox", number(w.userDefinedCameraAngle));
    writeTyped(document, "xAxisRadioButton", "QRadioButton", w.xAxis ? "1" : "0");
    writeTyped(document, "yAxisRadioButton", "QRadioButton", w.yAxis ? "1" : "0");
    writeTyped(document, "zAxisRadioButton", "QRadioButton", w.zAxis ? "1" : "0");
    writeTyped(document, "perspectiveRadioButton", "QRadioButton", w.perspective ? "1" : "0");
    writeTyped(document, "userDefinedRadioButton", "QRadioButton", w.userDefined ? "1" : "0");
    // Camera values are floats, widened to double for number.
    writeTyped(document, "cameraCurrentDistance", "float", number(w.cameraDistance));
    writeTyped(document, "cameraCurrentHeight", "float", number(w.cameraHeight));
    writeTyped(document, "cameraCurrentAngle", "float", number(w.cameraAngle));
    for (const ScatterPlotPointTabState& tab : state.tabs) {
        // Saved per tab and restored after it, so each WindowTabs element is a sibling under the
        // window element.
        const QDomElement parent = document.current();
        document.setCurrent(document.createChild("WindowTabs"));
        writeScatterPlotPointTabState(document, tab);
        document.setCurrent(parent);
    }
}

void readScatterPlotWindowState(XmlStateDocument& document, ScatterPlotWindowState& state,
    const ScatterPlotPointTabState& newTabDefaults)
{
    readColorCombo(document, "backgroundColorCombobox", state.backgroundColor);
    ScatterPlotWidgetState& w = state.widget;
    w.backgroundTextureFilename.clear();
    readString(document, "backgroundTextureFilename", w.backgroundTextureFilename);
    // Defaults when missing: planes shown, perspective on, the axis and user-defined buttons off;
    // for these keys a missing value replaces the old one instead of keeping it.
    readCheckBox(document, "showPlanesCheckBox", w.showPlanes, true);
    readInt(document, "ticksPerPlaneSpinbox", w.ticksPerPlane);
    readDouble(document, "userDefinedCameraHeightSpinbox", w.userDefinedCameraHeight);
    readDouble(document, "userDefinedCameraAngleSpinbox", w.userDefinedCameraAngle);
    readBool(document, "xAxisRadioButton", w.xAxis, false);
    readBool(document, "yAxisRadioButton", w.yAxis, false);
    readBool(document, "zAxisRadioButton", w.zAxis, false);
    readBool(document, "perspectiveRadioButton", w.perspective, true);
    readBool(document, "userDefinedRadioButton", w.userDefined, false);
    // The has flags record whether each camera key was in the file, so a saved 0 can be told from
    // no value.
    w.hasCameraDistance = readCameraValue(document, "cameraCurrentDistance", w.cameraDistance);
    w.hasCameraHeight = readCameraValue(document, "cameraCurrentHeight", w.cameraHeight);
    w.hasCameraAngle = readCameraValue(document, "cameraCurrentAngle", w.cameraAngle);
    // Tabs are rebuilt from the file: the state's previous tabs are dropped, and with no
    // WindowTabs child the list ends empty.
    state.tabs.clear();
    const QDomElement parent = document.current();
    // firstChild and nextSibling move the current element onto each WindowTabs child in turn for
    // the tab reader.
    if (document.firstChild("WindowTabs")) {
        do {
            // Each tab starts from newTabDefaults, so keys the tab reader leaves alone take those
            // values.
            ScatterPlotPointTabState tab = newTabDefaults;
            readScatterPlotPointTabState(document, tab);
            state.tabs.append(tab);
        } while (document.nextSibling("WindowTabs"));
    }
    // Restored so later reads on this document resume at window level.
    document.setCurrent(parent);
}

void writeScatterPlotWindow(XmlStateDocument& document, const ScatterPlotWindowState& state)
{
    // Header, then geometry, then the window keys and tabs.
    XmlWindowStates::writeHeader(document, state.header);
    XmlWindowStates::writeGeometry(document, state.geometry);
    writeScatterPlotWindowState(document, state);
}

void readScatterPlotWindow(XmlStateDocument& document, ScatterPlotWindowState& state)
{
    // Only the header's version is read back.
    XmlWindowStates::readVersionNumber(document, state.header.version);
    XmlWindowStates::readGeometry(document, state.geometry);
    // A tab that a saved key does not mention keeps what a new tab starts with.
    readScatterPlotWindowState(document, state, ScatterPlotPointTabState());
}

void registerScatterPlotWindowXml()
{
    // Not registerKind: a key missing from the file keeps what the window shows, so the
    // record is read over the window's own state.
    XmlWindowStates::registerSerialiser(
        ScatterPlotWindowType,
        [](ISaveableWindow& window, XmlStateDocument& document) {
            // A window that is not a ScatterPlotWindow is skipped, writing nothing.
            if (auto* live = dynamic_cast<ScatterPlotWindow*>(&window)) {
                ScatterPlotWindowState state;
                live->captureState(state);
                writeScatterPlotWindow(document, state);
            }
        },
        [](ISaveableWindow& window, XmlStateDocument& document) {
            // Same check on load: any other window type is left untouched.
            if (auto* live = dynamic_cast<ScatterPlotWindow*>(&window)) {
                // Tabs are the exception: readScatterPlotWindow rebuilds them from a
                // default-constructed tab, not from the window's own tabs.
                ScatterPlotWindowState state = live->stateToLoadInto();
                readScatterPlotWindow(document, state);
                live->applyState(state);
            }
        });
}
