#pragma once
#include <QString>
#include <functional>

class ISaveableWindow;

// Creators of saveable windows keyed by their SaveableWindowType id, so that the layout loader
// can recreate windows without knowing their classes and tests can plug in small fake windows.
// A creator makes an empty window (no queries, no databases) already placed in the workspace;
// the window then loads its saved state. The title suffix function, when given, tells the
// loader what follows the number in the window's new title (the database name of view
// windows); it is asked after the window has loaded.
class WindowFactories
{
public:
    using Creator = std::function<ISaveableWindow*()>;
    using TitleSuffix = std::function<QString(ISaveableWindow*)>;

    // Replaces any creator registered for the id.
    static void registerCreator(int typeId, Creator creator, TitleSuffix titleSuffix = TitleSuffix());
    static void unregisterCreator(int typeId);
    static bool hasCreator(int typeId);

    // A new window of the kind, or null when no creator is registered for the id.
    static ISaveableWindow* create(int typeId);
    // Empty when the kind has no suffix function or no creator.
    static QString titleSuffix(int typeId, ISaveableWindow* window);
};
