#pragma once

class XmlStateDocument;
struct ImageViewerState;
struct PieWindowState;
struct SQLQueryToolState;
struct TableWindowState;

// The XML forms of the window records of this program's window kinds: element names, types
// and order as layouts and projects have always had them.
namespace XmlViewStates {
void writeTable(XmlStateDocument& document, const TableWindowState& state);
void readTable(XmlStateDocument& document, TableWindowState& state);
void writePie(XmlStateDocument& document, const PieWindowState& state);
void readPie(XmlStateDocument& document, PieWindowState& state);
void writeImageViewer(XmlStateDocument& document, const ImageViewerState& state);
void readImageViewer(XmlStateDocument& document, ImageViewerState& state);
void writeSQLQueryTool(XmlStateDocument& document, const SQLQueryToolState& state);
void readSQLQueryTool(XmlStateDocument& document, SQLQueryToolState& state);

// Registers the four, the 2D plot window's (QwtWindowXml.h) and the 3D scatter plot
// window's (ScatterPlotWindowXml.h) with XmlWindowStates.
void registerAll();
}
