#pragma once
#include <QHash>
#include <QIcon>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <functional>

#include "core/ProjectSettings.h"
#include "core/SingleDatabaseQueryTool.h"
#include "core/WindowHost.h"
#include "views/query/SQLQueryTool.h" // complete type for the covariant openSQLQueryTool
#include "widgets/ColumnComboBoxes.h" // selectComboBoxText
#include "ui_Lumivane.h"

class AnimatedModel;
class AnimatedRowSet;
struct BuildProfile;
class ImageViewer;
class PieWindow;
class QwtWindow;
class QtColorComboBox;
class ScatterPlotWindow;
class SQLQueryTool;
class TableWindow;
class Workspace;
class XmlStateDocument;

// The main window: the workspace with every child window, the loaded databases, the project
// settings, the timeline and the query clipboard. Its members are implemented in several
// source files, one per concern (LumivaneTimeline.cpp, LumivaneDatabases.cpp, ...). The
// members that read and write files (settings, recent projects, layouts, projects) and make
// the build's own windows are defined by the build that has them (builds/newest for the XML
// files), which connects them through its MainWindowBuild; the other builds never call them.
class Lumivane : public QMainWindow, public Ui::LumivaneClass, public WindowHost
{
    Q_OBJECT
    // Read and written by the startup tips dialog, which does not know this class.
    Q_PROPERTY(bool showTipsOnStartup READ showTipsOnStartup WRITE setShowTipsOnStartup)
    Q_PROPERTY(QString manualAddress READ manualAddress CONSTANT)
public:
    explicit Lumivane(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Lumivane() override;

    // The newest build's version name, written into its XML files.
    static const char* const productVersionName;

    Workspace* workspace() const { return m_workspace; }

    // --- Window menu (main window) ---
    void rebuildWindowMenu();
    void removeWindowMenuEntry(QWidget* window);

    // --- Timeline ---
    // Every row set of the registry, in creation order.
    void allRowSets(QVector<AnimatedRowSet*>& rowSets);
    void recomputeTimelineRange();
    void updateSliderTextLabel();
    void syncModelsToSlider();
    QString timestampColumnName() const override;
    const QTimer& animationTimer() const { return m_animationTimer; }

    // --- Databases ---
    bool loadDatabase(const QString& path);
    void unloadDatabase(const QString& path);
    void discoverTimestampColumns(int databaseIndex);
    void rebuildTimestampColumns();
    QString promptLoadDatabase();
    // `error`, when given, receives the error text of the query run last (empty when it ran
    // and read all its rows): a query that fails, or a result cut short while its rows were
    // read, which the model then keeps.
    bool useDatabaseForQuery(AnimatedModel* model, const QString& query,
        const QString& databaseName, QString* error = nullptr);
    // useDatabaseForQuery for each (query, database) pair; lists of unequal length (a
    // hand-edited or truncated layout) run only their complete pairs. `error` as above, for the
    // last pair.
    void useDatabasesForQueries(AnimatedModel* model, const QStringList& queries,
        const QStringList& databases, QString* error = nullptr);
    const QStringList& databases() const override { return m_databases; }
    // The databases a project named, in its order (after loading them): those that could not be
    // opened stay unloaded, with no connection and no tab, but the project still names them in
    // their places until New Project or Open Project forgets them.
    void keepProjectDatabases(const QStringList& named);
    void forgetUnopenedDatabases();
    // What a project saves: the loaded databases, with the unopened ones in their places.
    QStringList projectDatabases() const;

signals:
    // Emitted after each successful load and each unload. Open SQL query tools connect to them
    // to add or remove the database's tab, so they are told in the order they were opened.
    void databaseLoaded(const QString& path);
    void databaseUnloaded(const QString& path);

public:
    // --- Tick definition ---
    QString editTickDefinition(AnimatedModel* model);

    // --- Settings and projects ---
    ProjectSettings& settings() override { return m_settings; }
    void setSettings(const ProjectSettings& settings);
    void loadAppSettings();
    void saveAppSettings();
    void loadRecentProjects();
    void saveRecentProjects();
    void rebuildRecentProjectsMenu();
    void addRecentProject(const QString& path);
    bool showTipsOnStartup() const { return m_showTipsOnStartup; }
    static QString manualAddress();
    void setShowTipsOnStartup(bool show) { m_showTipsOnStartup = show; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }
    QString projectPath() const { return m_projectPath; }
    const QStringList& recentProjects() const { return m_recentProjects; }
    QString mostRecentProjectPath() const { return m_mostRecentProjectPath; }
    QString mostRecentLayoutPath() const { return m_mostRecentLayoutPath; }
    // Folder of the last loaded database, where Load Database starts; projects keep it.
    QString mostRecentDatabasePath() const { return m_mostRecentDatabasePath; }
    void setMostRecentDatabasePath(const QString& folder) { m_mostRecentDatabasePath = folder; }

    // --- Projects ---
    void writeProject(XmlStateDocument& document);
    // Replaces the current project with the document's; false, with nothing changed, when it
    // is refused (newer version, Cancel at "Unload databases?").
    bool readProject(XmlStateDocument& document);
    // True when the file was read and became the current project.
    bool openProject(const QString& path);
    void resetProject();
    // Checks the Query Clipboard and Timeline buttons exactly when their docks are shown.
    void syncDockActions();
    // The Save Project and Save Project As actions; false when nothing was saved.
    bool saveProject();
    bool saveProjectAs();

    // --- Layouts ---
    void writeLayout(XmlStateDocument& document);
    bool loadLayout(XmlStateDocument& document);
    // Registers the creators of every saveable window kind of this main window with
    // WindowFactories (done at every layout load, so they are bound to this window).
    void registerWindowFactories();
    // Closes every child window and deletes the ones that agreed to close at once, so that
    // the live-window list no longer holds them.
    void closeAllWorkspaceWindows();
    // Why `path` cannot be written (empty when it can), found without touching the file.
    static QString fileWriteError(const QString& path);
    // True when `path` names a regular file (or a link to one) or nothing at all.
    static bool isRegularFileOrNothing(const QString& path);
    // Asks before replacing an existing file; true when the file may be written.
    static bool confirmOverwrite(QWidget* parent, const QString& caption, const QString& path);
    // Asks for a file to save to: `extension` is appended when the chosen name does not end with
    // it (case-sensitively), and a file that exists under the completed name is replaced only
    // when the user agrees. Empty when the dialog is cancelled or the user declines.
    static QString askSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
        const QString& filter, const QString& extension);
    // "Error" / "Failed to save <path>" with the reason: `cause` when given (the save's own
    // error), otherwise what a probe of the path finds.
    void reportSaveFailure(const QString& path, const QString& cause = QString());

    // --- Query clipboard ---
    void setLastQuery(const QString& text);
    // True when a window of the workspace is an SQL query tool (by its title).
    bool hasOpenSQLQueryTool() const;

    // --- WindowHost: what child windows ask of the main window ---
    void runViewQueries(AnimatedModel& model, const QStringList& queries,
        const QStringList& databases, QWidget* view = nullptr) override;
    void tellQueryError(QWidget* view, const QString& error) override;
    QString editTickDefinition(AnimatedRowSet& rows) override;
    // The Last Query field, or the top of the clipboard where the clipboard fills itself.
    void recordStatement(const QString& statement) override;
    void addToQueryClipboard(const QString& query) override;
    QString editWindowQuery(const QString& current,
        const std::function<QString(const QString&)>& run) override;
    void markModified() override { setModified(true); }
    QWidget* openImageViewer(const QImage& image) override;
    void fitWindowToWorkspace(QWidget* window, QWidget* plotWidget) override;

    // --- SQL query tool factory and predefined queries ---
    // The shared tool on the pairs; null when the build makes a tool of its own kind, which
    // then gets the first pair.
    SQLQueryTool* openSQLQueryTool(const QStringList& queries, const QStringList& databases) override;
    // The build's tool on one database file (the shared tool when the build has none), in the
    // workspace; its editor holds `query`, run at once when the file opens, each statement
    // that runs going to the query clipboard. Statements from a file or the settings (`origin`)
    // that would change data are not run.
    QWidget* openSQLQueryTool(const QString& query, const QString& databaseFile) override;
    QWidget* openSQLQueryTool(const QString& query, const QString& databaseFile,
        SingleDatabaseQueryTool::Origin origin);
    void runPredefinedQuery(const QString& query);

    // --- Image viewer factory: an empty viewer, already in the workspace, titled by the base,
    // a colon and the next number ---
    ImageViewer* createImageViewer(const QString& titleBase = QStringLiteral("Image Viewer"));

    // --- Colour boxes: appends the 17 standard colours and shows "More..." ---
    static void populateColorComboBox(QtColorComboBox* box);

    // --- Workspace services, factories and query actions: declared by their sections below ---

    // --- View factories: a new window on the (query, database) pairs, shown in the
    // workspace; the caller gives it its numbered title ---
    TableWindow* createTableWindow(QStringList queries, QStringList databases);
    PieWindow* createPieWindow(QStringList queries, QStringList databases);
    // plotType: 0 line graph, 1 histogram, 2 symbol chart.
    QwtWindow* createQwtWindow(QStringList queries, QStringList databases, int plotType);
    ScatterPlotWindow* createScatterPlotWindow(QStringList queries, QStringList databases, bool heatMap);

    // --- Opening query results as a view (the SQL query tool's open-as actions) ---
    // Makes the view's window on complete (query, database) pairs and reports the database
    // name for its title; each build registers the views it has.
    using ResultViewOpener = std::function<QWidget*(const QStringList& queries,
        const QStringList& databases, QString& databaseName)>;
    void setResultViewOpener(ResultView view, ResultViewOpener opener);
    // False for views whose windows this build does not have.
    bool hasResultView(ResultView view) const override;
    // The view's window on the complete (query, database) pairs, made by its factory and
    // shown in the workspace but not titled; `databaseName` gets the database the window
    // reports for its title. Null when the build has no such view.
    QWidget* openResultView(ResultView view, const QStringList& queries,
        const QStringList& databases, QString& databaseName) override;

    // --- Workspace services ---
    void addWorkspaceWindow(QWidget* window);
    void setNumberedWindowTitle(QWidget* window, const QString& base, const QString& suffix) override;
    bool hasWindowTitled(const QString& title) const;
    void classifyColumns(QSqlQueryModel* model, QStringList& allNames, QStringList& numericNames,
        QList<int>& numericColumns, QStringList& otherNames, QList<int>& otherColumns,
        int& defaultTimeColumn);
    int fillAxisColumnComboBoxes(
        QSqlQueryModel* model, QComboBox* x, QComboBox* y, QComboBox* z, QComboBox* time);
    void fillMagnitudeColumnComboBox(QSqlQueryModel* model, QComboBox* box);
    void fillSymbolMagnitudeComboBox(QSqlQueryModel* model, QComboBox* box);
    void fillColorColumnComboBox(QSqlQueryModel* model, QComboBox* box);

public slots:
    void on_queryClipboard_itemDoubleClicked(QListWidgetItem* item);
    void on_queryClipboard_itemClicked(QListWidgetItem* item);
    void onWindowClosed(QObject* window);
    void onWorkspaceWindowGotFocus(QWidget* window);
    void on_timelineSlider_valueChanged(double value);
    void on_timelineSlider_sliderMoved(double value);
    void on_addLastQueryPushButton_released();
    void on_removeSelectedQueryPushButton_released();
    void on_stepBackwardsToolButton_released();
    void on_stepForwardsToolButton_released();
    void on_playAnimationToolButton_released();
    void on_stopAnimationToolButton_released();
    void animationTimerUpdate();
    void on_timestampColumnComboBox_currentIndexChanged(int index);
    void on_timestampIntervalSpinBox_valueChanged(double value);
    void on_playbackFPSSpinBox_valueChanged(double value);
    void on_loopAnimationToolButton_released();
    void on_actionLoad_Database_triggered();
    void on_actionUnload_Database_triggered();

public:
    // Connected by the build that has recent projects.
    void on_menu_Recent_Projects_triggered(QAction* action);
    // Handlers that no signal reaches by name: the action ones are connected to triggered() by
    // connectActionSlots() (Qt 5's QAction has no activated() signal), the destroyed ones by
    // whoever watches the object (connect with a member-function pointer). They are plain
    // members so that connection by name does not warn about them.
    void on_actionSave_Layout_activated();
    void on_actionLoad_Layout_activated();
    void on_actionSQL_Query_activated();
    void on_actionImage_Viewer_activated();
    void on_actionCascade_activated();
    void on_actionTile_activated();
    void on_actionQuery_Clipboard_activated();
    void on_actionTimeline_activated();
    void on_actionNew_Project_activated();
    void on_actionOpen_Project_activated();
    void on_actionSave_Project_activated();
    void on_actionSave_Project_As_activated();
    void on_actionFunction_Calls_activated();
    void on_actionPacket_Logs_activated();
    void on_actionNetwork_Statistics_activated();
    void on_actionEditSettings_activated();
    void on_visualizationWindow_destroyed(QObject* window);
    void on_sqlQueryTool_destroyed(QObject* tool);
    void on_actionQuit_activated();
    void on_actionWhat_s_This_activated();
    void on_actionManual_activated();
    void on_actionWebsite_activated();
    void on_actionAbout_activated();

private:
    // Connects every on_action..._activated slot to its action's triggered() signal: Qt 5's
    // QAction has no activated() signal, so connection by name alone would leave them dead.
    void connectActionSlots();
    void applyProfileIcons(const BuildProfile& profile);
    // The build's own kind of SQL query tool put into the workspace, titled and started.
    QWidget* startSingleDatabaseTool(QWidget* window, const QString& query,
        const QString& databaseFile, SingleDatabaseQueryTool::Origin origin);
    // The predefined query on the first database it runs on (read-only probe), or the first.
    void runPredefinedQueryOnOneDatabase(const QString& query);
    void removeWindowMenuEntryOf(QObject* window);
    // Appends the window's entry (once) after the separator, which it adds when missing.
    void addWindowMenuEntry(QWidget* window);
    // Moves the check mark to the entry of `active` (none when it has no entry).
    void markActiveWindowEntry(QWidget* active);

    // Why a database did not load: the message box that tells it (an empty title: no message).
    struct LoadFailure
    {
        int icon = 0; // QMessageBox::Icon
        QString title;
        QString text;
    };
    bool loadDatabase(const QString& path, LoadFailure& failure);
    // Shows the failure, or keeps it while a layout or project loads (LoadFailureGathering),
    // so that all its missing databases are told in one message at the end.
    void reportLoadFailure(const LoadFailure& failure);
    friend class LoadFailureGathering;
    QVector<LoadFailure> m_gatheredLoadFailures;
    int m_loadFailureGathering = 0;

    // Window-menu entries by child window (the key is only compared, never dereferenced, as
    // the window may be half destroyed), and the separator before them (null when none).
    QHash<QObject*, QAction*> m_windowMenuEntries;
    QHash<int, ResultViewOpener> m_resultViewOpeners;
    QAction* m_windowMenuSeparator = nullptr;
    QAction* m_activeWindowEntry = nullptr; // the checked entry, one of m_windowMenuEntries
    QIcon m_activeWindowIcon;

    Workspace* m_workspace = nullptr;
    bool m_showTipsOnStartup = true;
    bool m_closing = false;
    int m_windowCounter = 1;
    QStringList m_databases;
    // The project's database list as read, and those of it that did not open.
    QStringList m_projectDatabaseOrder;
    QStringList m_unopenedDatabases;
    ProjectSettings m_settings;
    QTimer m_animationTimer;
    QVector<QWidget*> m_sqlQueryTools; // every kind of tool, in opening order
    QString m_projectPath;
    bool m_modified = false;
    QStringList m_recentProjects;
    QString m_mostRecentProjectPath;
    QString m_mostRecentDatabasePath;
    QString m_mostRecentLayoutPath;
    qint64 m_lastFrameTime = -1; // monotonic ms of the previous frame; -1 when none
    // True while windows of a layout or project file run their saved queries: a statement that
    // would change data is then held, not run.
    bool m_runningSavedQueries = false;
};

// While one lives, failed database loads are kept; when the outermost one goes they are shown
// as one message (the databases a layout or project names that are missing, say).
class LoadFailureGathering
{
public:
    explicit LoadFailureGathering(Lumivane& main);
    ~LoadFailureGathering();
    LoadFailureGathering(const LoadFailureGathering&) = delete;
    LoadFailureGathering& operator=(const LoadFailureGathering&) = delete;

private:
    Lumivane& m_main;
};

extern Lumivane* g_mainWindow;

// Makes the main window of the installed build, shows it and runs the event loop; while it
// lives, g_mainWindow and the window host name it. Returns the loop's result.
int runMainWindow();

// Squares a plot window's plot area by growing its shorter side, then keeps the window's frame
// inside the main window.
void fitWindowToWorkspace(QWidget* window, QWidget* plotWidget);

