#pragma once
#include <QString>

// What the main window asks of an SQL query tool that works on one database at a time, through
// a connection of its own, with one editor (the earlier programs' tool). The main window makes
// such a tool through its build, puts it into the workspace and tells it about loads and
// unloads.
class SingleDatabaseQueryTool
{
public:
    // Where statements come from: typed by the user, read from a layout or project, or the
    // project settings' predefined queries. Statements from files and settings that would
    // change data are shown in the editor but not run.
    enum Origin { Typed, SavedFile, Settings };

    virtual ~SingleDatabaseQueryTool() = default;

    // Opens the tool's connection on an existing database file; true when it is open on it
    // (also when it was already). A file that does not open is told under the tool's messages
    // and the connection in use stays.
    virtual bool openToolConnection(const QString& databaseFile) = 0;
    // The file the tool's connection is open on; empty when there is none.
    virtual QString currentDatabaseFile() const = 0;
    // Replaces the editor's text.
    virtual void setQueryText(const QString& text) = 0;
    // Runs the editor's statements on the tool's connection; with `addToClipboard`, each one
    // that runs goes to the top of the query clipboard.
    virtual void execute(bool addToClipboard, Origin origin = Typed) = 0;

    // Loads and unloads of the main window, in the order the tools were opened.
    virtual void databaseLoaded(const QString& databaseFile) = 0;
    virtual void databaseUnloaded(const QString& databaseFile) = 0;

    // The database tree: an item selected and expanded, and the databases shown with their
    // tables.
    virtual void selectDatabaseItem(int index) = 0;
    virtual void expandDatabaseTree() = 0;
};
