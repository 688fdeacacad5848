#pragma once
#include <QListWidgetItem>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include "core/ProjectSettings.h"
#include "ui_Lumivane.h"

class AnimatedModel;
class ImageViewer;
class QtColorComboBox;
class SQLQueryTool;
class Workspace;
class XmlStateDocument;

// The main window: the workspace with every child window, the loaded databases, the project
// settings, the timeline and the query clipboard. Its members are implemented in several
// source files, one per concern (LumivaneTimeline.cpp, LumivaneDatabases.cpp, ...).
class Lumivane : public QMainWindow, public Ui::LumivaneClass
{
    Q_OBJECT
public:
    explicit Lumivane(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Lumivane() override;

    static const char* const productVersionName;

    Workspace* workspace() const { return m_workspace; }

    // --- Window menu (main window) ---
    void rebuildWindowMenu();
    void removeWindowMenuEntry(QWidget* window);

    // --- Timeline ---
    void allAnimatedModels(QVector<AnimatedModel*>& models);
    void recomputeTimelineRange();
    void updateSliderTextLabel();
    void syncModelsToSlider();
    QString timestampColumnName() const;

    // --- Databases ---
    bool loadDatabase(const QString& path);
    void unloadDatabase(const QString& path);
    void discoverTimestampColumns(int databaseIndex);
    void rebuildTimestampColumns();
    QString promptLoadDatabase();
    bool useDatabaseForQuery(AnimatedModel* model, const QString& query, const QString& databaseName);
    const QStringList& databases() const { return m_databases; }

    // --- Tick definition ---
    QString editTickDefinition(AnimatedModel* model);

    // --- Settings and projects ---
    ProjectSettings& settings() { return m_settings; }
    void setSettings(const ProjectSettings& settings);
    void loadAppSettings();
    void saveAppSettings();
    void loadRecentProjects();
    void saveRecentProjects();
    void rebuildRecentProjectsMenu();
    void addRecentProject(const QString& path);
    bool showTipsOnStartup() const { return m_showTipsOnStartup; }
    void setShowTipsOnStartup(bool show) { m_showTipsOnStartup = show; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }
    QString projectPath() const { return m_projectPath; }

    // --- Query clipboard ---
    void setLastQuery(const QString& text);

    // --- Workspace services, factories and query actions: declared by their sections below ---

public slots:
    void on_actionSave_Layout_activated();
    void on_actionLoad_Layout_activated();
    void on_actionSQL_Query_activated();
    void on_actionImage_Viewer_activated();
    void on_actionCascade_activated();
    void on_actionTile_activated();
    void on_actionQuery_Clipboard_activated();
    void on_actionTimeline_activated();
    void on_queryClipboard_itemDoubleClicked(QListWidgetItem* item);
    void on_actionNew_Project_activated();
    void on_actionOpen_Project_activated();
    void on_actionSave_Project_activated();
    void on_actionSave_Project_As_activated();
    void on_actionFunction_Calls_activated();
    void on_actionPacket_Logs_activated();
    void on_actionNetwork_Statistics_activated();
    void on_actionEditSettings_activated();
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
    void on_visualizationWindow_destroyed(QObject* window);
    void on_timestampIntervalSpinBox_valueChanged(double value);
    void on_playbackFPSSpinBox_valueChanged(double value);
    void on_loopAnimationToolButton_released();
    void on_actionLoad_Database_triggered();
    void on_actionUnload_Database_triggered();
    void on_sqlQueryTool_destroyed(QObject* tool);
    void on_actionQuit_activated();
    void on_menu_Recent_Projects_triggered(QAction* action);
    void on_actionWhat_s_This_activated();
    void on_actionManual_activated();
    void on_actionWebsite_activated();
    void on_actionAbout_activated();

private:
    // Connects every on_action..._activated slot to its action's triggered() signal: Qt 5's
    // QAction has no activated() signal, so connection by name alone would leave them dead.
    void connectActionSlots();

    Workspace* m_workspace = nullptr;
    bool m_showTipsOnStartup = true;
    bool m_closing = false;
    int m_windowCounter = 1;
    QStringList m_databases;
    ProjectSettings m_settings;
    QTimer m_animationTimer;
    QVector<SQLQueryTool*> m_sqlQueryTools;
    QString m_projectPath;
    bool m_modified = false;
    QStringList m_recentProjects;
    QString m_mostRecentProjectPath;
    QString m_mostRecentDatabasePath;
    QString m_mostRecentLayoutPath;
    qint64 m_lastFrameTime = -1; // monotonic ms of the previous frame; -1 when none
};

extern Lumivane* g_mainWindow;
