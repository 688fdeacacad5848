#pragma once
#include <QMainWindow>
#include <QStringList>
#include <QVector>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>

#include "core/AnimatedModelList.h"
#include "core/BuildProfile.h"
#include "core/ISaveableWindow.h"
#include "core/KeptValue.h"
#include "views/plot2d/QwtWindowState.h"
#include "views/plot2d/QwtWindowWatermark.h"

class AnimatedRowSet;
class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QwtLegend;
class QwtModelScaleDraw;
class QwtPlot;
class QwtWindowTab;
class Zoomer;

// Parts of the 2D plot window that a build may leave out; by default as the current build
// profile has them.
struct QwtWindowOptions
{
    bool zoomer = BuildProfile::current().plotZoomerAndScrollBars; // rubber-band zoom, scroll bars
    // "Display Legend" and the legend it shows; off: no legend at all.
    bool legendCheckBox = BuildProfile::current().plotLegendCheckBox;
    bool tabNameEdit = BuildProfile::current().plotTabNameEdit; // a tab's "Label" field
    // Symbol chart in the tab's colour with a black outline, kept out of the legend.
    bool filledSymbolChart = BuildProfile::current().plotFilledSymbolChart;
};

// The MDI child window that shows query results as a 2D plot (line graph, histogram or
// symbol chart). Each input source is a tab on the "Points" dock; the tabs draw into the one
// plot, so they share axes, legend, grid, background and the two time markers that follow the
// timeline. "Graph Properties" holds titles, label columns, ticks, scales, grid, legend,
// autoscale and the background.
class QwtWindow : public QMainWindow, public AnimatedModelList, public ISaveableWindow
{
    Q_OBJECT
public:
    enum PlotType { LineGraph = 0, Histogram = 1, SymbolChart = 2 };

    explicit QwtWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
        const QwtWindowOptions& options = QwtWindowOptions());
    ~QwtWindow() override;

    // Builds the plot and one tab per complete (query, database) pair. Called once, right
    // after construction.
    void initialize(const QStringList& queries, const QStringList& databaseNames, int plotType);
    QwtWindowTab* createTab(const QString& query, const QString& databaseName);
    QwtWindowTab* addTab(const QString& query, const QString& databaseName);
    // Runs a tab's query on its rows through the main window (or directly on the named
    // connection when there is none).
    void runTabQuery(QwtWindowTab& tab, const QString& query, const QString& databaseName);

    QwtPlot* plot() const { return m_plot; }
    const QVector<QwtWindowTab*>& tabs() const { return m_tabs; }
    Zoomer* zoomer() const { return m_zoomer; }
    QwtLegend* legend() const { return m_legend; }
    QwtModelScaleDraw* leftScaleDraw() const { return m_leftScaleDraw; }
    QwtModelScaleDraw* bottomScaleDraw() const { return m_bottomScaleDraw; }
    const QwtPlotMarker& firstTimeMarker() const { return m_firstTimeMarker; }
    const QwtPlotMarker& lastTimeMarker() const { return m_lastTimeMarker; }
    const QwtWindowWatermark& watermark() const { return m_watermark; }
    QString backgroundFilename() const { return m_backgroundFilename; }
    int plotType() const { return m_plotType; }
    const QwtWindowOptions& options() const { return m_options; }
    // Replots done so far (tests and benchmarks count them).
    int replotCount() const { return m_replotCount; }

    // The database of the first tab ("" without tabs).
    QString databaseName() const;
    void setTabName(const QString& name, QwtWindowTab* tab);
    QString tabName(QwtWindowTab* tab) const;
    bool hasDefaultTabName(QwtWindowTab* tab) const;

    void applyFormToPlot();
    void applyAxisScales();
    void updateGraphTitle();
    void updateXAxisTitle();
    void updateYAxisTitle();
    void applyLeftScaleColumn();
    void applyBottomScaleColumn();
    void updateLegend();
    // False, with the background unchanged, when the image cannot be read (the user is told).
    bool setBackgroundImage(const QString& fileName);

    // Markers at a timeline step's first and last time; the plot is redrawn once for all tabs
    // that report the same step.
    virtual void setTimeMarkers(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp);
    virtual void clearTimeMarkers();

    QwtWindowState captureState() const;
    // The same with the saved window's header, as file forms write it.
    void captureState(QwtWindowState& state);
    // Replaces the tabs and settings; signals are blocked while values are set and the plot is
    // drawn once at the end.
    void applyState(const QwtWindowState& state);
    // The user ran a query of his own: the label columns read with the file's query go, and
    // every tab's columns.
    void forgetKeptColumns();

    // AnimatedModelList
    AnimatedModel* modelAt(int index) override;
    int modelCount() override { return m_tabs.size(); }

    // ISaveableWindow
    int windowTypeId() override { return QwtWindowType; }
    int versionNumber() override { return 0; }

    QSize sizeHint() const override;

    // --- The form ---
    QAction* actionPoints = nullptr;
    QAction* actionBackground = nullptr;
    QAction* actionEditSQL = nullptr;
    QAction* actionEdit_Tick = nullptr;
    QWidget* plotArea = nullptr; // object name "centralWidget"
    QVBoxLayout* verticalLayout_9 = nullptr;
    QToolBar* mainToolBar = nullptr;
    QDockWidget* dockWidget = nullptr;
    QTabWidget* tabWidget = nullptr;
    QPushButton* addPlotPushButton = nullptr;
    QDockWidget* dockWidget_2 = nullptr;
    QLineEdit* xAxisLineEdit = nullptr;
    QLineEdit* yAxisLineEdit = nullptr;
    QToolButton* clearXAxisButton = nullptr;
    QToolButton* clearYAxisButton = nullptr;
    QComboBox* leftScaleComboBox = nullptr;
    QComboBox* bottomScaleComboBox = nullptr;
    QSpinBox* xAxisMajorTicksSpinbox = nullptr;
    QSpinBox* yAxisMajorTicksSpinbox = nullptr;
    QSpinBox* xAxisMinorTicksSpinbox = nullptr;
    QSpinBox* yAxisMinorTicksSpinbox = nullptr;
    QDoubleSpinBox* xAxisMinSpinBox = nullptr;
    QDoubleSpinBox* xAxisMaxSpinBox = nullptr;
    QDoubleSpinBox* yAxisMinSpinBox = nullptr;
    QDoubleSpinBox* yAxisMaxSpinBox = nullptr;
    QLineEdit* graphTitleLineEdit = nullptr;
    QToolButton* clearTitleButton = nullptr;
    QCheckBox* displayGrid = nullptr;
    QCheckBox* displayLegendCheckBox = nullptr;
    QCheckBox* autoscaleAxes = nullptr;
    QPushButton* backgroundButton = nullptr;
    QPushButton* clearBackgroundButton = nullptr;

public slots:
    void on_graphTitleLineEdit_textChanged();
    void on_xAxisLineEdit_textChanged();
    void on_yAxisLineEdit_textChanged();
    void on_displayGrid_toggled(bool);
    void on_autoscaleAxes_toggled(bool on);
    void on_xAxisMinSpinBox_valueChanged(double);
    void on_xAxisMaxSpinBox_valueChanged(double);
    void on_yAxisMinSpinBox_valueChanged(double);
    void on_yAxisMaxSpinBox_valueChanged(double);
    void on_backgroundButton_released();
    void on_clearBackgroundButton_released();
    void on_tabWidget_tabCloseRequested(int index);
    void replot();
    void on_addPlotPushButton_released();
    // Opens an SQL query tool on the tabs' queries; a build whose window holds one query edits
    // it in place.
    virtual void on_actionEditSQL_triggered(bool);
    void on_actionEdit_Tick_triggered(bool);
    void on_leftScaleComboBox_activated(const QString&);
    void on_bottomScaleComboBox_activated(const QString&);
    void on_xAxisMajorTicksSpinbox_valueChanged(int);
    void on_xAxisMinorTicksSpinbox_valueChanged(int);
    void on_yAxisMajorTicksSpinbox_valueChanged(int);
    void on_yAxisMinorTicksSpinbox_valueChanged(int);
    void on_displayLegendCheckBox_toggled(bool);
    void onLegendClicked(const QVariant& itemInfo, int index);
    void onZoomed(const QRectF& rect);
    void on_actionPoints_toggled(bool);
    void on_actionBackground_toggled(bool);
    // The clone action: a new tab on the current tab's query and database.
    void cloneCurrentTab();

protected:
    // The rows every new tab reads, when the window holds one result for all its tabs; null:
    // each tab owns a result of its own.
    virtual AnimatedRowSet* sharedTabRows() { return nullptr; }
    void fillScaleComboBoxes();
    void removeAllTabs();

private slots:
    void flushPendingReplot();

private:
    void setupForm();
    QWidget* graphPropertiesWidget();
    void applyScaleColumn(QComboBox* box, QwtModelScaleDraw* draw, int axis);
    // Copies the shown scales into the Min/Max spin boxes (signals blocked) and fixes them.
    void freezeScalesIntoSpinBoxes();
    QwtWindowTab* tabOnPage(QWidget* page) const;
    void fitToWorkspace();

    QwtWindowOptions m_options;
    QwtPlot* m_plot = nullptr;
    QVector<QwtWindowTab*> m_tabs;
    QwtPlotGrid m_grid;
    QwtWindowWatermark m_watermark;
    int m_plotType = 0;
    int m_tabCounter = 2;
    QwtPlotMarker m_firstTimeMarker;
    QwtPlotMarker m_lastTimeMarker;
    QString m_backgroundFilename;
    // What a file named that the window could not use (an image that did not load, a label
    // column the first tab's result lacks), saved again as read until the user sets it.
    KeptValue m_keptBackgroundFilename;
    KeptValue m_keptLeftScaleColumn;
    KeptValue m_keptBottomScaleColumn;
    QwtModelScaleDraw* m_leftScaleDraw = nullptr;
    QwtModelScaleDraw* m_bottomScaleDraw = nullptr;
    QwtLegend* m_legend = nullptr;
    Zoomer* m_zoomer = nullptr;
    bool m_replotPending = false;
    bool m_geometryRestored = false;
    // While a saved state is applied, the legend and dock switches it makes leave the saved
    // geometry alone.
    bool m_applyingState = false;
    QGroupBox* m_pointsGroup = nullptr;
    int m_replotCount = 0;
};
