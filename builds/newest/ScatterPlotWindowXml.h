#pragma once
#include "views/scatter3d/ScatterPlotWindowState.h"

class XmlStateDocument;

// The XML form of the 3D scatter plot window's state, after the header keys and the window
// geometry: "queryString" of the first tab, "backgroundColorCombobox", the view's keys, then
// one "WindowTabs" element per tab. Reading fills only what is saved, so a state captured
// from the live window first keeps its values where a key is missing.
void writeScatterPlotWindowState(XmlStateDocument& document, const ScatterPlotWindowState& state);
void readScatterPlotWindowState(XmlStateDocument& document, ScatterPlotWindowState& state,
    const ScatterPlotPointTabState& newTabDefaults);

void writeScatterPlotPointTabState(XmlStateDocument& document, const ScatterPlotPointTabState& tab);
void readScatterPlotPointTabState(XmlStateDocument& document, ScatterPlotPointTabState& tab);

// The whole window record: header, geometry, then the state above.
void writeScatterPlotWindow(XmlStateDocument& document, const ScatterPlotWindowState& state);
void readScatterPlotWindow(XmlStateDocument& document, ScatterPlotWindowState& state);

// Registers the 3D window's serialiser with XmlWindowStates.
void registerScatterPlotWindowXml();
