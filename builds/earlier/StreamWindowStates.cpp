/*
 * Maps each saveable window's state to a stream record and back; a record is a head plus a body
 * held in std::any. It also keeps a registry from window type id to a Kind, whose capture and
 * apply callbacks do the mapping for one window class. registerStandardKinds must run before
 * capture or apply, which otherwise find no kind and return false. capture finds the kind by the
 * window's own type id, and apply finds it by the type id stored in the record. A head carries one
 * query and one database, so states holding lists keep only their first pair and restore to
 * one-item lists.
 */
#include "builds/earlier/StreamWindowStates.h"

#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "core/ISaveableWindow.h"
#include "views/image/ImageViewer.h"
#include "views/image/ImageViewerState.h"
#include "views/pie/PieWindowState.h"
#include "views/query/SQLQueryToolState.h"
#include "views/table/TableWindowState.h"

namespace StreamWindowStates {

namespace {

// Created on its first call and shared by registerKind, capture and apply.
QHash<int, Kind>& kinds()
{
    static QHash<int, Kind> registered;
    return registered;
}

// A stream record holds one (query, database) pair: the first complete one.
void firstPair(const QStringList& queries, const QStringList& databases, QString& query,
    QString& database)
{
    // When either list is empty the outputs keep what the caller passed, an empty string in every
    // caller here; for example, two queries with no database store neither.
    if (queries.isEmpty() || databases.isEmpty())
        return;
    // Only position 0 is used, even when the two lists differ in length.
    query = queries.first();
    database = databases.first();
}

void onePair(const WindowRecordHead& head, QStringList& queries, QStringList& databases)
{
    // Always yields one-item lists, even for an empty head, so a state saved with empty lists
    // restores as one empty query and one empty database.
    queries = QStringList(head.query);
    databases = QStringList(head.databaseFile);
}

}

// The database and query are passed separately because each state keeps them its own way, in lists
// or per tab.
void toHead(const SavedWindowHeader& header, const QString& databaseFile, const QString& query,
    WindowRecordHead& head)
{
    head.typeId = header.typeId;
    head.title = header.title;
    head.databaseFile = databaseFile;
    head.query = query;
    head.version = header.version;
}

// The head's database and query are not copied here; each fromRecord puts them where its state
// keeps them.
void fromHead(const WindowRecordHead& head, SavedWindowHeader& header)
{
    header.typeId = head.typeId;
    header.title = head.title;
    header.version = head.version;
}

void toRecord(const SQLQueryToolState& state, WindowRecord& record)
{
    QString query;
    QString database;
    firstPair(state.queries, state.databases, query, database);
    toHead(state.header, database, query, record.head);
    SqlQueryToolRecord body;
    body.rowLimit = state.limitRows;
    // Each selected item keeps its text and its index path.
    for (const SQLQueryToolState::SelectedItem& item : state.selectedItems)
        body.selections.append({ item.text, item.indices });
    record.body = body;
}

bool fromRecord(const WindowRecord& record, SQLQueryToolState& state)
{
    const auto* body = std::any_cast<SqlQueryToolRecord>(&record.body);
    if (!body)
        return false;
    fromHead(record.head, state.header);
    onePair(record.head, state.queries, state.databases);
    state.limitRows = body->rowLimit;
    // Earlier selections are cleared so that only the record's selections are restored.
    state.selectedItems.clear();
    for (const SqlQueryToolRecord::Selection& selection : body->selections)
        state.selectedItems.append({ selection.text, selection.path });
    return true;
}

void toRecord(const TableWindowState& state, WindowRecord& record)
{
    QString query;
    QString database;
    firstPair(state.queries, state.databaseNames, query, database);
    toHead(state.header, database, query, record.head);
    TableWindowRecord body;
    body.geometry = state.geometry.geometry;
    body.state = state.geometry.dockState;
    body.tickDefinition = state.tickDefinitionText;
    record.body = body;
}

bool fromRecord(const WindowRecord& record, TableWindowState& state)
{
    const auto* body = std::any_cast<TableWindowRecord>(&record.body);
    if (!body)
        return false;
    fromHead(record.head, state.header);
    onePair(record.head, state.queries, state.databaseNames);
    state.geometry.geometry = body->geometry;
    state.geometry.dockState = body->state;
    state.tickDefinitionText = body->tickDefinition;
    return true;
}

void toRecord(const PieWindowState& state, WindowRecord& record)
{
    QString query;
    QString database;
    firstPair(state.queries, state.databaseNames, query, database);
    toHead(state.header, database, query, record.head);
    PieWindowRecord body;
    body.geometry = state.geometry.geometry;
    body.state = state.geometry.dockState;
    body.tickDefinition = state.tickDefinition;
    body.colorColumn = state.colorColumn;
    body.labelColumn = state.labelColumn;
    body.valueColumn = state.valueColumn;
    record.body = body;
}

bool fromRecord(const WindowRecord& record, PieWindowState& state)
{
    const auto* body = std::any_cast<PieWindowRecord>(&record.body);
    if (!body)
        return false;
    fromHead(record.head, state.header);
    onePair(record.head, state.queries, state.databaseNames);
    state.geometry.geometry = body->geometry;
    state.geometry.dockState = body->state;
    state.tickDefinition = body->tickDefinition;
    state.colorColumn = body->colorColumn;
    state.labelColumn = body->labelColumn;
    state.valueColumn = body->valueColumn;
    return true;
}

void toRecord(const ImageViewerState& state, WindowRecord& record)
{
    // An image viewer has no query, so its head gets an empty database and an empty query.
    toHead(state.header, QString(), QString(), record.head);
    ImageViewerRecord body;
    body.geometry = state.geometry.geometry;
    body.state = state.geometry.dockState;
    body.fitToWindow = state.fitToWindow;
    body.imageFile = state.fileName;
    record.body = body;
}

bool fromRecord(const WindowRecord& record, ImageViewerState& state)
{
    const auto* body = std::any_cast<ImageViewerRecord>(&record.body);
    if (!body)
        return false;
    fromHead(record.head, state.header);
    state.geometry.geometry = body->geometry;
    state.geometry.dockState = body->state;
    state.fitToWindow = body->fitToWindow;
    state.fileName = body->imageFile;
    return true;
}

// insert replaces any kind already registered under the same id, so the last registration wins.
void registerKind(int typeId, const Kind& kind) { kinds().insert(typeId, kind); }

void registerStandardKinds()
{
    // The templated registerKind builds the kind for each window class; the 2D and 3D plot kinds
    // are added by registerPlotKinds afterwards.
    registerKind<earlier::SQLQueryTool, SQLQueryToolState>(SQLQueryToolType);
    registerKind<ContainerTableWindow, TableWindowState>(TableWindowType);
    registerKind<ContainerPieWindow, PieWindowState>(PieWindowType);
    registerKind<ImageViewer, ImageViewerState>(ImageViewerType);
    registerPlotKinds();
}

// False for a null window, for a type id without a kind, or for a kind without a capture callback;
// otherwise whatever the callback returns.
bool capture(ISaveableWindow* window, WindowRecord& record)
{
    if (!window)
        return false;
    const auto found = kinds().constFind(window->windowTypeId());
    return found != kinds().constEnd() && found->capture && found->capture(window, record);
}

bool apply(ISaveableWindow* window, const WindowRecord& record)
{
    if (!window)
        return false;
    // The kind is found by the record's type id, not the window's, so it is the kind's own apply
    // that must reject a window of another class.
    const auto found = kinds().constFind(record.head.typeId);
    return found != kinds().constEnd() && found->apply && found->apply(window, record);
}

}
