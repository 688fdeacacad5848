/*
 * A main window that plots query results with Qwt, one tab per input source, beside a properties
 * dock for titles, axis scales, ticks, grid, legend and background image. The constructor only
 * builds the form through setupForm. initialize must run next: it creates the plot, the tabs, the
 * time markers and the zoomer, and most methods return early until then because m_plot is null.
 * Each tab brings its own curve and histogram, and the first tab's model supplies the columns
 * offered as axis labels. Replots requested by time-marker updates are merged into one queued
 * flush. captureState and applyState move the form, the tabs and the kept column and background
 * names to and from a QwtWindowState.
 */
#include "views/plot2d/QwtWindow.h"

#include "core/AnimatedModel.h"
#include "core/ColumnClassifier.h"
#include "core/MainWindowState.h"
#include "core/Prompts.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/WindowHost.h"
#include "core/Workspace.h"
#include "views/plot2d/HistogramItem.h"
#include "views/plot2d/Plot2dMath.h"
#include "views/plot2d/QwtModelScaleDraw.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindowTab.h"
#include "views/plot2d/Zoomer.h"
#include "widgets/ColumnComboBoxes.h"
#include "widgets/DockScrollArea.h"
#include "widgets/FitWhenShown.h"
#include "widgets/QtColorComboBox.h"
#include "core/ImageDecoding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QScopedValueRollback>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <cmath>
#include <vector>

namespace {

// Creates a W under parent and names it. The names matter, because connectSlotsByName at the end
// of setupForm wires the on_<name>_<signal> slots by these object names.
template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Builds an action the same way. Its object name must match the on_action..._triggered and
// on_action..._toggled slots for connectSlotsByName to find them.
QAction* namedAction(QObject* parent, const char* name, const QString& text, const char* icon,
    bool checkable, const char* whatsThis)
{
    auto* action = new QAction(profileIcon(icon), text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    action->setWhatsThis(QString::fromLatin1(whatsThis));
    return action;
}

// The spin box starts disabled to match the autoscale box, which starts checked. setupForm
// connects autoscale's toggled signal to setDisabled, so unchecking autoscale enables it.
QDoubleSpinBox* scaleSpinBox(QWidget* parent, const char* name, const char* whatsThis)
{
    auto* box = named<QDoubleSpinBox>(parent, name);
    box->setDecimals(4);
    // Room for millisecond timestamps.
    box->setRange(-Plot2dMath::SpinBoxLimit, Plot2dMath::SpinBoxLimit);
    box->setEnabled(false);
    box->setWhatsThis(QString::fromLatin1(whatsThis));
    return box;
}

// The value is set before any slot is connected, so no handler runs here. The range stays the
// QSpinBox default.
QSpinBox* tickSpinBox(QWidget* parent, const char* name, int value, const char* whatsThis)
{
    auto* box = named<QSpinBox>(parent, name);
    box->setValue(value);
    box->setWhatsThis(QString::fromLatin1(whatsThis));
    return box;
}

// Only the icon and tool tip differ from a plain tool button. setupForm connects each one to clear
// the line edit beside it.
QToolButton* clearButton(QWidget* parent, const char* name)
{
    auto* button = named<QToolButton>(parent, name);
    button->setText("...");
    button->setIcon(profileIcon("Resources/clear_text.png"));
    button->setToolTip("Clear text");
    return button;
}

}

// Only the widgets exist after this. The plot, tabs and markers come from initialize, so slots
// that fire earlier stop at their m_plot checks.
QwtWindow::QwtWindow(QWidget* parent, Qt::WindowFlags flags, const QwtWindowOptions& options)
    : QMainWindow(parent, flags)
    , m_options(options)
{
    setupForm();
}

// Runs even when initialize never ran. The member items then were never attached to a plot.
QwtWindow::~QwtWindow()
{
    delete m_zoomer;
    m_zoomer = nullptr;
    // The tabs' items go with their pages; the member items detach themselves.
    m_watermark.detach();
    m_grid.detach();
    m_firstTimeMarker.detach();
    m_lastTimeMarker.detach();
    // Detaches every tab's curve and histogram, then deletes the pages and the tabs inside them.
    removeAllTabs();
}

// Once the window has been resized explicitly, the hint follows its current size, so a layout
// asking for the hint does not snap it back to the 1012x824 default.
QSize QwtWindow::sizeHint() const
{
    return testAttribute(Qt::WA_Resized) ? size() : QSize(1012, 824);
}

void QwtWindow::setupForm()
{
    // A name the caller gave the window is kept.
    if (objectName().isEmpty())
        setObjectName("QwtWindowClass");
    resize(1012, 824);
    setWindowIcon(QIcon("Resources/2d_graph.png"));
    setWindowTitle("QwtWindow");

    actionPoints = namedAction(this, "actionPoints", "Points", "Resources/2d_graph.png", true,
        "Show/Hide the dock widget containing tabs for point input sources.");
    actionBackground = namedAction(this, "actionBackground", "Background",
        "Resources/background.png", true, "Show / hide the background dock widget");
    actionEditSQL = namedAction(this, "actionEditSQL", "EditSQL", "Resources/edit_sql.png", false,
        "Will spawn the SQL query tool, using the query and database that was specified for this window.");
    actionEdit_Tick = namedAction(this, "actionEdit_Tick", "Edit Tick", "Resources/edit_tick.png",
        true, "Edit tick definition. Default value comes from the options screen.");

    // initialize adds the plot to this layout, under the central widget.
    plotArea = named<QWidget>(this, "centralWidget");
    verticalLayout_9 = new QVBoxLayout(plotArea);
    verticalLayout_9->setObjectName("verticalLayout_9");
    setCentralWidget(plotArea);

    mainToolBar = named<QToolBar>(this, "mainToolBar");
    mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mainToolBar->addAction(actionEditSQL);
    mainToolBar->addAction(actionEdit_Tick);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionPoints);
    mainToolBar->addAction(actionBackground);
    addToolBar(Qt::TopToolBarArea, mainToolBar);

    // The points dock. Its tab widget starts with one empty page titled P1, which the first
    // createTab call fills.
    dockWidget = named<QDockWidget>(this, "dockWidget");
    auto* pointsContents = new QWidget(dockWidget);
    auto* pointsLayout = new QVBoxLayout(pointsContents);
    auto* groupBox_2 = named<QGroupBox>(pointsContents, "groupBox_2");
    groupBox_2->setTitle("Points");
    groupBox_2->setMinimumHeight(375);
    m_pointsGroup = groupBox_2;
    auto* groupLayout = new QVBoxLayout(groupBox_2);
    tabWidget = named<QTabWidget>(groupBox_2, "tabWidget");
    tabWidget->setTabsClosable(true);
    tabWidget->setToolTip("Plot input source");
    tabWidget->setWhatsThis("Single input source to render in the plot");
    // The page is made without a parent; addTab reparents it into the tab widget.
    auto* firstPage = named<QWidget>(nullptr, "tab");
    tabWidget->addTab(firstPage, "P1");
    addPlotPushButton = named<QPushButton>(groupBox_2, "addPlotPushButton");
    addPlotPushButton->setText("Clone Selected Tab");
    addPlotPushButton->setWhatsThis("Add another input source from the same table, but with potentially different columns and visualization settings.");
    groupLayout->addWidget(tabWidget);
    groupLayout->addWidget(addPlotPushButton);
    pointsLayout->addWidget(groupBox_2);
    dockWidget->setWidget(new DockScrollArea(pointsContents));
    addDockWidget(Qt::RightDockWidgetArea, dockWidget);

    dockWidget_2 = named<QDockWidget>(this, "dockWidget_2");
    // graphPropertiesWidget creates the clear buttons, line edits, spin boxes and autoscale box.
    // It must run before the connections below, which use them.
    dockWidget_2->setWidget(new DockScrollArea(graphPropertiesWidget()));
    addDockWidget(Qt::RightDockWidgetArea, dockWidget_2);

    connect(actionPoints, &QAction::toggled, dockWidget, &QWidget::setVisible);
    connect(actionBackground, &QAction::toggled, dockWidget_2, &QWidget::setVisible);
    connect(clearXAxisButton, &QAbstractButton::released, xAxisLineEdit, &QLineEdit::clear);
    connect(clearYAxisButton, &QAbstractButton::released, yAxisLineEdit, &QLineEdit::clear);
    connect(clearTitleButton, &QAbstractButton::released, graphTitleLineEdit, &QLineEdit::clear);
    // Each min/max spin box is disabled while autoscale is checked and enabled when it is
    // unchecked.
    for (QDoubleSpinBox* box : { xAxisMinSpinBox, xAxisMaxSpinBox, yAxisMinSpinBox, yAxisMaxSpinBox })
        connect(autoscaleAxes, &QAbstractButton::toggled, box, &QWidget::setDisabled);
    tabWidget->setCurrentIndex(0);
    // Must come last, once every named child exists, so that every on_* slot finds its sender.
    QMetaObject::connectSlotsByName(this);
}

// Builds the graph-properties group on a grid. Column 0 holds the row labels, columns 1 and 2 the
// X axis, columns 3 and 4 the Y axis, and columns 2 and 4 also hold the clear buttons. Rows run 0
// to 10, and a stretch below keeps the group at the top of the dock.
QWidget* QwtWindow::graphPropertiesWidget()
{
    auto* contents = new QWidget(this);
    auto* outer = new QVBoxLayout(contents);
    auto* groupBox = named<QGroupBox>(contents, "groupBox");
    groupBox->setTitle("Graph Properties");
    outer->addWidget(groupBox);
    auto* grid = new QGridLayout(groupBox);
    grid->addWidget(new QLabel("X Axis", groupBox), 0, 1);
    grid->addWidget(new QLabel("Y Axis", groupBox), 0, 3);

    xAxisLineEdit = named<QLineEdit>(groupBox, "xAxisLineEdit");
    xAxisLineEdit->setToolTip("X axis label");
    yAxisLineEdit = named<QLineEdit>(groupBox, "yAxisLineEdit");
    yAxisLineEdit->setToolTip("Y axis label");
    clearXAxisButton = clearButton(groupBox, "clearXAxisButton");
    clearYAxisButton = clearButton(groupBox, "clearYAxisButton");
    grid->addWidget(new QLabel("Label", groupBox), 1, 0);
    grid->addWidget(xAxisLineEdit, 1, 1);
    grid->addWidget(clearXAxisButton, 1, 2);
    grid->addWidget(yAxisLineEdit, 1, 3);
    grid->addWidget(clearYAxisButton, 1, 4);

    leftScaleComboBox = named<QComboBox>(groupBox, "leftScaleComboBox");
    leftScaleComboBox->setToolTip("X axis column");
    leftScaleComboBox->setWhatsThis("Column to use for the left scale, or use default for numbers.");
    bottomScaleComboBox = named<QComboBox>(groupBox, "bottomScaleComboBox");
    bottomScaleComboBox->setToolTip("Y axis column");
    bottomScaleComboBox->setWhatsThis("Column to use for the bottom scale, or use default for numbers.");
    // Binds each scale box to the kept column of its own axis, which captureState and applyState
    // also use.
    forgetKeptOnUserChoice(leftScaleComboBox, m_keptLeftScaleColumn);
    forgetKeptOnUserChoice(bottomScaleComboBox, m_keptBottomScaleColumn);
    grid->addWidget(new QLabel("Column", groupBox), 2, 0);
    grid->addWidget(leftScaleComboBox, 2, 1, 1, 2);
    grid->addWidget(bottomScaleComboBox, 2, 3, 1, 2);

    const char* majorHelp = "Number of major ticks on this axis. A major tick is one of the lines that spans the entire plot.";
    const char* minorHelp = "Number of minor ticks on this axis. A minor tick is only displayed on the label axis.";
    // The starting values of 5 major and 2 minor ticks match the setAxisMaxMajor calls in
    // initialize.
    xAxisMajorTicksSpinbox = tickSpinBox(groupBox, "xAxisMajorTicksSpinbox", 5, majorHelp);
    yAxisMajorTicksSpinbox = tickSpinBox(groupBox, "yAxisMajorTicksSpinbox", 5, majorHelp);
    xAxisMinorTicksSpinbox = tickSpinBox(groupBox, "xAxisMinorTicksSpinbox", 2, minorHelp);
    yAxisMinorTicksSpinbox = tickSpinBox(groupBox, "yAxisMinorTicksSpinbox", 2, minorHelp);
    grid->addWidget(new QLabel("Major Ticks", groupBox), 3, 0);
    grid->addWidget(xAxisMajorTicksSpinbox, 3, 1, 1, 2);
    grid->addWidget(yAxisMajorTicksSpinbox, 3, 3, 1, 2);
    grid->addWidget(new QLabel("Minor Ticks", groupBox), 4, 0);
    grid->addWidget(xAxisMinorTicksSpinbox, 4, 1, 1, 2);
    grid->addWidget(yAxisMinorTicksSpinbox, 4, 3, 1, 2);

    xAxisMinSpinBox = scaleSpinBox(groupBox, "xAxisMinSpinBox", "If autoscale is off, minimum value for the X axis.");
    yAxisMinSpinBox = scaleSpinBox(groupBox, "yAxisMinSpinBox", "If autoscale is off, minimum value for the Y axis..");
    xAxisMaxSpinBox = scaleSpinBox(groupBox, "xAxisMaxSpinBox", "If autoscale is off, maximum value for the X axis.");
    yAxisMaxSpinBox = scaleSpinBox(groupBox, "yAxisMaxSpinBox", "If autoscale is off, maximum value for the Y axis.");
    grid->addWidget(new QLabel("Min Scale", groupBox), 5, 0);
    grid->addWidget(xAxisMinSpinBox, 5, 1, 1, 2);
    grid->addWidget(yAxisMinSpinBox, 5, 3, 1, 2);
    grid->addWidget(new QLabel("Max Scale", groupBox), 6, 0);
    grid->addWidget(xAxisMaxSpinBox, 6, 1, 1, 2);
    grid->addWidget(yAxisMaxSpinBox, 6, 3, 1, 2);

    graphTitleLineEdit = named<QLineEdit>(groupBox, "graphTitleLineEdit");
    graphTitleLineEdit->setToolTip("Graph title");
    graphTitleLineEdit->setWhatsThis("Title to display above the graph, if desired.");
    clearTitleButton = clearButton(groupBox, "clearTitleButton");
    grid->addWidget(new QLabel("Title", groupBox), 7, 0);
    grid->addWidget(graphTitleLineEdit, 7, 1, 1, 3);
    grid->addWidget(clearTitleButton, 7, 4);

    displayGrid = named<QCheckBox>(groupBox, "displayGrid");
    displayGrid->setText("Display Grid");
    displayGrid->setChecked(true);
    displayGrid->setWhatsThis("Display the grid for the plot. Major ticks define grid lines.");
    displayLegendCheckBox = named<QCheckBox>(groupBox, "displayLegendCheckBox");
    displayLegendCheckBox->setText("Display Legend");
    displayLegendCheckBox->setChecked(true);
    displayLegendCheckBox->setWhatsThis("Display the legend for plot. The legend can be customized through the individual point tabs.");
    // Without the legend option the box is hidden, and updateLegend then never shows a legend,
    // whatever the box says.
    displayLegendCheckBox->setVisible(m_options.legendCheckBox);
    autoscaleAxes = named<QCheckBox>(groupBox, "autoscaleAxes");
    autoscaleAxes->setText("Autoscale");
    autoscaleAxes->setChecked(true);
    autoscaleAxes->setWhatsThis("Automatically scale the axes to fit the input sources. Uncheck to adjust manually via Min and Max. Zooming by clicking on the plot itself automatically disables autoscale.");
    grid->addWidget(displayGrid, 8, 0, 1, 2);
    grid->addWidget(displayLegendCheckBox, 8, 2, 1, 2);
    grid->addWidget(autoscaleAxes, 9, 0, 1, 2);

    backgroundButton = named<QPushButton>(groupBox, "backgroundButton");
    backgroundButton->setText("Set Background");
    backgroundButton->setToolTip("Set background image");
    backgroundButton->setWhatsThis("Set a background behind the graph.");
    clearBackgroundButton = named<QPushButton>(groupBox, "clearBackgroundButton");
    clearBackgroundButton->setText("Clear Background");
    clearBackgroundButton->setToolTip("Clear background image");
    clearBackgroundButton->setWhatsThis("Clear the background behind the graph, if set.");
    // Stays disabled until setBackgroundImage succeeds, or until applyState finds a kept
    // background.
    clearBackgroundButton->setEnabled(false);
    grid->addWidget(backgroundButton, 10, 0, 1, 2);
    grid->addWidget(clearBackgroundButton, 10, 2, 1, 3);
    outer->addStretch(1);
    return contents;
}

// Creates the plot and fills it from query/database pairs. The page counter starts at 2 because
// setupForm already titled the first page P1. With autoDelete off the plot does not delete its
// attached items, which this window and its tabs own.
void QwtWindow::initialize(const QStringList& queries, const QStringList& databaseNames,
    int plotType)
{
    m_tabCounter = 2;
    m_plot = new QwtPlot;
    m_plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_9->addWidget(m_plot);
    m_plot->setCanvasBackground(QColor("White"));
    m_plot->setAutoDelete(false);
    // Clamped to 0..2 because it is used as the page index of each tab's own tab widget.
    m_plotType = qBound(0, plotType, 2);

    for (int axis : { QwtPlot::xBottom, QwtPlot::yLeft }) {
        // Floating lets each scale end at the data instead of widening to the next tick. Both axes
        // start autoscaled, matching the checked autoscale box.
        m_plot->axisScaleEngine(axis)->setAttributes(QwtScaleEngine::Floating);
        m_plot->setAxisAutoScale(axis, true);
    }
    m_leftScaleDraw = new QwtModelScaleDraw;
    m_bottomScaleDraw = new QwtModelScaleDraw;
    m_plot->setAxisScaleDraw(QwtPlot::yLeft, m_leftScaleDraw);
    m_plot->setAxisScaleDraw(QwtPlot::xBottom, m_bottomScaleDraw);
    // The "<Default>" entry means numeric labels. fillScaleComboBoxes puts it back at index 0
    // whenever it refills.
    leftScaleComboBox->addItem("<Default>");
    bottomScaleComboBox->addItem("<Default>");
    m_plot->setAxisMaxMajor(QwtPlot::xBottom, 5);
    m_plot->setAxisMaxMajor(QwtPlot::yLeft, 5);

    // Only complete pairs: a query without a database (or the reverse) makes no tab.
    const int pairs = qMin(queries.size(), databaseNames.size());
    // The first pair fills the page P1 that already exists, and each later pair adds a page. With
    // 3 queries and 2 databases, two tabs are made.
    for (int i = 0; i < pairs; ++i) {
        if (i == 0)
            createTab(queries[i], databaseNames[i]);
        else
            addTab(queries[i], databaseNames[i]);
    }
    // Runs after the tabs exist so that the label columns come from the first tab's result.
    // applyFormToPlot then pushes the form's values into the plot.
    fillScaleComboBoxes();
    applyFormToPlot();
    actionPoints->setChecked(true);
    dockWidget_2->hide();

    int marker = 0;
    // The first marker is blue and the last is red. Both are vertical lines, hidden until
    // setTimeMarkers places them inside the visible x range.
    for (QwtPlotMarker* m : { &m_firstTimeMarker, &m_lastTimeMarker }) {
        m->attach(m_plot);
        m->hide();
        m->setAxes(QwtPlot::xBottom, QwtPlot::yLeft);
        m->setLineStyle(QwtPlotMarker::VLine);
        m->setLinePen(QPen(marker++ == 0 ? Qt::blue : Qt::red, 0));
    }

    if (m_options.zoomer) {
        m_zoomer = new Zoomer(m_plot->canvas());
        m_zoomer->setRubberBandPen(QPen(Qt::darkBlue));
        m_zoomer->setTrackerPen(QPen(Qt::darkBlue));
        // For QwtPlotZoomer, MouseSelect2 zooms back to the base and MouseSelect3 zooms out one
        // step. So Ctrl+right button returns to the base and the right button alone steps out.
        m_zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
        m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
        connect(m_zoomer, &QwtPlotZoomer::zoomed, this, &QwtWindow::onZoomed);
    }
    updateLegend();
    m_plot->show();
    replot();
    // Runs after the first replot so that the zoom base is the autoscaled extent just drawn. false
    // avoids a second replot.
    if (m_zoomer)
        m_zoomer->setZoomBase(false);
    resize(512, 512);
    // The callback skips fitting once applyState has restored a saved geometry, so a restored size
    // is not replaced.
    new FitWhenShown(this, [this]() {
        if (!m_geometryRestored)
            fitToWorkspace();
    });
    // A window about to enter the workspace is shown there; showing it now would flash it up
    // as a separate top-level window first.
    if (!parentWidget() || Workspace::frameOf(this))
        show();
    // Fits now as well, for a window that is already visible.
    fitToWorkspace();
}

// Does nothing while applyState runs. Calls made there by updateLegend or the FitWhenShown
// callback would otherwise override the geometry being restored.
void QwtWindow::fitToWorkspace()
{
    if (m_applyingState)
        return;
    if (WindowHost* host = WindowHost::instance())
        host->fitWindowToWorkspace(this, m_plot->canvas()); // the area the curves are drawn in
}

// Refills both label boxes with the column names of the first tab's result; the other outputs of
// classifyColumns are discarded here. A box keeps its current entry when that name still exists.
// If "time" was current and the new result lacks it, the box falls back to index 0, "<Default>".
// With no tabs only "<Default>" remains.
void QwtWindow::fillScaleComboBoxes()
{
    // Each name once: a result may repeat a column name.
    QStringList names;
    if (!m_tabs.isEmpty()) {
        QStringList numericNames, otherNames;
        QList<int> numericColumns, otherColumns;
        int defaultTimeColumn = -1;
        classifyColumns(columnSettings(), m_tabs.first()->rows().model(), names, numericNames,
            numericColumns, otherNames, otherColumns, defaultTimeColumn);
    }
    for (QComboBox* box : { leftScaleComboBox, bottomScaleComboBox }) {
        // Blocks the box's signals while it is briefly empty and refilled, so no handler reacts to
        // the in-between state.
        const QSignalBlocker blocker(box);
        const QString current = box->currentText();
        box->clear();
        box->addItem("<Default>");
        box->addItems(names);
        const int index = box->findText(current);
        box->setCurrentIndex(index >= 0 ? index : 0);
    }
}

// Does nothing for a tab without a model of its own, or for an empty query. Through the window
// host the query runs with this window as the view. Without a host the model runs it itself with
// its current tick definition.
void QwtWindow::runTabQuery(QwtWindowTab& tab, const QString& query, const QString& databaseName)
{
    AnimatedModel* model = tab.ownModel();
    if (!model || query.isEmpty())
        return;
    if (WindowHost* host = WindowHost::instance())
        host->runViewQueries(*model, QStringList(query), QStringList(databaseName), this);
    else
        model->setQuery(query, model->tickDefinition(), databaseName);
}

// Fills the last page of the tab widget with a new tab and returns it. It returns nullptr when the
// tab widget has no page, for example right after removeAllTabs, so callers that need a new page
// go through addTab.
QwtWindowTab* QwtWindow::createTab(const QString& query, const QString& databaseName)
{
    QWidget* page = tabWidget->widget(tabWidget->count() - 1);
    if (!page)
        return nullptr;
    page->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    QwtWindowTab* tab = nullptr;
    // A tab either shares an existing row set or gets a model of its own. Only an owned model
    // reports its animation range, which moves this window's time markers.
    if (AnimatedRowSet* shared = sharedTabRows()) {
        tab = new QwtWindowTab(page, this, *shared);
    } else {
        auto model = std::make_unique<QwtTabModel>();
        QwtTabModel* rows = model.get();
        tab = new QwtWindowTab(page, this, *rows, std::move(model));
        rows->onRange = [this](int first, int last, double t1, double t2) {
            setTimeMarkers(first, last, t1, t2);
        };
    }
    tab->windowTabLineEdit->setEnabled(m_options.tabNameEdit);
    if (!m_options.tabNameEdit) {
        tab->windowTabLineEdit->setVisible(false);
        tab->windowTabLabel->setVisible(false);
    }
    m_tabs.append(tab);
    if (!query.isEmpty())
        tab->setQuery(query, databaseName);
    {
        // Blocked so that selecting the plot-type page does not fire the tab's change handler.
        // attachItemsForPage then attaches the matching items directly.
        const QSignalBlocker blocker(tab->tabWidget);
        tab->tabWidget->setCurrentIndex(m_plotType);
    }
    // Puts that page's curve or histogram on the plot.
    tab->attachItemsForPage();
    tab->setAttribute(Qt::WA_DeleteOnClose);
    // The dock is made as wide as the tab's pages ask, every page name in full.
    tab->tabWidget->setUsesScrollButtons(false);
    layout->addWidget(tab);
    // A page that is not current is never shown, so its layouts would never run: its tab kept
    // a made-up geometry, which a saved state then held. Active layouts follow the page's size.
    layout->activate();
    tab->layout()->activate();
    // At least the form's height, and never less than the tab's controls need.
    m_pointsGroup->setMinimumHeight(qMax(375, m_pointsGroup->layout()->minimumSize().height()));
    QtColorComboBox* colors = tab->colorComboBox;
    // Spreads the colors by page index over every entry except the last. With 5 entries, the page
    // at index 5 gets entry 5 % 4 = 1. Setting the index in code emits no activated signal, so the
    // tab's activated handler is called directly to apply the color.
    if (colors->count() > 2) {
        colors->setCurrentIndex(tabWidget->indexOf(page) % (colors->count() - 1));
        tab->on_colorComboBox_activated(colors->selectedColor());
    }
    return tab;
}

// The page counter only grows, so after closing P2 the next page is P3 and titles can have gaps.
// WA_DeleteOnClose lets closing the page delete it.
QwtWindowTab* QwtWindow::addTab(const QString& query, const QString& databaseName)
{
    auto* page = new QWidget;
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setObjectName("tab");
    tabWidget->addTab(page, QString("P%1").arg(m_tabCounter++));
    return createTab(query, databaseName);
}

// Returns nullptr for an index outside m_tabs, and otherwise whatever ownModel returns for that
// tab.
AnimatedModel* QwtWindow::modelAt(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return nullptr;
    return m_tabs[index]->ownModel();
}

// The first tab's database, or an empty string when there are no tabs.
QString QwtWindow::databaseName() const
{
    return m_tabs.isEmpty() ? QString() : m_tabs.first()->rows().databaseName();
}

// The name goes on the tab's page. An empty name restores a title built from the page's position,
// which can differ from the counter title it was created with: the page at index 2 gets "P3".
void QwtWindow::setTabName(const QString& name, QwtWindowTab* tab)
{
    const int index = tab ? tabWidget->indexOf(tab->parentWidget()) : -1;
    if (index < 0)
        return;
    tabWidget->setTabText(index, name.isEmpty() ? QString("P%1").arg(index + 1) : name);
}

QString QwtWindow::tabName(QwtWindowTab* tab) const
{
    const int index = tab ? tabWidget->indexOf(tab->parentWidget()) : -1;
    return index < 0 ? QString() : tabWidget->tabText(index);
}

// Counts only "P" followed by exactly one ASCII digit as the default, so "P10" counts as a custom
// name. isDigit also accepts non-ASCII digits, which the code-point check rejects. A tab that is
// not found counts as default.
bool QwtWindow::hasDefaultTabName(QwtWindowTab* tab) const
{
    const int index = tab ? tabWidget->indexOf(tab->parentWidget()) : -1;
    if (index < 0)
        return true;
    const QString text = tabWidget->tabText(index);
    return text.size() == 2 && text[0] == QLatin1Char('P') && text[1].isDigit()
        && text[1].unicode() < 128;
}

// Every actual redraw passes through here. It clears the pending flag, so a queued flush that is
// still waiting does nothing.
void QwtWindow::replot()
{
    if (!m_plot)
        return;
    ++m_replotCount;
    m_replotPending = false;
    m_plot->replot();
}

void QwtWindow::flushPendingReplot()
{
    if (m_replotPending)
        replot();
}

void QwtWindow::setTimeMarkers(int, int, double firstTimestamp, double lastTimestamp)
{
    if (!m_plot)
        return;
    const QwtScaleDiv& bottom = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv& left = m_plot->axisScaleDiv(QwtPlot::yLeft);
    const double mid = left.lowerBound() + (left.upperBound() - left.lowerBound()) * 0.5;
    const double lower = qMin(bottom.lowerBound(), bottom.upperBound());
    const double upper = qMax(bottom.lowerBound(), bottom.upperBound());
    bool moved = false;
    if (lower <= firstTimestamp && firstTimestamp <= upper) {
        m_firstTimeMarker.setValue(firstTimestamp, mid);
        m_firstTimeMarker.show();
        moved = true;
    }
    if (lower <= lastTimestamp && lastTimestamp <= upper) {
        m_lastTimeMarker.setValue(lastTimestamp, mid);
        m_lastTimeMarker.show();
        moved = true;
    }
    // Every tab of the window reports the same step: one redraw, once they all have.
    if (!m_replotPending) {
        // The slot is invoked by name through the queue, so flushPendingReplot must stay a slot or
        // an invokable method.
        m_replotPending = true;
        QMetaObject::invokeMethod(this, "flushPendingReplot", Qt::QueuedConnection);
    }
    Q_UNUSED(moved);
}

// Stops every tab's animation and reloads its curve data, then hides both markers. It redraws at
// once instead of queuing a redraw.
void QwtWindow::clearTimeMarkers()
{
    for (QwtWindowTab* tab : qAsConst(m_tabs)) {
        tab->rows().stopAnimation();
        tab->refreshCurveData();
    }
    m_firstTimeMarker.hide();
    m_lastTimeMarker.hide();
    replot();
}

void QwtWindow::updateGraphTitle()
{
    if (m_plot)
        m_plot->setTitle(graphTitleLineEdit->text());
}

void QwtWindow::updateXAxisTitle()
{
    if (m_plot)
        m_plot->setAxisTitle(QwtPlot::xBottom, xAxisLineEdit->text());
}

void QwtWindow::updateYAxisTitle()
{
    if (m_plot)
        m_plot->setAxisTitle(QwtPlot::yLeft, yAxisLineEdit->text());
}

// Only sets the scales and never replots; callers replot. With autoscale on, the spin boxes are
// ignored.
void QwtWindow::applyAxisScales()
{
    if (!m_plot)
        return;
    if (autoscaleAxes->isChecked()) {
        m_plot->setAxisAutoScale(QwtPlot::xBottom, true);
        m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
        return;
    }
    // Min above max draws the axis inverted; equal ends give no scale and are refused.
    if (xAxisMinSpinBox->value() != xAxisMaxSpinBox->value())
        m_plot->setAxisScale(QwtPlot::xBottom, xAxisMinSpinBox->value(), xAxisMaxSpinBox->value());
    if (yAxisMinSpinBox->value() != yAxisMaxSpinBox->value())
        m_plot->setAxisScale(QwtPlot::yLeft, yAxisMinSpinBox->value(), yAxisMaxSpinBox->value());
}

// Applies titles, grid, scales and tick counts in one pass without replotting. initialize and
// applyState both call it before their replot.
void QwtWindow::applyFormToPlot()
{
    if (!m_plot)
        return;
    updateGraphTitle();
    updateXAxisTitle();
    updateYAxisTitle();
    if (displayGrid->isChecked())
        m_grid.attach(m_plot);
    else
        m_grid.detach();
    applyAxisScales();
    m_plot->setAxisMaxMajor(QwtPlot::xBottom, xAxisMajorTicksSpinbox->value());
    m_plot->setAxisMaxMinor(QwtPlot::xBottom, xAxisMinorTicksSpinbox->value());
    m_plot->setAxisMaxMajor(QwtPlot::yLeft, yAxisMajorTicksSpinbox->value());
    m_plot->setAxisMaxMinor(QwtPlot::yLeft, yAxisMinorTicksSpinbox->value());
}

// Labels the axis with the named column of the first tab's model. "<Default>", or a name that
// model lacks, clears the model so that plain numbers are shown.
void QwtWindow::applyScaleColumn(QComboBox* box, QwtModelScaleDraw* draw, int axis)
{
    if (!m_plot || !draw)
        return;
    const QString name = box->currentText();
    QSqlQueryModel* model = m_tabs.isEmpty() ? nullptr : m_tabs.first()->rows().model();
    if (model && findColumnIndex(model, name) != -1)
        draw->setModel(model, name);
    else
        draw->setModel(nullptr, QString());
    // New labels may be wider or narrower: the axis lays itself out again.
    m_plot->axisWidget(axis)->update();
    m_plot->updateAxes();
    replot();
}

void QwtWindow::applyLeftScaleColumn()
{
    applyScaleColumn(leftScaleComboBox, m_leftScaleDraw, QwtPlot::yLeft);
}

void QwtWindow::applyBottomScaleColumn()
{
    applyScaleColumn(bottomScaleComboBox, m_bottomScaleDraw, QwtPlot::xBottom);
}

// Creates the legend lazily, only when it should be shown. Adding or removing it changes the room
// the plot needs, so the window is fitted again.
void QwtWindow::updateLegend()
{
    if (!m_plot)
        return;
    // A window without the check box has no legend at all.
    const bool shown = m_options.legendCheckBox && displayLegendCheckBox->isChecked();
    if (shown && !m_legend) {
        m_legend = new QwtLegend;
        m_legend->setFrameStyle(QFrame::Box | QFrame::Sunken);
        m_legend->setDefaultItemMode(QwtLegendData::Clickable);
        connect(m_legend, &QwtLegend::clicked, this, &QwtWindow::onLegendClicked);
        m_plot->insertLegend(m_legend, QwtPlot::BottomLegend, -1);
        fitToWorkspace();
    } else if (!shown && m_legend) {
        // The plot deletes the legend it had.
        m_plot->insertLegend(nullptr);
        m_legend = nullptr;
        fitToWorkspace();
    }
}

bool QwtWindow::setBackgroundImage(const QString& fileName)
{
    QImage image;
    // An image that does not load leaves the background as it was, without a word.
    if (fileName.isEmpty() || !decodeImageFile(fileName, image))
        return false;
    // Attaching an item that is already attached leaves just one watermark on the plot.
    m_watermark.attach(m_plot);
    m_watermark.brush = QBrush(QPixmap::fromImage(image));
    m_backgroundFilename = fileName;
    // A background that loaded replaces any name kept from a restored state.
    m_keptBackgroundFilename.forget();
    clearBackgroundButton->setEnabled(true);
    replot();
    return true;
}

// Finds the tab whose parent is the given page by a linear search; nullptr if none matches.
QwtWindowTab* QwtWindow::tabOnPage(QWidget* page) const
{
    for (QwtWindowTab* tab : m_tabs)
        if (tab->parentWidget() == page)
            return tab;
    return nullptr;
}

// Items are detached before the pages are deleted, and each page takes its tab with it. The first
// page goes too, so the tab widget is left empty and only addTab can add tabs again.
void QwtWindow::removeAllTabs()
{
    for (QwtWindowTab* tab : qAsConst(m_tabs)) {
        tab->curve()->detach();
        tab->histogram()->detach();
    }
    m_tabs.clear();
    while (tabWidget->count() > 0) {
        QWidget* page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        delete page;
    }
}

// Copies the plot's current scales into the min/max spin boxes and applies them as fixed scales.
// An axis is skipped when spinValuesForScale refuses its bounds.
void QwtWindow::freezeScalesIntoSpinBoxes()
{
    if (!m_plot)
        return;
    const struct
    {
        int axis;
        QDoubleSpinBox* min;
        QDoubleSpinBox* max;
    } axes[] = { { QwtPlot::xBottom, xAxisMinSpinBox, xAxisMaxSpinBox },
        { QwtPlot::yLeft, yAxisMinSpinBox, yAxisMaxSpinBox } };
    for (const auto& a : axes) {
        const QwtScaleDiv& div = m_plot->axisScaleDiv(a.axis);
        double min = 0, max = 0, step = 0;
        if (!Plot2dMath::spinValuesForScale(div.lowerBound(), div.upperBound(), min, max, step))
            continue;
        // Without blocking, setting the minimum would fire the value slot and apply a half-updated
        // range.
        const QSignalBlocker b1(a.min);
        const QSignalBlocker b2(a.max);
        a.min->setValue(min);
        a.max->setValue(max);
        a.min->setSingleStep(step);
        a.max->setSingleStep(step);
        // Enabled here because the autoscale box's toggled signal may be blocked, as in onZoomed,
        // and then its setDisabled connection never runs.
        a.min->setEnabled(true);
        a.max->setEnabled(true);
    }
    applyAxisScales();
}

// --- Slots ---

void QwtWindow::on_graphTitleLineEdit_textChanged() { updateGraphTitle(); }

void QwtWindow::on_xAxisLineEdit_textChanged() { updateXAxisTitle(); }

void QwtWindow::on_yAxisLineEdit_textChanged() { updateYAxisTitle(); }

// Repeats the grid part of applyFormToPlot, then redraws.
void QwtWindow::on_displayGrid_toggled(bool)
{
    if (!m_plot)
        return;
    if (displayGrid->isChecked())
        m_grid.attach(m_plot);
    else
        m_grid.detach();
    replot();
}

// Turning autoscale on lets Qwt rescale, and after the redraw the new extent becomes the zoom
// base. Turning it off fixes the current scales in the spin boxes.
void QwtWindow::on_autoscaleAxes_toggled(bool on)
{
    if (!m_plot)
        return;
    if (on) {
        applyAxisScales();
    } else {
        freezeScalesIntoSpinBoxes();
    }
    replot();
    if (on && m_zoomer)
        m_zoomer->setZoomBase(false);
}

// Shared by all four min/max boxes. Changes are ignored while autoscale is on.
void QwtWindow::on_xAxisMinSpinBox_valueChanged(double)
{
    if (!autoscaleAxes->isChecked()) {
        applyAxisScales();
        replot();
    }
}

void QwtWindow::on_xAxisMaxSpinBox_valueChanged(double v) { on_xAxisMinSpinBox_valueChanged(v); }

void QwtWindow::on_yAxisMinSpinBox_valueChanged(double v) { on_xAxisMinSpinBox_valueChanged(v); }

void QwtWindow::on_yAxisMaxSpinBox_valueChanged(double v) { on_xAxisMinSpinBox_valueChanged(v); }

void QwtWindow::on_backgroundButton_released()
{
    // A cancelled dialog returns an empty name, which leaves the background as it was.
    const QString fileName = Prompts::instance().openFileName(
        this, "Open Image", QString(), "Image Files (*.png *.jpg *.bmp *.dds)");
    if (!fileName.isEmpty())
        setBackgroundImage(fileName);
}

// Also drops any kept background name, so the next captureState saves none.
void QwtWindow::on_clearBackgroundButton_released()
{
    m_backgroundFilename.clear();
    m_keptBackgroundFilename.forget();
    m_watermark.detach();
    clearBackgroundButton->setEnabled(false);
    replot();
}

// Only the query and database carry over to the new tab.
void QwtWindow::cloneCurrentTab()
{
    QwtWindowTab* tab = tabOnPage(tabWidget->currentWidget());
    if (tab)
        addTab(tab->rows().queryText(), tab->rows().databaseName());
}

// The last tab cannot be closed. removeTab does not delete the page. closing a page that has
// WA_DeleteOnClose schedules its deletion, and any other page is deleted later, so the page object
// is still valid for the attribute check.
void QwtWindow::on_tabWidget_tabCloseRequested(int index)
{
    if (tabWidget->count() < 2)
        return;
    QWidget* page = tabWidget->widget(index);
    if (QwtWindowTab* tab = tabOnPage(page)) {
        m_tabs.removeAll(tab);
        tab->curve()->detach();
        tab->histogram()->detach();
    }
    tabWidget->removeTab(index);
    // A page taken out of the tab widget has no owner left: it goes now, with its tab.
    page->close();
    if (!page->testAttribute(Qt::WA_DeleteOnClose))
        page->deleteLater();
    // Label columns follow the new first tab.
    applyLeftScaleColumn();
    applyBottomScaleColumn();
    // The delayed replot is named through SLOT, so replot must stay a slot.
    QTimer::singleShot(100, this, SLOT(replot()));
}

void QwtWindow::on_addPlotPushButton_released() { cloneCurrentTab(); }

// Hands every tab's query and database, in tab order, to the SQL tool.
void QwtWindow::on_actionEditSQL_triggered(bool)
{
    WindowHost* host = WindowHost::instance();
    if (!host)
        return;
    QStringList queries;
    QStringList databases;
    for (QwtWindowTab* tab : qAsConst(m_tabs)) {
        queries << tab->rows().queryText();
        databases << tab->rows().databaseName();
    }
    host->openSQLQueryTool(queries, databases);
}

// The tick definition of the first tab's rows is edited.
void QwtWindow::on_actionEdit_Tick_triggered(bool)
{
    WindowHost* host = WindowHost::instance();
    if (host && !m_tabs.isEmpty())
        host->editTickDefinition(m_tabs.first()->rows());
}

void QwtWindow::on_leftScaleComboBox_activated(const QString&) { applyLeftScaleColumn(); }

void QwtWindow::on_bottomScaleComboBox_activated(const QString&) { applyBottomScaleColumn(); }

// Applies major and minor counts together, so one handler serves both X spin boxes.
void QwtWindow::on_xAxisMajorTicksSpinbox_valueChanged(int)
{
    if (!m_plot)
        return;
    m_plot->setAxisMaxMajor(QwtPlot::xBottom, xAxisMajorTicksSpinbox->value());
    m_plot->setAxisMaxMinor(QwtPlot::xBottom, xAxisMinorTicksSpinbox->value());
    replot();
}

void QwtWindow::on_xAxisMinorTicksSpinbox_valueChanged(int v) { on_xAxisMajorTicksSpinbox_valueChanged(v); }

void QwtWindow::on_yAxisMajorTicksSpinbox_valueChanged(int)
{
    if (!m_plot)
        return;
    m_plot->setAxisMaxMajor(QwtPlot::yLeft, yAxisMajorTicksSpinbox->value());
    m_plot->setAxisMaxMinor(QwtPlot::yLeft, yAxisMinorTicksSpinbox->value());
    replot();
}

void QwtWindow::on_yAxisMinorTicksSpinbox_valueChanged(int v) { on_yAxisMajorTicksSpinbox_valueChanged(v); }

void QwtWindow::on_displayLegendCheckBox_toggled(bool) { updateLegend(); }

// Makes the tab whose curve or histogram was clicked in the legend the current one. A click on any
// other item is ignored.
void QwtWindow::onLegendClicked(const QVariant& itemInfo, int)
{
    if (!m_plot)
        return;
    QwtPlotItem* item = m_plot->infoToItem(itemInfo);
    for (QwtWindowTab* tab : qAsConst(m_tabs)) {
        if (tab->ownsPlotItem(item)) {
            tabWidget->setCurrentWidget(tab->parentWidget());
            return;
        }
    }
}

// Runs after a rubber-band zoom.
void QwtWindow::onZoomed(const QRectF&)
{
    // The zoom has drawn itself; the spin boxes take its scales once.
    {
        // Blocking stops on_autoscaleAxes_toggled and the setDisabled connections from running.
        // freezeScalesIntoSpinBoxes then enables the boxes itself.
        const QSignalBlocker blocker(autoscaleAxes);
        autoscaleAxes->setChecked(false);
    }
    freezeScalesIntoSpinBoxes();
}

// Showing or hiding a dock changes the window's layout, so the plot is fitted again.
void QwtWindow::on_actionPoints_toggled(bool) { fitToWorkspace(); }

void QwtWindow::on_actionBackground_toggled(bool) { fitToWorkspace(); }

// --- State ---

QwtWindowState QwtWindow::captureState() const
{
    // Saves the workspace frame's geometry when the window sits in one, so that restoring
    // positions the frame. The layout state uses version 0, as applyState does.
    QwtWindowState state;
    const QWidget* frame = Workspace::frameOf(const_cast<QwtWindow*>(this));
    state.geometry = (frame ? frame : this)->saveGeometry();
    state.layoutState = saveState(0);
    state.graphTitle = graphTitleLineEdit->text();
    state.xAxisTitle = xAxisLineEdit->text();
    state.yAxisTitle = yAxisLineEdit->text();
    state.displayGrid = displayGrid->isChecked();
    state.autoscale = autoscaleAxes->isChecked();
    state.xMin = xAxisMinSpinBox->value();
    state.xMax = xAxisMaxSpinBox->value();
    state.yMin = yAxisMinSpinBox->value();
    state.yMax = yAxisMaxSpinBox->value();
    state.xMajorTicks = xAxisMajorTicksSpinbox->value();
    state.yMajorTicks = yAxisMajorTicksSpinbox->value();
    state.xMinorTicks = xAxisMinorTicksSpinbox->value();
    state.yMinorTicks = yAxisMinorTicksSpinbox->value();
    // The name saved comes from the kept holder, given the background currently shown. The scale
    // columns below work the same way.
    state.backgroundFilename = m_keptBackgroundFilename.saved(m_backgroundFilename);
    state.displayLegend = displayLegendCheckBox->isChecked();
    for (QwtWindowTab* tab : m_tabs)
        state.tabs.append(tab->captureState());
    state.leftScaleColumn = m_keptLeftScaleColumn.saved(leftScaleComboBox->currentText());
    state.bottomScaleColumn = m_keptBottomScaleColumn.saved(bottomScaleComboBox->currentText());
    return state;
}

// While this runs, the rollback holds m_applyingState, so fitToWorkspace does nothing. The old
// tabs are removed first and the saved ones are rebuilt through addTab.
void QwtWindow::applyState(const QwtWindowState& state)
{
    if (!m_plot)
        return;
    const QScopedValueRollback<bool> applying(m_applyingState, true);
    removeAllTabs();
    QWidget* frame = Workspace::frameOf(this);
    MainWindowState::restoreGeometry(frame ? frame : this, state.geometry);
    // Once a saved geometry has been applied, the flag stays set and the FitWhenShown callback
    // stops refitting.
    m_geometryRestored = m_geometryRestored || !state.geometry.isEmpty();
    MainWindowState::restore(this, state.layoutState, 0);

    const bool autoReplot = m_plot->autoReplot();
    // Auto-replot is off while the form and tabs change. The final applyFormToPlot and one replot
    // do the drawing.
    m_plot->setAutoReplot(false);
    {
        // All form widgets are blocked, so no on_* slot reacts to each value set below. The plot
        // takes the restored values at the end instead.
        std::vector<QSignalBlocker> blockers;
        for (QWidget* w : std::initializer_list<QWidget*> { graphTitleLineEdit, xAxisLineEdit,
                 yAxisLineEdit, displayGrid, autoscaleAxes, xAxisMinSpinBox, xAxisMaxSpinBox,
                 yAxisMinSpinBox, yAxisMaxSpinBox, xAxisMajorTicksSpinbox, yAxisMajorTicksSpinbox,
                 xAxisMinorTicksSpinbox, yAxisMinorTicksSpinbox, displayLegendCheckBox,
                 leftScaleComboBox, bottomScaleComboBox, tabWidget })
            blockers.emplace_back(w);
        graphTitleLineEdit->setText(state.graphTitle);
        xAxisLineEdit->setText(state.xAxisTitle);
        yAxisLineEdit->setText(state.yAxisTitle);
        displayGrid->setChecked(state.displayGrid);
        autoscaleAxes->setChecked(state.autoscale);
        // The saved ends as they are, inverted ones too; equal or unreadable ones are left out.
        const struct
        {
            QDoubleSpinBox* minBox;
            QDoubleSpinBox* maxBox;
            double min;
            double max;
        } ranges[] = { { xAxisMinSpinBox, xAxisMaxSpinBox, state.xMin, state.xMax },
            { yAxisMinSpinBox, yAxisMaxSpinBox, state.yMin, state.yMax } };
        // A pair is written only when both values are finite and different. Min 10 with max 0 is
        // restored inverted, while 5 and 5 leave the boxes as they were.
        for (const auto& r : ranges)
            if (std::isfinite(r.min) && std::isfinite(r.max) && r.min != r.max) {
                r.minBox->setValue(r.min);
                r.maxBox->setValue(r.max);
            }
        // Set by hand because autoscale's toggled signal, and with it the setDisabled connection,
        // is blocked.
        for (QDoubleSpinBox* box : { xAxisMinSpinBox, xAxisMaxSpinBox, yAxisMinSpinBox, yAxisMaxSpinBox })
            box->setEnabled(!state.autoscale);
        xAxisMajorTicksSpinbox->setValue(state.xMajorTicks);
        yAxisMajorTicksSpinbox->setValue(state.yMajorTicks);
        xAxisMinorTicksSpinbox->setValue(state.xMinorTicks);
        yAxisMinorTicksSpinbox->setValue(state.yMinorTicks);
        // Without the legend option the box is hidden and forced on, yet updateLegend still shows
        // no legend.
        displayLegendCheckBox->setChecked(state.displayLegend || !m_options.legendCheckBox);

        for (const QwtWindowTabState& tabState : state.tabs) {
            // The page counter is not reset, so the default titles go on from the earlier
            // numbering.
            QwtWindowTab* tab = addTab(QString(), QString());
            if (tab)
                tab->applyState(tabState);
        }
        tabWidget->setCurrentIndex(0);
        // Saved label columns are chosen from the restored first tab's columns.
        fillScaleComboBoxes();
        // An empty saved name, or one the restored result lacks, selects "<Default>".
        for (auto pair : { qMakePair(leftScaleComboBox, state.leftScaleColumn),
                 qMakePair(bottomScaleComboBox, state.bottomScaleColumn) }) {
            const int index = pair.second.isEmpty() ? -1 : pair.first->findText(pair.second);
            pair.first->setCurrentIndex(index >= 0 ? index : 0);
        }
        // Each holder is given the saved name and the one actually selected.
        m_keptLeftScaleColumn.keepIfUnused(state.leftScaleColumn, leftScaleComboBox->currentText());
        m_keptBottomScaleColumn.keepIfUnused(state.bottomScaleColumn, bottomScaleComboBox->currentText());
    }
    // On success the image replaces the kept name. An empty saved name clears the background.
    if (!state.backgroundFilename.isEmpty())
        setBackgroundImage(state.backgroundFilename);
    else
        on_clearBackgroundButton_released();
    m_keptBackgroundFilename.keepIfUnused(state.backgroundFilename, m_backgroundFilename);
    // The user can clear a background the window keeps without showing it.
    clearBackgroundButton->setEnabled(!m_backgroundFilename.isEmpty() || m_keptBackgroundFilename.isKept());
    updateLegend();
    // The actions follow the dock visibility restored from the layout state. isVisibleTo also
    // works while the window itself is hidden.
    actionPoints->setChecked(dockWidget->isVisibleTo(this));
    actionBackground->setChecked(dockWidget_2->isVisibleTo(this));

    // The label models are set here directly; applyScaleColumn would replot once per axis.
    for (auto pair : { qMakePair(leftScaleComboBox, m_leftScaleDraw),
             qMakePair(bottomScaleComboBox, m_bottomScaleDraw) }) {
        QSqlQueryModel* model = m_tabs.isEmpty() ? nullptr : m_tabs.first()->rows().model();
        const QString name = pair.first->currentText();
        if (model && findColumnIndex(model, name) != -1)
            pair.second->setModel(model, name);
        else
            pair.second->setModel(nullptr, QString());
    }
    applyFormToPlot();
    m_plot->setAutoReplot(autoReplot);
    replot();
    // Makes the restored scales the zoom base.
    if (m_zoomer)
        m_zoomer->setZoomBase(false);
}

// Drops the kept columns of both axes and of every tab, so that the next capture saves the columns
// currently shown.
void QwtWindow::forgetKeptColumns()
{
    m_keptLeftScaleColumn.forget();
    m_keptBottomScaleColumn.forget();
    for (QwtWindowTab* tab : qAsConst(m_tabs))
        tab->forgetKeptColumns();
}

// Adds the header fields (type id, title and version) to the captured state.
void QwtWindow::captureState(QwtWindowState& state)
{
    state = captureState();
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
}
