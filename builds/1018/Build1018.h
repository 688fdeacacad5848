#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "app/MainWindowBuild.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamProfile.h"

class ContainerPieWindow;
class ContainerQwtWindow;
class ContainerScatterPlotWindow;
class ContainerTableWindow;
class QAction;
struct WindowSeed;

struct BuildProfile;

// lumivane-build-1018's parts of the main window: its stream files (settings, recent projects,
// layouts, projects), its table and pie chart windows over their own query containers, and the
// window creators the layout loader uses. The earliest program is made of the same parts over
// its own profile and stream files.
class Build1018 : public MainWindowBuild
{
public:
    Build1018(const BuildProfile& profile, const StreamProfile& streamProfile);

    // Makes this build current: its profile and its main-window parts. Called by main (and the
    // tests of this program) before any main window.
    static void install();
    // Makes `build` current; it must outlive every main window made while it is.
    static void install(Build1018& build);

    void start(Lumivane& main) override;
    void finish(Lumivane& main) override;
    QWidget* makeSQLQueryTool(Lumivane& main) override;
    // A message box "Cannot run query" (one for all windows while a layout loads).
    bool tellQueryError(Lumivane& main, QWidget* window, const QString& error) override;

private:
    const BuildProfile& m_profile;
    StreamProfile m_streamProfile;
};

// The file operations of one main window of this build; a child of the main window.
class MainWindowFiles1018 : public QObject
{
    Q_OBJECT
public:
    MainWindowFiles1018(Lumivane& main, const StreamProfile& streamProfile);

    // The one of `main`, or null when the main window is not of this build.
    static MainWindowFiles1018* of(Lumivane& main);

    // --- Settings files in the working directory ---
    void loadAppSettings();
    void saveAppSettings();
    void loadRecentProjects();
    void addRecentProject(const QString& path);
    // The whole list read from the file (parsed on first use) or kept since.
    const QStringList& recentProjects() const;

    // A window's failed database or query: kept while a layout loads, otherwise told at once.
    void reportWindowError(const QString& error);

    // --- Layouts ---
    // The live windows as records; windows of a kind without a stream form are left out.
    void collectLayout(LayoutFile& layout);
    // Reads the whole file first; a refused file is reported, naming the file and the cause,
    // and changes nothing. True when the layout was applied.
    bool loadLayout(const QString& path);
    // Saves atomically; a failure is reported and keeps the old file.
    bool saveLayout(const QString& path);

    // --- Projects ---
    bool openProject(const QString& path);
    bool saveProjectTo(const QString& path);
    void resetProject();
    QString projectPath() const { return m_projectPath; }
    QString mostRecentLayoutPath() const { return m_mostRecentLayoutPath; }

    // --- Windows ---
    // `fromFile`: the query comes from a layout or project, and is not run when it would
    // change data.
    ContainerTableWindow* createTableWindow(const QString& titleBase, const QString& query,
        const QString& databaseFile, bool fromFile = false);
    ContainerPieWindow* createPieWindow(const QString& titleBase, const QString& query,
        const QString& databaseFile, bool fromFile = false);
    // A 2D plot window (plot type 0 line graph, 1 histogram, 2 symbol chart) and a 3D scatter
    // plot or heat map window over their own containers.
    ContainerQwtWindow* createQwtWindow(const QString& titleBase, const QString& query,
        int plotType, const QString& databaseFile, bool fromFile = false);
    ContainerScatterPlotWindow* createScatterPlotWindow(const QString& titleBase,
        const QString& query, bool heatMap, const QString& databaseFile, bool fromFile = false);
    void registerWindowFactories();
    // The creators of types 2 and 3 and the results opened as 2D plots, scatter plots and
    // heat maps.
    void registerPlotWindowFactories();
    void closeAllWorkspaceWindows();

    // The action handlers.
    void onSaveLayout();
    void onLoadLayout();
    void onNewProject();
    void onOpenProject();
    bool onSaveProject();
    bool onSaveProjectAs();
    void onQuit();
    void onRecentProject(QAction* action);

private:
    const StreamProfile& streamProfile() const { return m_streamProfile; }
    const WindowRecordCodecs& codecs() const { return m_codecs; }
    void rebuildRecentProjectsMenu();
    // Asks whether to save a modified project, and saves on Yes; false on Cancel.
    bool maybeSaveProject(const QString& question, bool withCancel);
    // Applies a layout read whole: asks "Close existing windows?" when a window is active.
    void applyLayout(const LayoutFile& layout, bool askToClose);
    void refuse(const QString& title, const QString& path, const StreamLoadResult& result);

    Lumivane& m_main;
    const StreamProfile m_streamProfile;
    const WindowRecordCodecs m_codecs;
    QString m_projectPath;
    // The list, and the bytes of "RecentProjects.dat" while only the entries shown in the menu
    // have been parsed: a file of millions of entries costs the start no more than its read.
    mutable QStringList m_recentProjects;
    mutable QByteArray m_unparsedRecentProjects;
    QString m_mostRecentProjectPath;
    QString m_mostRecentLayoutPath;
    QStringList* m_gatheredErrors = nullptr;
};
