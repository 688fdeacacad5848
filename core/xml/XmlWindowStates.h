#pragma once
#include <QString>
#include <functional>

#include "core/SavedWindowState.h"

class ISaveableWindow;
class XmlStateDocument;

// The XML serialisers of saved windows, keyed by window type id: each writes a window's state
// record into the current element of a layout's "SaveableWindow" and reads it back. A window
// kind plugs in with registerKind (see ISaveableWindow.h).
class XmlWindowStates
{
public:
    using Save = std::function<void(ISaveableWindow& window, XmlStateDocument& document)>;
    using Load = std::function<void(ISaveableWindow& window, XmlStateDocument& document)>;

    // Replaces any serialiser registered for the id.
    static void registerSerialiser(int typeId, Save save, Load load);
    static void unregisterSerialiser(int typeId);

    // A serialiser of State records for windows of class Window, which provide
    // captureState(State&) and applyState(const State&).
    template <class Window, class State>
    static void registerKind(int typeId, void (*write)(XmlStateDocument&, const State&),
        void (*read)(XmlStateDocument&, State&))
    {
        registerSerialiser(
            typeId,
            [write](ISaveableWindow& window, XmlStateDocument& document) {
                if (auto* live = dynamic_cast<Window*>(&window)) {
                    State state;
                    live->captureState(state);
                    write(document, state);
                }
            },
            [read](ISaveableWindow& window, XmlStateDocument& document) {
                if (auto* live = dynamic_cast<Window*>(&window)) {
                    State state;
                    read(document, state);
                    live->applyState(state);
                }
            });
    }

    // False, writing or reading nothing, when the window's kind has no serialiser.
    static bool save(ISaveableWindow& window, XmlStateDocument& document);
    static bool load(ISaveableWindow& window, XmlStateDocument& document);

    // --- The parts every record shares ---
    // "WindowTypeId", "WindowTitle", "VersionNumber".
    static void writeHeader(XmlStateDocument& document, const SavedWindowHeader& header);
    // "Unknown window title" when the title was not saved.
    static QString readWindowTitle(XmlStateDocument& document);
    // -1 when not saved.
    static void readWindowTypeId(XmlStateDocument& document, int& id);
    static void readVersionNumber(XmlStateDocument& document, int& version);
    // "geo_data" and "layout_data"; missing values read as empty (nothing is restored).
    static void writeGeometry(XmlStateDocument& document, const WindowGeometryState& geometry);
    static void readGeometry(XmlStateDocument& document, WindowGeometryState& geometry);
};
