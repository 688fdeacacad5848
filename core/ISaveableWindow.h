#pragma once
#include <QString>
#include <QVector>

#include "core/SavedWindowState.h"

class QMainWindow;

// The ids under which windows are saved as "WindowTypeId"; they are part of the file format.
enum SaveableWindowType
{
    SQLQueryToolType = 0,
    PieWindowType = 1,
    QwtWindowType = 2,
    ScatterPlotWindowType = 3,
    TableWindowType = 4,
    ImageViewerType = 5,
};

// A child window that goes into layouts and projects. Every live one is in a list in creation
// order, which is also the order of windows in saved layouts.
//
// A window knows no file form. What it saves is a plain record, and each file form has its own
// serialiser of that record. A new window kind plugs in like this:
//   1. a `<Kind>State` struct beside the window (views/<kind>/<Kind>State.h) with a
//      SavedWindowHeader, a WindowGeometryState and the window's own values as plain data;
//   2. on the window, `void captureState(<Kind>State&)` filling the record from the live window
//      (header from windowTypeId(), windowTitle() and versionNumber(); captureGeometry) and
//      `void applyState(const <Kind>State&)` making the window show it: queries run, values
//      set with the widgets' signals blocked, and one recomputation and redraw at the end;
//   3. an XML serialiser writing and reading the record (XmlWindowStates::writeHeader first,
//      then the keys in file order), registered for the type id with
//      XmlWindowStates::registerKind<Window, <Kind>State>(typeId, &write, &read) where the
//      build installs its serialisers (builds/newest/XmlViewStates.cpp); a stream form of an
//      earlier build registers its own serialiser of the same record;
//   4. a creator registered with WindowFactories under the same type id.
class ISaveableWindow
{
public:
    ISaveableWindow();
    virtual ~ISaveableWindow();
    ISaveableWindow(const ISaveableWindow&) = delete;
    ISaveableWindow& operator=(const ISaveableWindow&) = delete;

    virtual int windowTypeId() = 0;
    // The version of the window's saved form; 0 for every window so far.
    virtual int versionNumber() = 0;

    static ISaveableWindow* firstWindow() { return s_firstWindow; }

    // The window's geometry (that of its workspace frame while it is in the workspace, since
    // the frame carries position and size) and its dock and tool bar state (version 0).
    static void captureGeometry(QMainWindow* window, WindowGeometryState& state);
    // Damaged geometry or dock state (from a file) is skipped: Qt crashes or spins on it.
    static void applyGeometry(QMainWindow* window, const WindowGeometryState& state);

    // Head of the live-window list; maintained by the constructor and destructor only.
    static ISaveableWindow* s_firstWindow;
    // The last window of the list, so that a layout of many windows joins it in linear time.
    static ISaveableWindow* s_lastWindow;
    // The next live window, null for the last one.
    ISaveableWindow* nextWindow = nullptr;
};

// Every live saveable window, in creation order.
void allSaveableWindows(QVector<ISaveableWindow*>& windows);
