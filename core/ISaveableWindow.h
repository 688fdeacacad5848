#pragma once
#include <QString>
#include <QVector>

class QWidget;
class QMainWindow;
class XmlStateDocument;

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
// A window's save() starts with writeWindowTypeId, writeWindowTitle and writeVersionNumber;
// its load() starts with readVersionNumber. Both work on the element the caller made current.
class ISaveableWindow
{
public:
    ISaveableWindow();
    virtual ~ISaveableWindow();
    ISaveableWindow(const ISaveableWindow&) = delete;
    ISaveableWindow& operator=(const ISaveableWindow&) = delete;

    virtual void save(XmlStateDocument& document) = 0;
    virtual void load(XmlStateDocument& document) = 0;
    virtual int windowTypeId() = 0;
    // The version of the window's saved form; 0 for every window so far.
    virtual int versionNumber() = 0;

    static ISaveableWindow* firstWindow() { return s_firstWindow; }

    void writeWindowTypeId(XmlStateDocument& document);
    // The window passes its own widget: this interface is not a QWidget.
    static void writeWindowTitle(XmlStateDocument& document, QWidget* window);
    void writeVersionNumber(XmlStateDocument& document);
    // "Unknown window title" when the title was not saved.
    static QString readWindowTitle(XmlStateDocument& document);
    // -1 when not saved.
    static void readWindowTypeId(XmlStateDocument& document, int& id);
    static void readVersionNumber(XmlStateDocument& document, int& version);

    // "geo_data" and "layout_data": the window's geometry (that of its workspace frame while it
    // is in the workspace, since the frame carries position and size) and its dock and tool
    // bar state (version 0).
    static void writeGeometry(XmlStateDocument& document, QMainWindow* window);
    static void readGeometry(XmlStateDocument& document, QMainWindow* window);

    // Head of the live-window list; maintained by the constructor and destructor only.
    static ISaveableWindow* s_firstWindow;
    // The next live window, null for the last one.
    ISaveableWindow* nextWindow = nullptr;
};

// Every live saveable window, in creation order.
void allSaveableWindows(QVector<ISaveableWindow*>& windows);
