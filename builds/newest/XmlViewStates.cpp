/*
 * Writes and reads the XML records of the table, pie, image viewer and SQL query tool windows, and
 * registers them with XmlWindowStates alongside the 2D and 3D plot windows. Each writer starts
 * with the shared header and puts the geometry at a fixed point among the kind's own elements.
 * Each reader reads the same elements in the same order and passes a fallback for single values.
 * Only the SQL query tool nests child elements.
 */
#include "builds/newest/XmlViewStates.h"

#include "builds/newest/PieWindow.h"
#include "builds/newest/QwtWindowXml.h"
#include "builds/newest/ScatterPlotWindowXml.h"
#include "builds/newest/TableWindow.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/image/ImageViewer.h"
#include "views/image/ImageViewerState.h"
#include "views/plot2d/QwtWindow.h"
#include "views/pie/PieWindowState.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/SQLQueryToolState.h"
#include "views/table/TableWindowState.h"

namespace XmlViewStates {

// Geometry comes after the query lists, and the tick definition is stored as a QLineEdit-typed
// value named after the widget.
void writeTable(XmlStateDocument& document, const TableWindowState& state)
{
    XmlWindowStates::writeHeader(document, state.header);
    document.writeStringList("databaseNames", state.databaseNames);
    document.writeStringList("queries", state.queries);
    XmlWindowStates::writeGeometry(document, state.geometry);
    document.writeTypedValue("postfixTickDefinitionLineEdit", "QLineEdit", state.tickDefinitionText);
}

// Only the header's version is read back here; the other fields that writeHeader wrote are not.
void readTable(XmlStateDocument& document, TableWindowState& state)
{
    XmlWindowStates::readVersionNumber(document, state.header.version);
    document.readStringList("databaseNames", state.databaseNames, false);
    document.readStringList("queries", state.queries, false);
    XmlWindowStates::readGeometry(document, state.geometry);
    document.readString("postfixTickDefinitionLineEdit", state.tickDefinitionText, QString());
}

void writePie(XmlStateDocument& document, const PieWindowState& state)
{
    XmlWindowStates::writeHeader(document, state.header);
    document.writeStringList("databaseNames", state.databaseNames);
    document.writeStringList("queries", state.queries);
    XmlWindowStates::writeGeometry(document, state.geometry);
    // The pie's tick definition is kept under the element name "queryString".
    document.writeString("queryString", state.tickDefinition);
    document.writeTypedValue("colorColumnCombobox", "QComboBox", state.colorColumn);
    document.writeTypedValue("labelColumnCombobox", "QComboBox", state.labelColumn);
    document.writeTypedValue("valueColumnCombobox", "QComboBox", state.valueColumn);
}

void readPie(XmlStateDocument& document, PieWindowState& state)
{
    XmlWindowStates::readVersionNumber(document, state.header.version);
    document.readStringList("databaseNames", state.databaseNames, false);
    document.readStringList("queries", state.queries, false);
    XmlWindowStates::readGeometry(document, state.geometry);
    document.readString("queryString", state.tickDefinition, QString());
    document.readString("colorColumnCombobox", state.colorColumn, QString());
    document.readString("labelColumnCombobox", state.labelColumn, QString());
    document.readString("valueColumnCombobox", state.valueColumn, QString());
}

void writeImageViewer(XmlStateDocument& document, const ImageViewerState& state)
{
    XmlWindowStates::writeHeader(document, state.header);
    XmlWindowStates::writeGeometry(document, state.geometry);
    document.writeBool("fitToWindowBool", state.fitToWindow);
    document.writeString("fileName", state.fileName);
}

void readImageViewer(XmlStateDocument& document, ImageViewerState& state)
{
    XmlWindowStates::readVersionNumber(document, state.header.version);
    XmlWindowStates::readGeometry(document, state.geometry);
    // A record without the flag reads as not fitted to the window.
    document.readBool("fitToWindowBool", state.fitToWindow, false);
    document.readString("fileName", state.fileName, QString());
}

void writeSQLQueryTool(XmlStateDocument& document, const SQLQueryToolState& state)
{
    XmlWindowStates::writeHeader(document, state.header);
    document.writeStringList("databases", state.databases);
    document.writeStringList("queries", state.queries);
    // The row limit is written as decimal text, and readSQLQueryTool falls back to "1000" when it
    // is absent.
    document.writeTypedValue("limitRowsToSpinBox", "QSpinBox", QString::number(state.limitRows));
    XmlWindowStates::writeGeometry(document, state.geometry);
    for (const SQLQueryToolState::SelectedItem& item : state.selectedItems) {
        // Each selected tree item gets its own "SelectedTreeItems" child holding its text and
        // index path. setCurrent enters that child and toParent steps back out, so the next child
        // is created beside it, not inside it.
        document.setCurrent(document.createChild("SelectedTreeItems"));
        document.writeString("SelectedItem", item.text);
        document.writeIntList("Indices", item.indices);
        document.toParent();
    }
}

void readSQLQueryTool(XmlStateDocument& document, SQLQueryToolState& state)
{
    XmlWindowStates::readVersionNumber(document, state.header.version);
    document.readStringList("databases", state.databases, false);
    document.readStringList("queries", state.queries, false);
    document.readInt("limitRowsToSpinBox", state.limitRows, "1000");
    XmlWindowStates::readGeometry(document, state.geometry);
    // Cleared first, so a record without selected items yields an empty list rather than whatever
    // the state held before.
    state.selectedItems.clear();
    // With no such child the function ends here, before the toParent call that pairs with a
    // successful firstChild.
    if (!document.firstChild("SelectedTreeItems"))
        return;
    // Items are appended in document order, and nextSibling moves on to the next
    // "SelectedTreeItems" element until none is left.
    do {
        SQLQueryToolState::SelectedItem item;
        document.readString("SelectedItem", item.text, QString());
        document.readIntList("Indices", item.indices, false);
        state.selectedItems.append(item);
    } while (document.nextSibling("SelectedTreeItems"));
    document.toParent();
}

void registerAll()
{
    // Each registration pairs a widget class and its state type with a window type constant and
    // the write and read functions above.
    XmlWindowStates::registerKind<TableWindowBody, TableWindowState>(
        TableWindowType, &writeTable, &readTable);
    XmlWindowStates::registerKind<PieWindowBody, PieWindowState>(
        PieWindowType, &writePie, &readPie);
    XmlWindowStates::registerKind<ImageViewer, ImageViewerState>(
        ImageViewerType, &writeImageViewer, &readImageViewer);
    XmlWindowStates::registerKind<SQLQueryTool, SQLQueryToolState>(
        SQLQueryToolType, &writeSQLQueryTool, &readSQLQueryTool);
    XmlWindowStates::registerKind<QwtWindow, QwtWindowState>(
        QwtWindowType, &QwtWindowXml::write, &QwtWindowXml::read);
    // The 3D scatter plot window registers itself through its own function.
    registerScatterPlotWindowXml();
}

}
