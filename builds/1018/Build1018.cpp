/*
 * Provides build 1018's main-window behaviour, which other builds reuse with their own profiles.
 * install makes a build current. start wires the file actions to a MainWindowFiles1018 child of
 * the main window, registers window factories, and loads recent projects and app settings; finish
 * saves those settings. MainWindowFiles1018 reads and writes layouts and projects in the stream
 * format. It recreates windows by type id through WindowFactories and restores their state with
 * StreamWindowStates. While a layout or project loads, database failures and query errors are each
 * gathered into one message. The recent-project list stays as unparsed bytes until it is first
 * needed.
 */
#include "builds/1018/Build1018.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include "app/Lumivane.h"
#include "builds/1018/Profile1018.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "builds/earlier/StreamWindowStates.h"
#include "builds/stream/StreamSettingsFiles.h"
#include "builds/stream/StreamWindowRecords.h"
#include "core/BuildProfile.h"
#include "core/MainWindowState.h"
#include "core/Prompts.h"
#include "core/WindowFactories.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"

namespace {

// Results of the SQL query tool open on the last complete (query, database) pair: a window of
// this build holds one. Its title carries no database name.
Lumivane::ResultViewOpener onLastPair(
    const std::function<QWidget*(const QString& query, const QString& database)>& create)
{
    // Only the last complete pair is used. Example: three queries and two databases give pairs=2,
    // so queries[1] and databases[1] are taken. Empty lists give nullptr. databaseName is cleared,
    // so the caller puts no database name in the title.
    return [create](const QStringList& queries, const QStringList& databases,
               QString& databaseName) -> QWidget* {
        const int pairs = qMin(queries.size(), databases.size());
        if (pairs == 0)
            return nullptr;
        databaseName.clear();
        return create(queries.at(pairs - 1), databases.at(pairs - 1));
    };
}

// Every message goes through Prompts with a single Ok button, so tests can answer it.
QMessageBox::StandardButton warn(Lumivane& main, const QString& title, const QString& text,
    QMessageBox::Icon icon = QMessageBox::Warning)
{
    return Prompts::instance().message(icon, &main, title, text, QMessageBox::Ok);
}

// Gives the absolute folder of a file path. Example: "/a/b/c.lvt" gives "/a/b".
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Keeps the windows' failed databases and queries while a layout loads and tells them in one
// message at the end.
class GatherWindowErrors
{
public:
    // m_slot refers to the caller's pointer (m_gatheredErrors). The first gatherer finds it null,
    // points it at its own list and becomes the outer one. Nested gatherers, such as applyLayout's
    // inside openProject, find it set and leave everything to the outer.
    GatherWindowErrors(Lumivane& main, QStringList*& slot)
        : m_main(main)
        , m_slot(slot)
        , m_outer(!slot)
    {
        if (m_outer)
            m_slot = &m_errors;
    }
    // Only the outer gatherer resets the slot, and it does so before warning. Errors after this
    // point are then shown at once again. No message appears if nothing was gathered.
    ~GatherWindowErrors()
    {
        if (!m_outer)
            return;
        m_slot = nullptr;
        if (!m_errors.isEmpty())
            warn(m_main, "Cannot run queries",
                "Some windows show no rows, or not all of them:\n"
                    + m_errors.join(QLatin1Char('\n')));
    }

private:
    Lumivane& m_main;
    // This is a reference to the owner's pointer, so the owner must outlive the gatherer.
    QStringList*& m_slot;
    bool m_outer;
    QStringList m_errors;
};

}

// --- The build ---

Build1018::Build1018(const BuildProfile& profile, const StreamProfile& streamProfile)
    : m_profile(profile)
    , m_streamProfile(streamProfile)
{
}

// This build is constructed once, on the first install, with build 1018's own profile and stream
// profile.
void Build1018::install()
{
    static Build1018 build(profile1018(), StreamProfile::build1018());
    install(build);
}

void Build1018::install(Build1018& build)
{
    // The profile is made current first, then the build, and then the standard window kinds are
    // registered.
    BuildProfile::setCurrent(&build.m_profile);
    MainWindowBuild::setCurrent(&build);
    StreamWindowStates::registerStandardKinds();
}

void Build1018::start(Lumivane& main)
{
    // files is parented to main, so it is deleted with main. of() finds it again by its object
    // name.
    auto* files = new MainWindowFiles1018(main, m_streamProfile);
    // The table's slot type returns void, so it only fits slots without a result. The
    // bool-returning save slots are connected through lambdas below instead.
    const struct
    {
        QAction* action;
        void (MainWindowFiles1018::*slot)();
    } handlers[] = {
        { main.actionSave_Layout, &MainWindowFiles1018::onSaveLayout },
        { main.actionLoad_Layout, &MainWindowFiles1018::onLoadLayout },
        { main.actionNew_Project, &MainWindowFiles1018::onNewProject },
        { main.actionOpen_Project, &MainWindowFiles1018::onOpenProject },
        { main.actionQuit, &MainWindowFiles1018::onQuit },
    };
    for (const auto& handler : handlers)
        QObject::connect(handler.action, &QAction::triggered, files, handler.slot);
    QObject::connect(main.actionSave_Project, &QAction::triggered, files,
        [files]() { files->onSaveProject(); });
    QObject::connect(main.actionSave_Project_As, &QAction::triggered, files,
        [files]() { files->onSaveProjectAs(); });
    // The menu passes the chosen action, whose data holds the project path.
    QObject::connect(main.menu_Recent_Projects, &QMenu::triggered, files,
        &MainWindowFiles1018::onRecentProject);

    // Stream defaults overwrite the window's project settings before any project or setting is
    // loaded.
    StreamProjectSettings defaults;
    ProjectSettings settings = main.settings();
    defaults.toProjectSettings(settings);
    main.setSettings(settings);

    // Factories are registered before anything can open a layout. The recent list and then the app
    // settings follow.
    files->registerWindowFactories();
    files->loadRecentProjects();
    files->loadAppSettings();
}

void Build1018::finish(Lumivane& main)
{
    // If start never ran there is no files object, and nothing is saved.
    if (MainWindowFiles1018* files = MainWindowFiles1018::of(main))
        files->saveAppSettings();
}

QWidget* Build1018::makeSQLQueryTool(Lumivane& main)
{
    return new earlier::SQLQueryTool(&main);
}

// The result is false when no files object exists, which leaves the error to the caller. The
// widget argument is not used.
bool Build1018::tellQueryError(Lumivane& main, QWidget*, const QString& error)
{
    MainWindowFiles1018* files = MainWindowFiles1018::of(main);
    if (!files)
        return false;
    files->reportWindowError(error);
    return true;
}

// --- Settings files ---

MainWindowFiles1018::MainWindowFiles1018(Lumivane& main, const StreamProfile& streamProfile)
    : QObject(&main)
    , m_main(main)
    , m_streamProfile(streamProfile)
    , m_codecs(standardWindowRecordCodecs(streamProfile))
{
    // of() looks up this exact name, so changing it breaks the lookup.
    setObjectName("MainWindowFiles1018");
}

MainWindowFiles1018* MainWindowFiles1018::of(Lumivane& main)
{
    // Only direct children of main are searched. The result is null before start.
    return main.findChild<MainWindowFiles1018*>("MainWindowFiles1018", Qt::FindDirectChildrenOnly);
}

void MainWindowFiles1018::loadAppSettings()
{
    // showTips starts from the window's current value and is passed by reference to the reader.
    // Whatever it holds afterwards is set on the window.
    bool showTips = m_main.showTipsOnStartup();
    StreamSettingsFiles::readAppSettings(BuildProfile::current().appSettingsFile, showTips);
    m_main.setShowTipsOnStartup(showTips);
}

void MainWindowFiles1018::saveAppSettings()
{
    // Not reported: the program is closing.
    StreamSettingsFiles::writeAppSettings(
        BuildProfile::current().appSettingsFile, m_main.showTipsOnStartup());
}

void MainWindowFiles1018::loadRecentProjects()
{
    // Not reported: whatever the file held up to a damaged entry is kept.
    QByteArray bytes;
    // The bytes are taken only when the read returns an empty string. Then the list is cleared and
    // the bytes are kept unparsed until recentProjects or the menu needs them. Any other return
    // leaves the list and bytes as they were.
    if (StreamSettingsFiles::readRecentProjectsFile(BuildProfile::current().recentProjectsFile,
            bytes).isEmpty()) {
        m_recentProjects.clear();
        m_unparsedRecentProjects = bytes;
    }
    rebuildRecentProjectsMenu();
}

const QStringList& MainWindowFiles1018::recentProjects() const
{
    // The bytes are parsed on the first call, and a null byte array then marks the list as parsed.
    // Later calls return the list directly.
    if (!m_unparsedRecentProjects.isNull()) {
        StreamSettingsFiles::parseRecentProjects(m_unparsedRecentProjects, m_recentProjects);
        m_unparsedRecentProjects = QByteArray();
    }
    return m_recentProjects;
}

void MainWindowFiles1018::addRecentProject(const QString& path)
{
    recentProjects(); // parsed whole: the file is written again
    // Removing the path first moves a reopened project to the front instead of listing it twice.
    m_recentProjects.removeAll(path);
    m_mostRecentProjectPath = folderOf(path);
    m_recentProjects.prepend(path);
    // One entry drops out for the one added: a longer list read from the file stays as long.
    if (m_recentProjects.size() > StreamSettingsFiles::maxRecentProjects)
        m_recentProjects.removeLast();
    // The file is rewritten on every addition.
    StreamSettingsFiles::writeRecentProjects(
        BuildProfile::current().recentProjectsFile, m_recentProjects);
    rebuildRecentProjectsMenu();
}

void MainWindowFiles1018::rebuildRecentProjectsMenu()
{
    QMenu* menu = m_main.menu_Recent_Projects;
    menu->clear();
    QStringList shown;
    // While the bytes are unparsed, only the first maxRecentProjectsInMenu entries are parsed for
    // the menu. The full list stays unparsed.
    if (m_unparsedRecentProjects.isNull())
        shown = m_recentProjects.mid(0, StreamSettingsFiles::maxRecentProjectsInMenu);
    else
        StreamSettingsFiles::parseRecentProjects(m_unparsedRecentProjects, shown,
            StreamSettingsFiles::maxRecentProjectsInMenu);
    for (const QString& path : qAsConst(shown))
        menu->addAction(path)->setData(path);
}

void MainWindowFiles1018::onRecentProject(QAction* action)
{
    if (!action)
        return;
    // openProject reports a failure itself. A missing file is also dropped from the list.
    openProject(action->data().toString());
}

// --- Windows ---

void MainWindowFiles1018::reportWindowError(const QString& error)
{
    // An empty error means the window ran its query, so nothing is told.
    if (error.isEmpty())
        return;
    // Inside a gathering load, the error joins the one message given at its end. Otherwise it is
    // shown at once.
    if (m_gatheredErrors)
        m_gatheredErrors->append(error);
    else
        warn(m_main, "Cannot run query", error);
}

namespace {

// A view window over its own container, in the workspace and titled when a base is given;
// `kind` is the plot type or the heat-map choice of the windows that have one.
template <class Window, class... Kind>
Window* makeContainerWindow(Lumivane& main, const QString& titleBase, const QString& query,
    const QString& databaseFile, bool fromFile, Kind... kind)
{
    // Factories pass fromFile true, and result openers use the default. The tick definition comes
    // from the current project settings.
    auto* window = new Window(&main, query, main.settings().postfixTickDefinition, databaseFile,
        Qt::WindowStaysOnTopHint, fromFile);
    // The window gets one-element query and database lists, followed by its kind argument, if any.
    window->initialize(QStringList(query), QStringList(databaseFile), kind...);
    main.addWorkspaceWindow(window);
    // Result openers pass an empty base, so the caller titles the window.
    if (!titleBase.isEmpty())
        main.setNumberedWindowTitle(window, titleBase, QString());
    return window;
}

}

ContainerTableWindow* MainWindowFiles1018::createTableWindow(const QString& titleBase,
    const QString& query, const QString& databaseFile, bool fromFile)
{
    auto* window = makeContainerWindow<ContainerTableWindow>(m_main, titleBase, query, databaseFile, fromFile);
    // The window's error after construction is reported, or gathered during a load.
    reportWindowError(window->lastError());
    return window;
}

ContainerPieWindow* MainWindowFiles1018::createPieWindow(const QString& titleBase,
    const QString& query, const QString& databaseFile, bool fromFile)
{
    auto* window = makeContainerWindow<ContainerPieWindow>(m_main, titleBase, query, databaseFile, fromFile);
    reportWindowError(window->lastError());
    return window;
}

void MainWindowFiles1018::registerWindowFactories()
{
    Lumivane* main = &m_main;
    // The query tool is opened through main, and dynamic_cast gives null for a tool that is not an
    // ISaveableWindow. The other windows derive from it, so static_cast is used for them.
    WindowFactories::registerCreator(SQLQueryToolType, [main](const WindowSeed& seed) {
        return dynamic_cast<ISaveableWindow*>(main->openSQLQueryTool(
            seed.query, seed.databaseFile, SingleDatabaseQueryTool::SavedFile));
    });
    WindowFactories::registerCreator(TableWindowType, [this](const WindowSeed& seed) {
        return static_cast<ISaveableWindow*>(
            createTableWindow(seed.titleBase, seed.query, seed.databaseFile, true));
    });
    WindowFactories::registerCreator(PieWindowType, [this](const WindowSeed& seed) {
        return static_cast<ISaveableWindow*>(
            createPieWindow(seed.titleBase, seed.query, seed.databaseFile, true));
    });
    WindowFactories::registerCreator(ImageViewerType, [main](const WindowSeed& seed) {
        return static_cast<ISaveableWindow*>(main->createImageViewer(seed.titleBase));
    });

    // The table and pie result views each open a window over the last complete query and database
    // pair.
    m_main.setResultViewOpener(WindowHost::TableResult,
        onLastPair([this](const QString& query, const QString& database) -> QWidget* {
            return createTableWindow(QString(), query, database);
        }));
    m_main.setResultViewOpener(WindowHost::PieChartResult,
        onLastPair([this](const QString& query, const QString& database) -> QWidget* {
            return createPieWindow(QString(), query, database);
        }));
    registerPlotWindowFactories();
}

void MainWindowFiles1018::closeAllWorkspaceWindows()
{
    // The windows are held through QPointer in a snapshot. Closing one window can delete others or
    // change the workspace list, and a deleted one is then skipped as null.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : m_main.workspace()->windowList())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        QMdiSubWindow* frame = Workspace::frameOf(window);
        // A window in an MDI frame is closed through the frame, and other windows directly.
        const bool closed = frame ? frame->close() : window->close();
        // Closing only schedules the deletion; a window still alive would be saved again.
        if (closed && window)
            delete window.data();
    }
}

// --- Layouts ---

void MainWindowFiles1018::collectLayout(LayoutFile& layout)
{
    // The version is always 0, and the windows are cleared, so a reused LayoutFile holds only the
    // current windows. A window is recorded only when capture succeeds.
    layout.versionName = streamProfile().versionName;
    layout.version = 0;
    layout.windows.clear();
    QVector<ISaveableWindow*> windows;
    allSaveableWindows(windows);
    for (ISaveableWindow* window : windows) {
        WindowRecord record;
        if (StreamWindowStates::capture(window, record))
            layout.windows.append(record);
    }
}

void MainWindowFiles1018::applyLayout(const LayoutFile& layout, bool askToClose)
{
    // The question is asked only when a window is active. No keeps the existing windows, and the
    // layout's windows are added beside them.
    if (askToClose && m_main.workspace()->activeWindow()) {
        const QMessageBox::StandardButton answer = Prompts::instance().message(
            QMessageBox::Question, &m_main, "Close existing windows?",
            "Close existing windows before loading new layout?",
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            closeAllWorkspaceWindows();
    }
    // Factories are registered again before any window is created from the records.
    registerWindowFactories();
    // Destruction runs in reverse order. The workspace batch ends first, then the query-error
    // message is shown, and then the database-failure message.
    const LoadFailureGathering oneDatabaseMessage(m_main);
    const GatherWindowErrors oneQueryMessage(m_main, m_gatheredErrors);
    const Workspace::Batch oneBatch(*m_main.workspace());
    for (const WindowRecord& record : layout.windows) {
        WindowSeed seed;
        seed.titleBase = record.head.titleBase();
        seed.query = record.head.query;
        seed.databaseFile = record.head.databaseFile;
        // The seed takes its title base, query and database from the record's head. The window
        // kind is chosen by type id.
        ISaveableWindow* window = WindowFactories::create(record.head.typeId, seed);
        StreamWindowStates::apply(window, record);
    }
}

// Examples: CannotOpen, or Damaged when versions are not checked, gives "Error" with "Failed to
// open path" and the message. Newer gives the title with the message followed by the path.
// Anything else, such as Damaged with a version check, gives the title with the message alone.
void MainWindowFiles1018::refuse(const QString& title, const QString& path,
    const StreamLoadResult& result)
{
    // A build that compares no versions has no refusal of its own: a file it cannot read is
    // one it failed to open.
    if (result.kind == StreamLoadResult::CannotOpen
        || (result.kind == StreamLoadResult::Damaged && !streamProfile().versionChecked))
        warn(m_main, "Error", QString("Failed to open %1\n%2").arg(path, result.message));
    else if (result.kind == StreamLoadResult::Newer)
        warn(m_main, title, QString("%1\n%2").arg(result.message, path));
    else
        warn(m_main, title, result.message);
}

bool MainWindowFiles1018::loadLayout(const QString& path)
{
    LayoutFile layout;
    const StreamLoadResult result
        = StreamLayout::loadLayoutFile(path, streamProfile(), codecs(), layout);
    // The folder is remembered for any file that opened, refused or not.
    if (result.kind != StreamLoadResult::CannotOpen)
        m_mostRecentLayoutPath = folderOf(path);
    // A refused file changes no windows.
    if (!result.ok()) {
        refuse("Cannot load layout", path, result);
        return false;
    }
    // Existing windows may be closed first, and success is then confirmed with an information
    // message.
    applyLayout(layout, true);
    warn(m_main, "Layout Loaded", "Loaded layout " + path, QMessageBox::Information);
    return true;
}

bool MainWindowFiles1018::saveLayout(const QString& path)
{
    LayoutFile layout;
    collectLayout(layout);
    // A non-empty string means the save failed. It is worded like an open failure.
    const QString error = StreamLayout::saveLayoutFile(path, layout, streamProfile(), codecs());
    if (!error.isEmpty()) {
        warn(m_main, "Error", QString("Failed to open %1\n%2").arg(path, error));
        return false;
    }
    return true;
}

void MainWindowFiles1018::onSaveLayout()
{
    QVector<ISaveableWindow*> windows;
    allSaveableWindows(windows);
    // With no saveable windows, no file dialog appears.
    if (windows.isEmpty()) {
        warn(m_main, "No Windows", "Nothing to save", QMessageBox::Information);
        return;
    }
    const QString path = Lumivane::askSaveFileName(
        &m_main, "Save layout", "Layouts", "Layouts (*.lvt);;All Files (*.*)", ".lvt");
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    saveLayout(path);
}

void MainWindowFiles1018::onLoadLayout()
{
    // The dialog starts in the folder of the last layout, or in the relative "Layouts" folder.
    const QString start = m_mostRecentLayoutPath.isEmpty() ? QString("Layouts") : m_mostRecentLayoutPath;
    const QString name = Prompts::instance().openFileName(&m_main, "Load layout", start, QString());
    if (name.isEmpty())
        return;
    loadLayout(name);
}

// --- Projects ---

void MainWindowFiles1018::resetProject()
{
    // The loop walks a copy of the database list, because unloading changes the window's own list.
    for (const QString& path : QStringList(m_main.databases()))
        m_main.unloadDatabase(path);
    m_main.forgetUnopenedDatabases();
    StreamProjectSettings defaults;
    ProjectSettings settings = m_main.settings();
    defaults.toProjectSettings(settings);
    m_main.setSettings(settings);
    // Both docks are hidden, and the dock actions are synced to match.
    m_main.dockWidget->hide();
    m_main.dockWidget_2->hide();
    m_main.syncDockActions();
    m_main.queryClipboard->clear();
    closeAllWorkspaceWindows();
    // The project ends up unmodified, with databases, settings, clipboard and windows cleared.
    m_main.setModified(false);
}

bool MainWindowFiles1018::openProject(const QString& path)
{
    ProjectFile project;
    const StreamLoadResult result
        = StreamLayout::loadProjectFile(path, streamProfile(), codecs(), project);
    if (!result.ok()) {
        // A file that cannot be opened is dropped from the parsed recent list, and the menu is
        // rebuilt only if something was removed. The recent-projects file is rewritten at the next
        // addRecentProject.
        if (result.kind == StreamLoadResult::CannotOpen) {
            recentProjects();
            if (m_recentProjects.removeAll(path) > 0)
                rebuildRecentProjectsMenu();
        }
        refuse("Cannot load project", path, result);
        return false;
    }

    // The current project is reset only once the file has loaded, so a failed open leaves it
    // untouched.
    resetProject();
    MainWindowState::restoreGeometry(&m_main, project.geometry);
    // State version 0 matches saveState(0) in saveProjectTo.
    MainWindowState::restore(&m_main, project.state, 0);
    ProjectSettings settings = m_main.settings();
    project.settings.toProjectSettings(settings);
    m_main.setSettings(settings);
    {
        // The databases the project names and those its windows cannot open are told together.
        const LoadFailureGathering oneDatabaseMessage(m_main);
        const GatherWindowErrors oneQueryMessage(m_main, m_gatheredErrors);
        // Databases are loaded before the layout is applied, so the windows it creates run after
        // the project's databases have been loaded.
        for (const QString& database : qAsConst(project.databases))
            m_main.loadDatabase(database);
        m_main.keepProjectDatabases(project.databases);
        m_mostRecentProjectPath = project.mostRecentProjectPath;
        m_main.setMostRecentDatabasePath(project.mostRecentDatabasePath);
        m_mostRecentLayoutPath = project.mostRecentLayoutPath;
        // applyLayout's own error gatherer is nested inside this one, so its errors join this
        // message.
        applyLayout(project.layout, true);
    }
    // The clipboard comes back as it was saved: statements the restored windows ran on opening
    // are in it already.
    m_main.queryClipboard->clear();
    for (const QString& text : qAsConst(project.clipboard))
        m_main.queryClipboard->addItem(text);
    m_main.syncDockActions();
    m_main.setModified(false);

    // Path, title and recent entry are set only after a successful open, and addRecentProject also
    // rewrites the recent file.
    m_projectPath = path;
    m_main.setWindowTitle(path + " - Lumivane");
    addRecentProject(path);
    return true;
}

bool MainWindowFiles1018::saveProjectTo(const QString& path)
{
    ProjectFile project;
    project.versionName = streamProfile().versionName;
    project.geometry = m_main.saveGeometry();
    // State version 0 is the one openProject restores.
    project.state = m_main.saveState(0);
    project.settings.fromProjectSettings(m_main.settings());
    project.databases = m_main.projectDatabases();
    project.mostRecentProjectPath = m_mostRecentProjectPath;
    project.mostRecentDatabasePath = m_main.mostRecentDatabasePath();
    project.mostRecentLayoutPath = m_mostRecentLayoutPath;
    collectLayout(project.layout);
    // Clipboard texts are saved in row order and added back in the same order on open.
    for (int row = 0; row < m_main.queryClipboard->count(); ++row)
        project.clipboard.append(m_main.queryClipboard->item(row)->text());
    const QString error = StreamLayout::saveProjectFile(path, project, streamProfile(), codecs());
    if (!error.isEmpty()) {
        warn(m_main, "Error", QString("Failed to open %1\n%2").arg(path, error));
        return false;
    }
    // The modified flag is cleared only when the file was written.
    m_main.setModified(false);
    return true;
}

bool MainWindowFiles1018::onSaveProject()
{
    // A project that was never saved goes through Save As.
    if (m_projectPath.isEmpty())
        return onSaveProjectAs();
    return saveProjectTo(m_projectPath);
}

bool MainWindowFiles1018::onSaveProjectAs()
{
    const QString path = Lumivane::askSaveFileName(&m_main, "Save project", "Projects",
        "Project Files (*.lvproj);;All Files (*.*)", ".lvproj");
    if (path.isEmpty())
        return false;
    // Path, title and recent entry change only once the file is committed.
    if (!saveProjectTo(path))
        return false;
    m_projectPath = path;
    m_main.setWindowTitle(path + " - Lumivane");
    addRecentProject(path);
    return true;
}

bool MainWindowFiles1018::maybeSaveProject(const QString& question, bool withCancel)
{
    // An unmodified project passes without a question. Cancel returns false, and No continues. Yes
    // saves through onSaveProject first.
    if (!m_main.isModified())
        return true;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    const QMessageBox::StandardButton answer = Prompts::instance().message(
        QMessageBox::Question, &m_main, "Save?", question, buttons);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        onSaveProject();
    return true;
}

void MainWindowFiles1018::onNewProject()
{
    // Without a Cancel button, the reset always follows the question.
    maybeSaveProject("Save existing project?", false);
    resetProject();
    m_projectPath.clear();
    // The product name alone, whatever the title at start was.
    m_main.setWindowTitle("Lumivane");
}

void MainWindowFiles1018::onOpenProject()
{
    // The open dialog follows whatever the answer was.
    maybeSaveProject("Save existing project?", false);
    const QString start = m_mostRecentProjectPath.isEmpty() ? QString("Projects") : m_mostRecentProjectPath;
    const QString name = Prompts::instance().openFileName(
        &m_main, "Open project", start, "Project Files (*.lvproj);;All Files (*.*)");
    if (name.isEmpty())
        return;
    openProject(name);
}

void MainWindowFiles1018::onQuit()
{
    // The window closes unless Cancel was chosen.
    if (maybeSaveProject("Save before quitting?", true))
        m_main.close();
}

// --- Plot windows ---

ContainerQwtWindow* MainWindowFiles1018::createQwtWindow(const QString& titleBase,
    const QString& query, int plotType, const QString& databaseFile, bool fromFile)
{
    // plotType is passed on to the window's initialize as its kind.
    auto* window = makeContainerWindow<ContainerQwtWindow>(m_main, titleBase, query, databaseFile,
        fromFile, plotType);
    reportWindowError(window->lastError());
    return window;
}

ContainerScatterPlotWindow* MainWindowFiles1018::createScatterPlotWindow(const QString& titleBase,
    const QString& query, bool heatMap, const QString& databaseFile, bool fromFile)
{
    auto* window = makeContainerWindow<ContainerScatterPlotWindow>(m_main, titleBase, query,
        databaseFile, fromFile, heatMap);
    reportWindowError(window->lastError());
    return window;
}

void MainWindowFiles1018::registerPlotWindowFactories()
{
    WindowFactories::registerCreator(QwtWindowType, [this](const WindowSeed& seed) {
        // A window made from a file starts with plot type 0 and a scatter plot without heat map,
        // and the record's state is applied to it afterwards.
        return static_cast<ISaveableWindow*>(
            createQwtWindow(seed.titleBase, seed.query, 0, seed.databaseFile, true));
    });
    WindowFactories::registerCreator(ScatterPlotWindowType, [this](const WindowSeed& seed) {
        return static_cast<ISaveableWindow*>(
            createScatterPlotWindow(seed.titleBase, seed.query, false, seed.databaseFile, true));
    });

    // Titled by the caller, with no database name.
    const struct
    {
        // Each result view maps to a plot type: line graph 0, histogram 1, symbol chart 2.
        WindowHost::ResultView view;
        int plotType;
    } plots[] = {
        { WindowHost::LineGraphResult, 0 },
        { WindowHost::HistogramResult, 1 },
        { WindowHost::SymbolChartResult, 2 },
    };
    for (const auto& plot : plots) {
        // The plot type is copied so the lambda captures it by value for each view.
        const int plotType = plot.plotType;
        m_main.setResultViewOpener(plot.view,
            onLastPair([this, plotType](const QString& query, const QString& database) -> QWidget* {
                return createQwtWindow(QString(), query, plotType, database);
            }));
    }
    // false registers the scatter-plot view, and true registers the heat-map view of the same
    // window class.
    for (const bool heatMap : { false, true }) {
        m_main.setResultViewOpener(heatMap ? WindowHost::HeatMapResult : WindowHost::ScatterPlotResult,
            onLastPair([this, heatMap](const QString& query, const QString& database) -> QWidget* {
                return createScatterPlotWindow(QString(), query, heatMap, database);
            }));
    }
}
