/*
 * Builds a main window around a ScatterPlotWidget view, with four docks on the right for point
 * tabs, background, grid planes and camera, each shown or hidden by a checkable toolbar action.
 * The constructor runs setupForm and then connectSlotsByName, so the window's on_<object>_<signal>
 * slots depend on the object names set there. initialize, or applyState when a state is restored,
 * puts the view into the central layout and creates one ScatterPlotPointTab per source inside a
 * page of pointTabWidget. m_tabs parallels those pages. Each tab's controls and the dock controls
 * feed slots on the view. Pages are deleted only after their tabs' textures are released, and
 * m_applyingState stops workspace fitting while a saved state is applied.
 */
#include "views/scatter3d/ScatterPlotWindow.h"

#include "core/AnimatedModel.h"
#include "core/WindowHost.h"
#include "core/Workspace.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "widgets/DockScrollArea.h"
#include "widgets/FitWhenShown.h"
#include "widgets/QtColorComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// A function-local static, built on the first call and reused; it is the name filter for the image
// lookups below.
const QStringList& imageFilters()
{
    static const QStringList filters { "*.png", "*.jpg", "*.bmp", "*.dds" };
    return filters;
}

// The first image of a data folder by name (case ignored), empty when there is none.
QString firstImageIn(const QString& folder)
{
    // Sorting by name with case ignored puts "a.png" before "B.jpg". A folder that is missing or
    // holds no match gives an empty list and so an empty path.
    const QFileInfoList entries = QDir(folder).entryInfoList(imageFilters(),
        QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return entries.isEmpty() ? QString() : entries.first().absoluteFilePath();
}

// The docks carry no title of their own: the group boxes they hold name them.
QDockWidget* makeDock(QMainWindow* window, const char* name, QWidget* content)
{
    auto* dock = new QDockWidget(window);
    // QMainWindow::saveState and restoreState match docks by object name, so each dock needs a
    // distinct one.
    dock->setObjectName(name);
    // A small window scrolls its docks instead of stacking them over each other or cutting
    // their controls off.
    dock->setWidget(new DockScrollArea(content, dock));
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    return dock;
}
}

ScatterPlotWindow::ScatterPlotWindow(QWidget* parent, Qt::WindowFlags flags,
    const ScatterPlotOptions& options)
    : QMainWindow(parent, flags)
    , m_options(options)
{
    // The window-type bits and the stay-on-top hint are masked off, so the view keeps only the
    // other hints. For example, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint
    // passes on just the frameless hint. Without a heat-map renderer factory, the view gets null.
    m_widget = new ScatterPlotWidget(this, flags & ~Qt::WindowType_Mask & ~Qt::WindowStaysOnTopHint,
        options.heatMapRendererFactory ? options.heatMapRendererFactory() : nullptr);
    setupForm();
    // This must follow setupForm, because it looks up children by object name. It connects only
    // this window's slots. The view's on_backgroundButton_released and similar slots are not
    // covered, so connectControls wires them by hand.
    QMetaObject::connectSlotsByName(this);
}

// m_widget is deleted explicitly after the tabs, ahead of QMainWindow's own child cleanup.
ScatterPlotWindow::~ScatterPlotWindow()
{
    // Tabs free their textures through the view, so they go while it is still there.
    releaseTextures();
    removeAllTabs();
    delete m_widget;
    m_widget = nullptr;
}

void ScatterPlotWindow::setupForm()
{
    setObjectName("ScatterPlotWindowClass");
    setWindowTitle(tr("ScatterPlotWindow"));
    setWindowIcon(QIcon("Resources/scatter_plot.png"));
    // This is only the form size; initialize resizes to 512 by 512 before fitting.
    resize(1067, 996);

    actionClose = new QAction(tr("Close"), this);
    actionClose->setObjectName("actionClose");
    connect(actionClose, &QAction::triggered, this, &QWidget::close);
    // Builds a checkable toolbar action whose toggle drives a dock through the connections at the
    // end of setupForm.
    const auto checkable = [this](const char* name, const QString& text, const char* icon) {
        auto* action = new QAction(profileIcon(icon), text, this);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    actionPoints = checkable("actionPoints", tr("Points"), "Resources/point_graph.png");
    actionBackground = checkable("actionBackground", tr("Background"), "Resources/background.png");
    actionPlanes = checkable("actionPlanes", tr("Planes"), "Resources/grid.png");
    actionCamera = checkable("actionCamera", tr("Camera"), "Resources/camera.png");
    // Not checkable: it is handled by on_actionEdit_SQL_triggered through its object name.
    actionEdit_SQL = new QAction(profileIcon("Resources/edit_sql.png"), tr("Edit SQL"), this);
    actionEdit_SQL->setObjectName("actionEdit_SQL");
    actionEdit_SQL->setWhatsThis(tr("Will spawn the SQL query tool, using the query and database that was specified for this window."));
    actionEdit_Tick = checkable("actionEdit_Tick", tr("Edit Tick"), "Resources/edit_tick.png");
    actionEdit_Tick->setWhatsThis(tr("Edit tick definition. Default value comes from the options screen."));

    centralWindowWidget = new QWidget(this);
    centralWindowWidget->setObjectName("centralWindowWidget");
    centralWindowWidget->setWhatsThis(tr("3D view of point input sources. Left click to pan. Right click to zoom. Use dock widgets to change input sources and other view settings."));
    auto* verticalLayout = new QVBoxLayout(centralWindowWidget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Stays empty until initialize or applyState adds m_widget.
    scatterPlotWidgetLayout = new QVBoxLayout;
    scatterPlotWidgetLayout->setObjectName("scatterPlotWidgetLayout");
    verticalLayout->addLayout(scatterPlotWidgetLayout);
    setCentralWidget(centralWindowWidget);

    mainToolBar = new QToolBar(this);
    mainToolBar->setObjectName("mainToolBar");
    mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, mainToolBar);
    mainToolBar->addAction(actionEdit_SQL);
    mainToolBar->addAction(actionEdit_Tick);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionPoints);
    mainToolBar->addAction(actionBackground);
    mainToolBar->addAction(actionPlanes);
    mainToolBar->addAction(actionCamera);
    setMenuBar(new QMenuBar(this));
    setStatusBar(new QStatusBar(this));

    // Points dock.
    auto* pointsContent = new QWidget;
    auto* pointsLayout = new QVBoxLayout(pointsContent);
    pointTabWidget = new QTabWidget(pointsContent);
    pointTabWidget->setObjectName("pointTabWidget");
    pointTabWidget->setTabsClosable(true);
    pointTabWidget->setMinimumHeight(350);
    pointTabWidget->setToolTip(tr("Plot input source"));
    // P1 starts empty. createTab fills the last page, so the first source of initialize lands
    // here, and m_tabCounter starts at 2 for the next page.
    auto* firstPage = new QWidget;
    firstPage->setObjectName("pointTabWidgetTab1");
    pointTabWidget->addTab(firstPage, tr("P1"));
    addPlotPushButton = new QPushButton(tr("Add Plot"), pointsContent);
    addPlotPushButton->setObjectName("addPlotPushButton");
    addPlotPushButton->setToolTip(tr("Add new plot input source"));
    pointsLayout->addWidget(pointTabWidget);
    pointsLayout->addWidget(addPlotPushButton);
    dockWidget = makeDock(this, "dockWidget", pointsContent);

    // Background dock.
    auto* groupBox_2 = new QGroupBox(tr("Background"));
    groupBox_2->setObjectName("groupBox_2");
    auto* backgroundLayout = new QVBoxLayout(groupBox_2);
    backgroundButton = new QPushButton(tr("Set Background Image"), groupBox_2);
    backgroundButton->setObjectName("backgroundButton");
    backgroundButton->setToolTip(tr("Set backgrounbd image behind the points"));
    clearBackgroundButton = new QPushButton(tr("Clear Background"), groupBox_2);
    clearBackgroundButton->setObjectName("clearBackgroundButton");
    clearBackgroundButton->setToolTip(tr("Clear background image"));
    backgroundColorCombobox = new QtColorComboBox(groupBox_2);
    backgroundColorCombobox->setObjectName("backgroundColorCombobox");
    backgroundColorCombobox->setToolTip(tr("Set background color, if no background image"));
    backgroundLayout->addWidget(backgroundButton);
    backgroundLayout->addWidget(clearBackgroundButton);
    backgroundLayout->addWidget(backgroundColorCombobox);
    dockWidget_background = makeDock(this, "dockWidget_background", groupBox_2);

    // Planes dock.
    auto* groupBox_3 = new QGroupBox(tr("Planes"));
    groupBox_3->setObjectName("groupBox_3");
    auto* planesLayout = new QGridLayout(groupBox_3);
    showPlanesCheckBox = new QCheckBox(tr("Show Planes"), groupBox_3);
    showPlanesCheckBox->setObjectName("showPlanesCheckBox");
    showPlanesCheckBox->setChecked(true);
    showPlanesCheckBox->setToolTip(tr("Show or hide grid"));
    auto* label_9 = new QLabel(tr("Ticks per plane"), groupBox_3);
    label_9->setObjectName("label_9");
    ticksPerPlaneSpinbox = new QSpinBox(groupBox_3);
    ticksPerPlaneSpinbox->setObjectName("ticksPerPlaneSpinbox");
    // Default of 10 grid divisions, limited to 0 through 99.
    ticksPerPlaneSpinbox->setRange(0, 99);
    ticksPerPlaneSpinbox->setValue(10);
    ticksPerPlaneSpinbox->setToolTip(tr("Number of divisions on the grid"));
    planesLayout->addWidget(showPlanesCheckBox, 0, 0, 1, 2);
    planesLayout->addWidget(label_9, 1, 0);
    planesLayout->addWidget(ticksPerPlaneSpinbox, 1, 1);
    dockWidget_Planes = makeDock(this, "dockWidget_Planes", groupBox_3);

    // Camera dock.
    auto* groupBox_4 = new QGroupBox(tr("Camera Default Orientation"));
    groupBox_4->setObjectName("groupBox_4");
    auto* cameraLayout = new QGridLayout(groupBox_4);
    const auto radio = [groupBox_4](const char* name, const QString& text, const QString& tip) {
        auto* button = new QRadioButton(text, groupBox_4);
        button->setObjectName(name);
        button->setToolTip(tip);
        return button;
    };
    xAxisRadioButton = radio("xAxisRadioButton", tr("X Axis"), tr("Look down the X axis"));
    yAxisRadioButton = radio("yAxisRadioButton", tr("Y Axis"), tr("Look down the Y axis"));
    zAxisRadioButton = radio("zAxisRadioButton", tr("Z Axis"), tr("Look down the Z axis"));
    perspectiveRadioButton = radio("perspectiveRadioButton", tr("Perspective"), tr("Look at all axes"));
    // Perspective is the starting camera choice; the other radio buttons act only through their
    // released signal.
    perspectiveRadioButton->setChecked(true);
    userDefinedRadioButton = radio("userDefinedRadioButton", tr("User Defined"), tr("Restore saved angle"));
    const auto angleBox = [groupBox_4](const char* name, const QString& tip) {
        auto* box = new QDoubleSpinBox(groupBox_4);
        box->setObjectName(name);
        // Both the height box and the angle box accept -180 to 180.
        box->setRange(-180.0, 180.0);
        box->setToolTip(tip);
        return box;
    };
    userDefinedCameraHeightSpinbox = angleBox("userDefinedCameraHeightSpinbox", tr("Saved user-defined camera height"));
    userDefinedCameraAngleSpinbox = angleBox("userDefinedCameraAngleSpinbox", tr("Saved user defined camera angle"));
    auto* label_4 = new QLabel(tr("Camera Height"), groupBox_4);
    label_4->setObjectName("label_4");
    auto* label_5 = new QLabel(tr("Camera Angle"), groupBox_4);
    label_5->setObjectName("label_5");
    saveAngleButton = new QPushButton(tr("Save Angle"), groupBox_4);
    saveAngleButton->setObjectName("saveAngleButton");
    saveAngleButton->setToolTip(tr("Save current camera to height and angle."));
    cameraLayout->addWidget(xAxisRadioButton, 0, 0);
    cameraLayout->addWidget(yAxisRadioButton, 0, 1);
    cameraLayout->addWidget(zAxisRadioButton, 1, 0);
    cameraLayout->addWidget(perspectiveRadioButton, 1, 1);
    cameraLayout->addWidget(userDefinedRadioButton, 2, 0, 1, 2);
    cameraLayout->addWidget(label_4, 3, 0);
    cameraLayout->addWidget(userDefinedCameraHeightSpinbox, 3, 1);
    cameraLayout->addWidget(label_5, 4, 0);
    cameraLayout->addWidget(userDefinedCameraAngleSpinbox, 4, 1);
    cameraLayout->addWidget(saveAngleButton, 5, 0, 1, 2);
    dockWidget_Camera = makeDock(this, "dockWidget_Camera", groupBox_4);

    // These are made before connectSlotsByName runs, and Qt calls slots in connection order. So a
    // dock's visibility changes before on_action*_toggled refits the window. The actions start
    // unchecked, so initialize and applyState set them.
    connect(actionPoints, &QAction::toggled, dockWidget, &QWidget::setVisible);
    connect(actionBackground, &QAction::toggled, dockWidget_background, &QWidget::setVisible);
    connect(actionPlanes, &QAction::toggled, dockWidget_Planes, &QWidget::setVisible);
    connect(actionCamera, &QAction::toggled, dockWidget_Camera, &QWidget::setVisible);
}

QSize ScatterPlotWindow::sizeHint() const
{
    // Qt sets WA_Resized on any explicit resize. From then on the hint is the current size, for
    // example 512 by 512 after initialize, rather than the layout's suggestion.
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

void ScatterPlotWindow::fitToWorkspace()
{
    // A saved state's dock switches must not refit the geometry it just restored.
    if (m_applyingState)
        return;
    if (WindowHost* host = WindowHost::instance())
        host->fitWindowToWorkspace(this, centralWindowWidget);
}

void ScatterPlotWindow::initialize(const QStringList& queries, const QStringList& databaseNames,
    bool heatMap)
{
    // The counter is reset on the assumption that the empty P1 page from setupForm is still there.
    m_tabCounter = 2;
    scatterPlotWidgetLayout->addWidget(m_widget);
    actionBackground->setChecked(true);
    dockWidget_Planes->hide();
    dockWidget_Camera->hide();
    actionPoints->setChecked(true);
    populateStandardColors(backgroundColorCombobox);
    backgroundColorCombobox->selectColor(Qt::white);
    m_widget->setClearColor(Qt::white);

    // Paths are relative to the working directory; an empty result means no colour ramp is loaded.
    const QString colorRamp = firstImageIn("ScatterPlot/HeatMap");
    QString sprite;
    // The heat-map sprite is the configured texture made absolute against the working directory,
    // or else the first image in the ScatterPlot folder.
    if (heatMap) {
        sprite = m_options.heatMapPointTexture.isEmpty()
            ? firstImageIn("ScatterPlot")
            : QFileInfo(m_options.heatMapPointTexture).absoluteFilePath();
    }
    // With no database names, no tab is created and P1 stays empty. A missing query at index i
    // comes back from value() as an empty string.
    for (int i = 0; i < databaseNames.size(); ++i) {
        const QString query = queries.value(i);
        // The first source fills the existing P1 page; each later one appends a page (P2, P3, …).
        ScatterPlotPointTab* tab = i == 0 ? createTab(query, databaseNames.at(i))
                                          : addTab(query, databaseNames.at(i));
        if (heatMap) {
            if (m_options.heatMapIntensityPage)
                tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
            // Selects the last Y column; on an empty combo, count() - 1 is -1, which clears the
            // selection.
            tab->yColumnComboBox->setCurrentIndex(tab->yColumnComboBox->count() - 1);
            tab->pointRadiusSpinBox->setValue(12);
            if (!sprite.isEmpty())
                tab->loadPointTexture(sprite);
            // setChecked does not emit released, so the view's Y-axis slot is not reached; the
            // camera is turned directly on the next line.
            yAxisRadioButton->setChecked(true);
            m_widget->camera().setOrientation(90.0f, 0.0f);
        } else {
            tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::PositionPage);
        }
        // This depends only on the option and the ramp found, not on heatMap, and both heat-map
        // textures get the same ramp.
        if (!colorRamp.isEmpty() && m_options.heatMapColorTextures) {
            tab->loadHeatMapTexture1(colorRamp);
            tab->loadHeatMapTexture2(colorRamp);
        }
    }
    resize(512, 512);
    // Once applyState has restored a saved geometry, the callback leaves that geometry alone
    // instead of fitting.
    new FitWhenShown(this, [this]() {
        if (!m_geometryRestored)
            fitToWorkspace();
    });
    // A window about to enter the workspace is shown there.
    if (!parentWidget() || Workspace::frameOf(this))
        show();
    fitToWorkspace();
}

ScatterPlotPointTab* ScatterPlotWindow::createTab(const QString& query, const QString& databaseName)
{
    // After removeAllTabs there are no pages, so a fresh page named from the counter is made to
    // receive the tab.
    if (pointTabWidget->count() == 0)
        pointTabWidget->addTab(new QWidget, QString("P%1").arg(m_tabCounter++));
    // Always fills the last page, which must not have a layout yet. addTab provides such a page;
    // so does P1 on the first call.
    QWidget* page = pointTabWidget->widget(pointTabWidget->count() - 1);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    page->setAttribute(Qt::WA_DeleteOnClose);
    // A null sharedTabRows, the default here, means the tab owns its own rows.
    auto* tab = new ScatterPlotPointTab(page, Qt::WindowFlags(), this, query, databaseName,
        sharedTabRows());
    tab->setAttribute(Qt::WA_DeleteOnClose);
    // The dock is made as wide as the tab's pages ask, every page name in full.
    tab->tabWidget->setUsesScrollButtons(false);
    layout->addWidget(tab);
    // A page that is not current is never shown, so its layout would never run: the tab would
    // keep a made-up geometry, which a saved state then held.
    layout->activate();
    m_tabs.append(tab);
    // The dock's scroll area widens to the new form.
    dockWidget->widget()->updateGeometry();

    // These use string-based SIGNAL/SLOT connections, checked only at run time: a renamed slot
    // gives a runtime warning and no connection, not a build error. Every tab feeds the same view
    // slots.
    connect(tab->pointRadiusSpinBox, SIGNAL(valueChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_pointRadiusSpinBox_valueChanged(int)));
    connect(tab->rateOfDiffusionSpinBox, SIGNAL(valueChanged(double)), m_widget,
        SLOT(on_ScatterPlotPointTab_rateOfDiffusionSpinBox_valueChanged(double)));
    connect(tab->xColumnComboBox, SIGNAL(currentIndexChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_xColumnComboBox_currentIndexChanged(int)));
    connect(tab->yColumnComboBox, SIGNAL(currentIndexChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_yColumnComboBox_currentIndexChanged(int)));
    connect(tab->zColumnComboBox, SIGNAL(currentIndexChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_zColumnComboBox_currentIndexChanged(int)));
    connect(tab->tabWidget, SIGNAL(currentChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_tabWidget_currentChanged(int)));
    connect(tab->minColorComboBox, SIGNAL(activated(QColor)), m_widget,
        SLOT(on_ScatterPlotPointTab_minColorComboBox_activated(QColor)));
    connect(tab->maxColorComboBox, SIGNAL(activated(QColor)), m_widget,
        SLOT(on_ScatterPlotPointTab_maxColorComboBox_activated(QColor)));
    connect(tab->fixedRGBColorComboBox, SIGNAL(activated(QColor)), m_widget,
        SLOT(on_ScatterPlotPointTab_fixedRGBColorComboBox_activated(QColor)));
    connect(tab->rgbByColumnComboBox, SIGNAL(currentIndexChanged(int)), m_widget,
        SLOT(on_ScatterPlotPointTab_rgbByColumnComboBox_currentIndexChanged(int)));
    connect(tab->intensityFixedSpinBox, SIGNAL(valueChanged(double)), m_widget,
        SLOT(on_ScatterPlotPointTab_intensityFixedSpinBox_valueChanged(double)));
    // Runs for every tab but connects only the first time.
    connectControls();
    return tab;
}

void ScatterPlotWindow::connectControls()
{
    // Without this flag, three tabs would connect each dock control three times, and the view slot
    // would run three times per signal.
    if (m_controlsConnected)
        return;
    m_controlsConnected = true;
    connect(backgroundButton, SIGNAL(released()), m_widget, SLOT(on_backgroundButton_released()));
    connect(clearBackgroundButton, SIGNAL(released()), m_widget, SLOT(on_clearBackgroundButton_released()));
    connect(showPlanesCheckBox, SIGNAL(toggled(bool)), m_widget, SLOT(on_showPlanesCheckBox_toggled(bool)));
    connect(ticksPerPlaneSpinbox, SIGNAL(valueChanged(int)), m_widget, SLOT(on_ticksPerPlaneSpinbox_valueChanged(int)));
    connect(saveAngleButton, SIGNAL(released()), m_widget, SLOT(on_saveAngleButton_released()));
    connect(xAxisRadioButton, SIGNAL(released()), m_widget, SLOT(on_xAxisRadioButton_released()));
    connect(yAxisRadioButton, SIGNAL(released()), m_widget, SLOT(on_yAxisRadioButton_released()));
    connect(zAxisRadioButton, SIGNAL(released()), m_widget, SLOT(on_zAxisRadioButton_released()));
    connect(perspectiveRadioButton, SIGNAL(released()), m_widget, SLOT(on_perspectiveRadioButton_released()));
    connect(userDefinedRadioButton, SIGNAL(released()), m_widget, SLOT(on_userDefinedRadioButton_released()));
    connect(userDefinedCameraHeightSpinbox, SIGNAL(valueChanged(double)), m_widget,
        SLOT(on_userDefinedCameraHeightSpinbox_valueChanged(double)));
    connect(userDefinedCameraAngleSpinbox, SIGNAL(valueChanged(double)), m_widget,
        SLOT(on_userDefinedCameraAngleSpinbox_valueChanged(double)));
}

ScatterPlotPointTab* ScatterPlotWindow::addTab(const QString& query, const QString& databaseName)
{
    auto* page = new QWidget;
    page->setObjectName("tab");
    // The counter never goes back. After initialize with two sources it is 3, so closing P2 and
    // adding a tab gives P3, not P2.
    pointTabWidget->addTab(page, QString("P%1").arg(m_tabCounter++));
    return createTab(query, databaseName);
}

AnimatedModel* ScatterPlotWindow::modelAt(int index)
{
    // Out-of-range indices and null entries give null rather than failing.
    if (index < 0 || index >= m_tabs.size() || !m_tabs.at(index))
        return nullptr;
    return m_tabs.at(index)->animatedModel();
}

QString ScatterPlotWindow::databaseName() const
{
    // Empty when there are no tabs; otherwise the first tab's database only.
    return m_tabs.isEmpty() ? QString() : m_tabs.first()->rows().databaseName();
}

void ScatterPlotWindow::releaseTextures()
{
    // Tabs and pages stay; only their textures are freed.
    for (ScatterPlotPointTab* tab : m_tabs)
        tab->deleteTextures();
}

void ScatterPlotWindow::removeAllTabs()
{
    // m_tabs is emptied before any page is deleted, so modelCount and modelAt report no tabs while
    // the pages go.
    const QList<ScatterPlotPointTab*> tabs = m_tabs;
    m_tabs.clear();
    for (ScatterPlotPointTab* tab : tabs)
        tab->deleteTextures();
    // Pages own their tabs; every page goes, including an empty first page.
    while (pointTabWidget->count() > 0) {
        QWidget* page = pointTabWidget->widget(0);
        pointTabWidget->removeTab(0);
        // Deleting the page also deletes the tab it holds as a child.
        delete page;
    }
}

void ScatterPlotWindow::on_addPlotPushButton_released()
{
    addTabFromCurrentPage();
}

void ScatterPlotWindow::addTabFromCurrentPage()
{
    QWidget* current = pointTabWidget->currentWidget();
    // If the current page has no tab, as with an empty P1, nothing is added.
    for (ScatterPlotPointTab* tab : m_tabs)
        if (tab->page() == current) {
            AnimatedRowSet& rows = tab->rows();
            addTab(rows.queryText(), rows.databaseName());
            return;
        }
}

void ScatterPlotWindow::on_pointTabWidget_tabCloseRequested(int index)
{
    // The last remaining page cannot be closed, so the dock always keeps one page.
    if (pointTabWidget->count() <= 1)
        return;
    QWidget* page = pointTabWidget->widget(index);
    // A page with no tab is still removed; only m_tabs is skipped.
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs.at(i)->page() == page) {
            m_tabs.at(i)->deleteTextures();
            m_tabs.removeAt(i);
            break;
        }
    pointTabWidget->removeTab(index);
    // Deleted now rather than later: a page left pending would outlive a window closed
    // meanwhile and its tab would reach back into it. The request comes from the tab bar,
    // never from inside the page.
    delete page;
}

// The dock's own setVisible connection has already run, so the refit sees the new dock layout.
void ScatterPlotWindow::on_actionPoints_toggled(bool) { fitToWorkspace(); }

void ScatterPlotWindow::on_actionBackground_toggled(bool) { fitToWorkspace(); }

void ScatterPlotWindow::on_actionPlanes_toggled(bool) { fitToWorkspace(); }

void ScatterPlotWindow::on_actionCamera_toggled(bool) { fitToWorkspace(); }

void ScatterPlotWindow::on_actionEdit_SQL_triggered(bool)
{
    QStringList queries;
    QStringList databases;
    // The two lists stay parallel by index. With no tabs, both are empty but the tool still opens
    // when a host exists.
    for (ScatterPlotPointTab* tab : m_tabs) {
        queries << tab->rows().queryText();
        databases << tab->rows().databaseName();
    }
    if (WindowHost* host = WindowHost::instance())
        host->openSQLQueryTool(queries, databases);
}

void ScatterPlotWindow::on_actionEdit_Tick_triggered(bool)
{
    WindowHost* host = WindowHost::instance();
    // Only the first tab's rows carry the tick definition that is edited.
    if (host && !m_tabs.isEmpty())
        host->editTickDefinition(m_tabs.first()->rows());
}

void ScatterPlotWindow::on_backgroundColorCombobox_activated(const QColor& color)
{
    // An invalid colour leaves the current clear colour as it is.
    if (color.isValid())
        m_widget->setClearColor(color);
}

void ScatterPlotWindow::closeEvent(QCloseEvent* event)
{
    // Textures and the view's GL resources are freed before the base class handles the close.
    releaseTextures();
    m_widget->releaseGL();
    QMainWindow::closeEvent(event);
}

ScatterPlotWindowState ScatterPlotWindow::captureState() const
{
    ScatterPlotWindowState state;
    // With no tabs, hasFirstTickDefinition stays false and no tick definition is saved.
    if (!m_tabs.isEmpty()) {
        state.hasFirstTickDefinition = true;
        state.firstTickDefinition = m_tabs.first()->rows().tickDefinition();
    }
    state.backgroundColor = captureColorComboState(backgroundColorCombobox);
    state.widget = m_widget->captureState();
    for (ScatterPlotPointTab* tab : m_tabs)
        state.tabs.append(tab->captureState());
    return state;
}

void ScatterPlotWindow::captureState(ScatterPlotWindowState& state)
{
    state = captureState();
    // Fills the header and geometry that the const overload leaves empty.
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    captureGeometry(this, state.geometry);
}

ScatterPlotWindowState ScatterPlotWindow::stateToLoadInto() const
{
    ScatterPlotWindowState state = captureState();
    // Tabs and tick data are dropped, so a loaded record starts with no tabs but with this
    // window's control values.
    state.hasFirstTickDefinition = false;
    state.firstTickDefinition.clear();
    state.tabs.clear();
    return state;
}

void ScatterPlotWindow::applyState(const ScatterPlotWindowState& state)
{
    // The rollback restores the previous value on every return path, so fitting resumes
    // afterwards.
    const QScopedValueRollback<bool> applying(m_applyingState, true);
    setUpdatesEnabled(false);
    // Geometry is applied only when the record holds a window geometry or a dock state.
    if (!state.geometry.geometry.isEmpty() || !state.geometry.dockState.isEmpty())
        applyGeometry(this, state.geometry);
    // Once set, the flag stays set for the window's life.
    m_geometryRestored = m_geometryRestored || !state.geometry.geometry.isEmpty();
    removeAllTabs();
    // A window that was never initialized does not have the view in its layout yet.
    if (scatterPlotWidgetLayout->indexOf(m_widget) < 0)
        scatterPlotWidgetLayout->addWidget(m_widget);
    if (state.backgroundColor.present) {
        applyColorComboState(backgroundColorCombobox, state.backgroundColor);
    } else {
        // With signals blocked, resetting the combo does not reach
        // on_backgroundColorCombobox_activated; the clear colour is set just below instead.
        const QSignalBlocker blocker(backgroundColorCombobox);
        backgroundColorCombobox->clear();
        backgroundColorCombobox->setMoreEntryShown(false);
        populateStandardColors(backgroundColorCombobox);
    }
    const QColor clear = backgroundColorCombobox->selectedColor();
    // White is the fallback when nothing valid is selected.
    m_widget->setClearColor(clear.isValid() ? clear : QColor(Qt::white));
    m_widget->applyState(state.widget);
    for (const ScatterPlotPointTabState& tabState : state.tabs) {
        // removeAllTabs left no pages, so each addTab appends a page and createTab fills it. Names
        // continue from the counter, for example P4 and P5, rather than restarting at P1.
        ScatterPlotPointTab* tab = addTab(QString(), QString());
        tab->applyState(tabState);
    }
    if (pointTabWidget->count() > 0)
        pointTabWidget->setCurrentIndex(0);
    // The actions follow the dock visibility that applyGeometry restored. A change emits toggled,
    // whose setVisible matches what the dock already shows, and the refit is skipped while
    // m_applyingState is set.
    actionPoints->setChecked(dockWidget->isVisibleTo(this));
    actionBackground->setChecked(dockWidget_background->isVisibleTo(this));
    actionPlanes->setChecked(dockWidget_Planes->isVisibleTo(this));
    actionCamera->setChecked(dockWidget_Camera->isVisibleTo(this));
    setUpdatesEnabled(true);
    // Updates were off while the state was applied, so the view redraws once here.
    m_widget->update();
}
