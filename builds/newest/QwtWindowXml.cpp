/*
 * Saves and restores the 2D plot window's state as XML. write puts the window header, geometry and
 * layout, titles, axis settings and legend flag under the current element, then one WindowTabs
 * child per tab, then the two scale columns; read looks up the same keys by name and rebuilds the
 * tab list. Most keys are elements carrying a type and a value attribute, written by typed and
 * read back as text. On reading, a missing text key becomes an empty string, a missing number 0
 * and a missing flag false, so fields rarely keep what the record held before.
 */
#include "builds/newest/QwtWindowXml.h"

#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/plot2d/QwtWindowState.h"

namespace {

// Shared by write and read so both name the per-tab elements alike.
const char* const TabsKey = "WindowTabs";

// Adds a child of the document's current element, so the caller decides where it lands by setting
// current first.
void typed(XmlStateDocument& document, const QString& key, const char* type, const QString& value)
{
    QDomElement element = document.createChild(key);
    element.setAttribute("type", QString::fromLatin1(type));
    element.setAttribute("value", value);
}

// Same shape as typed, but the number goes through QDomElement's double overload of setAttribute.
void typedDouble(XmlStateDocument& document, const QString& key, const char* type, double value)
{
    QDomElement element = document.createChild(key);
    element.setAttribute("type", QString::fromLatin1(type));
    element.setAttribute("value", value);
}

void flag(XmlStateDocument& document, const QString& key, bool value)
{
    // Stored as "1" or "0"; readFlag takes only an integer 1 as true.
    typed(document, key, "QCheckBox", value ? "1" : "0");
}

// The saved text of a key; null when the key or its value is missing.
QString text(XmlStateDocument& document, const QString& key)
{
    // A null QString here is the signal for a missing key, which callers test with isNull.
    const QDomElement element = document.child(key);
    if (element.isNull() || !element.hasAttribute("value"))
        return QString();
    return element.attribute("value");
}

void readText(XmlStateDocument& document, const QString& key, QString& value)
{
    value = text(document, key);
    // QString("") is empty but not null, so a missing key leaves the field empty rather than null.
    if (value.isNull())
        value = QString("");
}

// Spin boxes read a missing value as 0, as the program always has.
void readInt(XmlStateDocument& document, const QString& key, int& value)
{
    // toInt on a null or non-numeric text gives 0: "12" reads as 12, "abc" or a missing key as 0.
    value = text(document, key).toInt();
}

void readDouble(XmlStateDocument& document, const QString& key, double& value)
{
    // Same rule as readInt: missing or non-numeric text gives 0.0.
    value = text(document, key).toDouble();
}

void readFlag(XmlStateDocument& document, const QString& key, bool& value)
{
    const QString saved = text(document, key);
    // "1" is true; "2", "true" or a missing key are false.
    value = saved.isNull() ? false : saved.toInt() == 1;
}

// Writes under whatever element is current; write makes that a fresh WindowTabs child first.
void writeTab(XmlStateDocument& document, const QwtWindowTabState& tab)
{
    document.writeString("queryString", tab.tickDefinition);
    document.writeString("DBName", tab.databaseName);
    document.writeString("Query", tab.query);
    document.writeByteArray("geo_data", tab.geometry);
    document.writeInt("versionNumber", tab.versionNumber);
    typed(document, "xColumnComboBox", "QComboBox", tab.xColumn);
    typed(document, "yColumnComboBox", "QComboBox", tab.yColumn);
    // The colour list carries currentIndex plus one listItem per colour; an invalid colour is
    // written as an empty name, which readTab turns back into an invalid QColor because
    // isValidColor rejects an empty name.
    QDomElement colors = document.createChild("colorComboBox");
    colors.setAttribute("type", "QtColorComboBox");
    colors.setAttribute("currentIndex", QString::number(tab.colorIndex));
    for (const QwtWindowColorItem& item : tab.colors) {
        QDomElement entry = colors.ownerDocument().createElement("listItem");
        entry.setAttribute("color", item.color.isValid() ? item.color.name() : QString());
        entry.setAttribute("itemText", item.text);
        colors.appendChild(entry);
    }
    // The page index is stored as decimal text and comes back through readInt.
    typed(document, "tabWidget", "QTabWidget", QString::number(tab.page));
    typed(document, "curveStyleComboBox", "QComboBox", tab.curveStyle);
    typed(document, "penStyleComboBox", "QComboBox", tab.penStyle);
    typed(document, "symbolStyleComboBox", "QComboBox", tab.symbolStyle);
    typed(document, "linePenWidthSpinBox", "QSpinBox", QString::number(tab.penWidth));
    typedDouble(document, "symbolSizeDoubleSpinBox", "QDoubleSpinBox", tab.symbolSize);
    typedDouble(document, "baselineDoubleSpinBox", "QDoubleSpinBox", tab.baseline);
    typed(document, "histogramAlignmentComboBox", "QComboBox", tab.histogramAlignment);
    typedDouble(document, "histogramIntervalDoubleSpinBox", "QDoubleSpinBox", tab.interval);
    typed(document, "divisionCountSpinBox", "QSpinBox", QString::number(tab.divisionCount));
    typed(document, "symbolStyleComboBox_2", "QComboBox", tab.symbolStyle2);
    flag(document, "absoluteBaselineCheckbox", tab.absoluteBaseline);
    typed(document, "symbolMagnitudeComboBox", "QComboBox", tab.magnitudeColumn);
    typedDouble(document, "baselineSymbolDoubleSpinBox", "QDoubleSpinBox", tab.baselineSymbol);
    typed(document, "symbolSizeAlgorithmComboBox", "QComboBox", tab.sizeAlgorithm);
    typed(document, "lineAlignmentComboBox", "QComboBox", tab.lineAlignment);
    // The alignment is written a second time; readers take the first.
    typed(document, "histogramAlignmentComboBox", "QComboBox", tab.histogramAlignment);
    document.writeString("TabName", tab.tabName);
}

void readTab(XmlStateDocument& document, QwtWindowTabState& tab)
{
    readText(document, "queryString", tab.tickDefinition);
    readText(document, "DBName", tab.databaseName);
    readText(document, "Query", tab.query);
    document.readByteArray("geo_data", tab.geometry, false);
    const QString version = text(document, "versionNumber");
    // A missing version reads as -1, while a present but non-numeric one reads as 0.
    tab.versionNumber = version.isNull() ? -1 : version.toInt();
    readText(document, "xColumnComboBox", tab.xColumn);
    readText(document, "yColumnComboBox", tab.yColumn);
    // Cleared first so reading replaces the list rather than appending to what the record held.
    tab.colors.clear();
    // A missing colorComboBox gives a null element: the loop runs zero times and currentIndex
    // reads as 0.
    const QDomElement colors = document.child("colorComboBox");
    // Every child element counts as a colour item, whatever its tag.
    for (QDomElement item = colors.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        const QString name = item.attribute("color");
        tab.colors.append({ QColor::isValidColor(name) ? QColor(name) : QColor(),
            item.attribute("itemText") });
    }
    // Not checked against the number of colours read.
    tab.colorIndex = colors.attribute("currentIndex").toInt();
    readInt(document, "tabWidget", tab.page);
    readText(document, "curveStyleComboBox", tab.curveStyle);
    readText(document, "penStyleComboBox", tab.penStyle);
    readText(document, "symbolStyleComboBox", tab.symbolStyle);
    readInt(document, "linePenWidthSpinBox", tab.penWidth);
    readDouble(document, "symbolSizeDoubleSpinBox", tab.symbolSize);
    readDouble(document, "baselineDoubleSpinBox", tab.baseline);
    readText(document, "histogramAlignmentComboBox", tab.histogramAlignment);
    readDouble(document, "histogramIntervalDoubleSpinBox", tab.interval);
    readInt(document, "divisionCountSpinBox", tab.divisionCount);
    readText(document, "symbolStyleComboBox_2", tab.symbolStyle2);
    readFlag(document, "absoluteBaselineCheckbox", tab.absoluteBaseline);
    readText(document, "symbolMagnitudeComboBox", tab.magnitudeColumn);
    readDouble(document, "baselineSymbolDoubleSpinBox", tab.baselineSymbol);
    readText(document, "symbolSizeAlgorithmComboBox", tab.sizeAlgorithm);
    readText(document, "lineAlignmentComboBox", tab.lineAlignment);
    readText(document, "TabName", tab.tabName);
}

}

namespace QwtWindowXml {

void write(XmlStateDocument& document, const QwtWindowState& state)
{
    // Header first; every later key sits beside it under the same current element.
    XmlWindowStates::writeHeader(document, state.header);
    document.writeByteArray("geo_data", state.geometry);
    document.writeByteArray("layout_data", state.layoutState);
    typed(document, "graphTitleLineEdit", "QLineEdit", state.graphTitle);
    typed(document, "xAxisLineEdit", "QLineEdit", state.xAxisTitle);
    typed(document, "yAxisLineEdit", "QLineEdit", state.yAxisTitle);
    flag(document, "displayGrid", state.displayGrid);
    flag(document, "autoscaleAxes", state.autoscale);
    typedDouble(document, "xAxisMinSpinBox", "QDoubleSpinBox", state.xMin);
    typedDouble(document, "xAxisMaxSpinBox", "QDoubleSpinBox", state.xMax);
    typedDouble(document, "yAxisMinSpinBox", "QDoubleSpinBox", state.yMin);
    typedDouble(document, "yAxisMaxSpinBox", "QDoubleSpinBox", state.yMax);
    typed(document, "xAxisMajorTicksSpinbox", "QSpinBox", QString::number(state.xMajorTicks));
    typed(document, "yAxisMajorTicksSpinbox", "QSpinBox", QString::number(state.yMajorTicks));
    typed(document, "xAxisMinorTicksSpinbox", "QSpinBox", QString::number(state.xMinorTicks));
    typed(document, "yAxisMinorTicksSpinbox", "QSpinBox", QString::number(state.yMinorTicks));
    document.writeString("BackgroundFilename", state.backgroundFilename);
    flag(document, "displayLegendCheckBox", state.displayLegend);
    // Saved once and restored after each tab, so tabs come out as siblings rather than nested
    // inside one another, and the scale columns after the loop land at window level.
    const QDomElement parent = document.current();
    for (const QwtWindowTabState& tab : state.tabs) {
        document.setCurrent(document.createChild(TabsKey));
        writeTab(document, tab);
        document.setCurrent(parent);
    }
    document.writeString("leftScaleComboBoxText", state.leftScaleColumn);
    document.writeString("bottomScaleComboBoxText", state.bottomScaleColumn);
}

void read(XmlStateDocument& document, QwtWindowState& state)
{
    // Only the version is taken from the header here.
    XmlWindowStates::readVersionNumber(document, state.header.version);
    document.readByteArray("geo_data", state.geometry, false);
    document.readByteArray("layout_data", state.layoutState, false);
    readText(document, "graphTitleLineEdit", state.graphTitle);
    readText(document, "xAxisLineEdit", state.xAxisTitle);
    readText(document, "yAxisLineEdit", state.yAxisTitle);
    readFlag(document, "displayGrid", state.displayGrid);
    readFlag(document, "autoscaleAxes", state.autoscale);
    readDouble(document, "xAxisMinSpinBox", state.xMin);
    readDouble(document, "xAxisMaxSpinBox", state.xMax);
    readDouble(document, "yAxisMinSpinBox", state.yMin);
    readDouble(document, "yAxisMaxSpinBox", state.yMax);
    readInt(document, "xAxisMajorTicksSpinbox", state.xMajorTicks);
    readInt(document, "yAxisMajorTicksSpinbox", state.yMajorTicks);
    readInt(document, "xAxisMinorTicksSpinbox", state.xMinorTicks);
    readInt(document, "yAxisMinorTicksSpinbox", state.yMinorTicks);
    readText(document, "BackgroundFilename", state.backgroundFilename);
    readFlag(document, "displayLegendCheckBox", state.displayLegend);
    // Cleared so a read replaces the tab list; with no WindowTabs child the list stays empty.
    state.tabs.clear();
    const QDomElement parent = document.current();
    // firstChild and nextSibling step the current element onto each WindowTabs child in turn,
    // which is where readTab looks its keys up.
    if (document.firstChild(TabsKey)) {
        do {
            QwtWindowTabState tab;
            readTab(document, tab);
            state.tabs.append(tab);
        } while (document.nextSibling(TabsKey));
    }
    // Put back so the last two keys are found at window level, not inside the last tab.
    document.setCurrent(parent);
    readText(document, "leftScaleComboBoxText", state.leftScaleColumn);
    readText(document, "bottomScaleComboBoxText", state.bottomScaleColumn);
}

}
