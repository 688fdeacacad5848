#pragma once
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include "core/AnimatedModelList.h"
#include "core/ISaveableWindow.h"
#include "views/scatter3d/ScatterPlotOptions.h"
#include "views/scatter3d/ScatterPlotWindowState.h"

class AnimatedRowSet;
class QAction;
class QCheckBox;
class QDockWidget;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QtColorComboBox;
class ScatterPlotPointTab;
class ScatterPlotWidget;

// The child window that shows query results as a 3D scatter plot or a heat map: the OpenGL
// view in the centre and four docks at the right (point input sources as closable tabs,
// background, grid planes, camera). Each point tab is one timeline model.
class ScatterPlotWindow : public QMainWindow, public AnimatedModelList, public ISaveableWindow
{
    Q_OBJECT
public:
    explicit ScatterPlotWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
        const ScatterPlotOptions& options = ScatterPlotOptions());
    ~ScatterPlotWindow() override;

    // One tab per (query, database) pair; heat maps start on the "Intensity" page looking down
    // the Y axis with the first sprite and colour ramp of the data folders.
    void initialize(const QStringList& queries, const QStringList& databaseNames, bool heatMap);
    ScatterPlotPointTab* createTab(const QString& query, const QString& databaseName);
    ScatterPlotPointTab* addTab(const QString& query, const QString& databaseName);
    QString databaseName() const;
    void releaseTextures();

    QList<ScatterPlotPointTab*> tabs() const { return m_tabs; }
    ScatterPlotWidget* widget() const { return m_widget; }
    const ScatterPlotOptions& options() const { return m_options; }

    // Tabs and controls; the header and geometry stay empty.
    ScatterPlotWindowState captureState() const;
    // The whole record, header and geometry too.
    void captureState(ScatterPlotWindowState& state);
    // Replaces every tab by the state's tabs and sets all controls, signals blocked; the view
    // redraws once at the end. Saved geometry is restored first.
    void applyState(const ScatterPlotWindowState& state);
    // The state a record read from a file starts from: this window's controls, no tabs, so
    // that keys missing from the file keep what the window shows.
    ScatterPlotWindowState stateToLoadInto() const;

    // AnimatedModelList: null outside the tabs (and for a window without tabs).
    AnimatedModel* modelAt(int index) override;
    int modelCount() override { return m_tabs.size(); }

    // ISaveableWindow
    int windowTypeId() override { return ScatterPlotWindowType; }
    int versionNumber() override { return 0; }

    QSize sizeHint() const override;

    // Form
    QAction* actionClose = nullptr;
    QAction* actionPoints = nullptr;
    QAction* actionBackground = nullptr;
    QAction* actionPlanes = nullptr;
    QAction* actionCamera = nullptr;
    QAction* actionEdit_SQL = nullptr;
    QAction* actionEdit_Tick = nullptr;
    QWidget* centralWindowWidget = nullptr;
    QVBoxLayout* scatterPlotWidgetLayout = nullptr;
    QToolBar* mainToolBar = nullptr;
    QDockWidget* dockWidget = nullptr;
    QTabWidget* pointTabWidget = nullptr;
    QPushButton* addPlotPushButton = nullptr;
    QDockWidget* dockWidget_background = nullptr;
    QPushButton* backgroundButton = nullptr;
    QPushButton* clearBackgroundButton = nullptr;
    QtColorComboBox* backgroundColorCombobox = nullptr;
    QDockWidget* dockWidget_Planes = nullptr;
    QCheckBox* showPlanesCheckBox = nullptr;
    QSpinBox* ticksPerPlaneSpinbox = nullptr;
    QDockWidget* dockWidget_Camera = nullptr;
    QRadioButton* xAxisRadioButton = nullptr;
    QRadioButton* yAxisRadioButton = nullptr;
    QRadioButton* zAxisRadioButton = nullptr;
    QRadioButton* perspectiveRadioButton = nullptr;
    QRadioButton* userDefinedRadioButton = nullptr;
    QDoubleSpinBox* userDefinedCameraHeightSpinbox = nullptr;
    QDoubleSpinBox* userDefinedCameraAngleSpinbox = nullptr;
    QPushButton* saveAngleButton = nullptr;

public slots:
    void on_addPlotPushButton_released();
    // Clones the tab of the current page (its query and database) into a new page.
    void addTabFromCurrentPage();
    void on_pointTabWidget_tabCloseRequested(int index);
    void on_actionPoints_toggled(bool checked);
    void on_actionBackground_toggled(bool checked);
    void on_actionPlanes_toggled(bool checked);
    void on_actionCamera_toggled(bool checked);
    // Opens an SQL query tool on the tabs' queries; a build whose window holds one query edits
    // it in place.
    virtual void on_actionEdit_SQL_triggered(bool checked);
    void on_actionEdit_Tick_triggered(bool checked);
    void on_backgroundColorCombobox_activated(const QColor& color);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The rows every new point tab reads, when the window holds one result for all its tabs;
    // null: each tab owns a result of its own.
    virtual AnimatedRowSet* sharedTabRows() { return nullptr; }
    void removeAllTabs();

private:
    void setupForm();
    void connectControls();
    void fitToWorkspace();

    ScatterPlotOptions m_options;
    QList<ScatterPlotPointTab*> m_tabs;
    ScatterPlotWidget* m_widget = nullptr;
    int m_tabCounter = 2;
    bool m_controlsConnected = false;
    // A window that took a saved geometry keeps it when it first shows.
    bool m_geometryRestored = false;
    // While a saved state is applied, the dock switches it makes leave the saved geometry alone.
    bool m_applyingState = false;
};

// Colour combo state helpers shared by the tab and the window.
void applyColorComboState(QtColorComboBox* box, const ColorComboState& state);
ColorComboState captureColorComboState(const QtColorComboBox* box);
