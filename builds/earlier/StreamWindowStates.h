#pragma once
#include <QHash>
#include <functional>

#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamWindowRecords.h"

class ISaveableWindow;
struct SavedWindowHeader;
struct ImageViewerState;
struct PieWindowState;
struct QwtWindowState;
struct ScatterPlotWindowState;
struct SQLQueryToolState;
struct TableWindowState;

// The stream records of the earlier programs and the windows' plain state records mapped onto
// each other, and the live windows captured into and restored from them by type id.
namespace StreamWindowStates {

// State -> record: the record head (type id, title, database file, query, version) and body.
void toRecord(const SQLQueryToolState& state, WindowRecord& record);
void toRecord(const TableWindowState& state, WindowRecord& record);
void toRecord(const PieWindowState& state, WindowRecord& record);
void toRecord(const ImageViewerState& state, WindowRecord& record);
// Record -> state; false when the record's body is not of the kind.
bool fromRecord(const WindowRecord& record, SQLQueryToolState& state);
bool fromRecord(const WindowRecord& record, TableWindowState& state);
bool fromRecord(const WindowRecord& record, PieWindowState& state);
bool fromRecord(const WindowRecord& record, ImageViewerState& state);
// A record's head from a window's saved header and its one (query, database) pair, and back.
void toHead(const SavedWindowHeader& header, const QString& databaseFile, const QString& query,
    WindowRecordHead& head);
void fromHead(const WindowRecordHead& head, SavedWindowHeader& header);

// The 2D and 3D plot windows: the record's one query, database and tick definition are every
// tab's; a record is made from the first tab's.
void toRecord(const QwtWindowState& state, WindowRecord& record);
void toRecord(const ScatterPlotWindowState& state, WindowRecord& record);
bool fromRecord(const WindowRecord& record, QwtWindowState& state);
bool fromRecord(const WindowRecord& record, ScatterPlotWindowState& state);

struct Kind
{
    std::function<bool(ISaveableWindow* window, WindowRecord& record)> capture;
    std::function<bool(ISaveableWindow* window, const WindowRecord& record)> apply;
};

// Replaces the kind registered for the type id.
void registerKind(int typeId, const Kind& kind);

// The kind of a window class that has captureState/applyState over `State`, mapped by the
// toRecord/fromRecord overloads of `State`.
template <typename Window, typename State>
Kind stateKind()
{
    Kind kind;
    kind.capture = [](ISaveableWindow* window, WindowRecord& record) {
        auto* typed = dynamic_cast<Window*>(window);
        if (!typed)
            return false;
        State state;
        typed->captureState(state);
        toRecord(state, record);
        return true;
    };
    kind.apply = [](ISaveableWindow* window, const WindowRecord& record) {
        auto* typed = dynamic_cast<Window*>(window);
        State state;
        if (!typed || !fromRecord(record, state))
            return false;
        typed->applyState(state);
        return true;
    };
    return kind;
}

template <typename Window, typename State>
void registerKind(int typeId)
{
    registerKind(typeId, stateKind<Window, State>());
}

// The SQL query tool, table, pie chart and image viewer windows of builds/earlier and of the
// shared views, and the 2D and 3D plot windows over their own query containers.
void registerStandardKinds();
void registerPlotKinds();

// False when the window's kind has no stream form.
bool capture(ISaveableWindow* window, WindowRecord& record);
bool apply(ISaveableWindow* window, const WindowRecord& record);

}
