#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class ISaveableWindow;

// What a window is created from, read before the window's own state: its title base, its
// query and its database file. The newest build's layout loader passes an empty seed (each
// window then loads its queries itself); the earlier builds' loaders read these first.
struct WindowSeed
{
    QString titleBase;
    QString query;
    QString databaseFile;

    // The title base of a window title read from a file: the title up to its first ':' (the
    // whole title when it has none), cut as a shown name, since it reaches the window's title
    // bar and the Window menu.
    static constexpr int maxTitleBaseLength = 200;
    static QString titleBaseOf(const QString& savedTitle);
    // A name read from a file that is shown in a title, tab or menu (where every character is
    // measured on each layout pass), cut at maxTitleBaseLength characters.
    static QString shownNameOf(const QString& savedName);

    // The seed's query and database as the one-pair lists the view factories take; empty
    // lists for an empty seed.
    QStringList queries() const { return query.isEmpty() ? QStringList() : QStringList(query); }
    QStringList databases() const
    {
        return databaseFile.isEmpty() ? QStringList() : QStringList(databaseFile);
    }
};

// Creators of saveable windows keyed by their SaveableWindowType id, so that the layout loader
// can recreate windows without knowing their classes and tests can plug in small fake windows.
// A creator makes a window from a seed, already placed in the workspace; the window then loads
// its saved state. The title suffix function, when given, tells the loader what follows the
// number in the window's new title (the database name of view windows); it is asked after the
// window has loaded.
class WindowFactories
{
public:
    using SeededCreator = std::function<ISaveableWindow*(const WindowSeed& seed)>;
    // A creator that needs no seed.
    using Creator = std::function<ISaveableWindow*()>;
    using TitleSuffix = std::function<QString(ISaveableWindow*)>;

    // Replace any creator registered for the id.
    static void registerCreator(int typeId, SeededCreator creator,
        TitleSuffix titleSuffix = TitleSuffix());
    static void registerCreator(int typeId, Creator creator, TitleSuffix titleSuffix = TitleSuffix());
    static void unregisterCreator(int typeId);
    static bool hasCreator(int typeId);

    // A new window of the kind, or null when no creator is registered for the id.
    static ISaveableWindow* create(int typeId, const WindowSeed& seed = WindowSeed());
    // Empty when the kind has no suffix function or no creator.
    static QString titleSuffix(int typeId, ISaveableWindow* window);
};
