/*
 * A pie chart window over one query result. initialize runs the queries, puts a PieWidget into the
 * chart layout, fills the label, value and colour column boxes, then computes the slices. Each
 * later change of a box, of the animation range or of a loaded state recomputes the slices with
 * computePieSlices into m_orderedSlices and repaints. m_filling suspends recomputation while the
 * boxes are refilled. save writes the queries, geometry, tick definition and box choices to an
 * XmlStateDocument, and load reads them back the same way.
 */
#include "views/pie/PieWindow.h"

#include "app/Lumivane.h"
#include "core/ColumnClassifier.h"
#include "core/ProjectSettings.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/Workspace.h"
#include "core/XmlStateDocument.h"
#include "views/pie/PieSlices.h"
#include "views/pie/PieWidget.h"
#include "widgets/ColumnComboBoxes.h"

#include <QMdiSubWindow>

// Appended as the colour box's last item. A box showing it maps to column -1, so computePieSlices
// draws the colours instead of reading them.
const char* const PieWindow::AutoSelectText = "<AutoSelect>";

namespace {
// Every row of the result, or those of the current time step, however many there are.
const int AllRows = 99999999;

// The main window's preferred column names; the built-in ones when there is no main window.
const ProjectSettings& columnSettings()
{
    if (g_mainWindow)
        return g_mainWindow->settings();
    // Built once on first use and kept in a static, since the function hands out a reference.
    static const ProjectSettings defaults = []() {
        ProjectSettings settings;
        settings.setDefaults();
        return settings;
    }();
    return defaults;
}
}

PieWindow::PieWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
}

PieWindow::~PieWindow()
{
    // The widget reads the slices while painting; it goes before the lists do.
    delete m_pieWidget;
    m_pieWidget = nullptr;
    m_orderedSlices.clear();
}

QSize PieWindow::sizeHint() const
{
    // Once the window has been resized, its own size becomes the hint, so a frame around it keeps
    // that size rather than the layout's smaller preference.
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

void PieWindow::runQueries(const QStringList& queries, const QStringList& databaseNames)
{
    // Without a main window no queries run.
    if (g_mainWindow)
        g_mainWindow->useDatabasesForQueries(this, queries, databaseNames);
}

void PieWindow::initialize(const QStringList& queries, const QStringList& databaseNames)
{
    // The queries run first so the column boxes below are filled from the result's columns.
    runQueries(queries, databaseNames);
    // Cleared before any box is filled so that the updateSlices call at the end is not skipped.
    m_filling = false;
    pieChartLayout->setSpacing(0);
    pieChartLayout->setContentsMargins(0, 0, 0, 0);
    m_pieWidget = new PieWidget(this);
    pieChartLayout->addWidget(m_pieWidget);
    // These repaint the widget on any box change, next to the recomputation the on_ slots do.
    connect(labelColumnCombobox, SIGNAL(currentIndexChanged(QString)), m_pieWidget, SLOT(repaint()));
    connect(valueColumnCombobox, SIGNAL(currentIndexChanged(QString)), m_pieWidget, SLOT(repaint()));
    connect(colorColumnCombobox, SIGNAL(currentIndexChanged(QString)), m_pieWidget, SLOT(repaint()));
    fillColumnComboBoxes();
    updateSlices();
    // A window about to enter the workspace is shown there; showing it now would flash it up
    // as a separate top-level window first.
    if (!parentWidget() || Workspace::frameOf(this))
        show();
}

void PieWindow::fillColumnComboBoxes()
{
    // Clearing and adding items fires the boxes' change signals; while this is set, each resulting
    // updateSlices returns at once instead of computing from half-filled boxes.
    m_filling = true;
    const ProjectSettings& settings = columnSettings();
    QStringList allNames;
    QStringList numericNames;
    QStringList otherNames;
    QList<int> numericColumns;
    QList<int> otherColumns;
    int defaultTimeColumn = -1;
    classifyColumns(settings, &m_model, allNames, numericNames, numericColumns, otherNames,
        otherColumns, defaultTimeColumn);
    labelColumnCombobox->clear();
    labelColumnCombobox->addItems(allNames);

    fillOtherColumnComboBox(settings, &m_model, colorColumnCombobox, ProjectSettings::Color);
    // True when some non-numeric column matches the preferred colour names. Only when none matches
    // is the box moved to the AutoSelect item appended next.
    const bool colorPreselected = settings.firstMatchingColumn(otherNames, ProjectSettings::Color) != -1;
    fillNumericColumnComboBox(settings, &m_model, valueColumnCombobox, ProjectSettings::Magnitude);

    colorColumnCombobox->addItem(AutoSelectText);
    if (!colorPreselected)
        colorColumnCombobox->setCurrentIndex(colorColumnCombobox->count() - 1);
    m_filling = false;
}

void PieWindow::updateSlices()
{
    if (m_filling)
        return;
    int firstRow = 0;
    int endRow = 0;
    // rowRange gives the half-open range [firstRow, endRow) to chart, asked for at most AllRows
    // rows.
    rowRange(firstRow, endRow, AllRows);
    const auto columnOf = [this](const QComboBox* box) {
        const QString name = box->currentText();
        // computePieSlices treats a negative or out-of-range label or colour column as missing,
        // and returns no slices for such a value column.
        return name == AutoSelectText ? -1 : findColumnIndex(&m_model, name);
    };
    const int colorColumn = columnOf(colorColumnCombobox);
    const int labelColumn = columnOf(labelColumnCombobox);
    const int valueColumn = columnOf(valueColumnCombobox);
    m_orderedSlices
        = computePieSlices(&m_model, firstRow, endRow, labelColumn, valueColumn, colorColumn);
}

void PieWindow::repaintPie()
{
    // repaint paints at once rather than queueing. Before initialize there is no widget and
    // nothing happens.
    if (m_pieWidget)
        m_pieWidget->repaint();
}

void PieWindow::recomputeAndRepaint()
{
    updateSlices();
    // The slices are computed before the repaint so that painting sees the new ones.
    repaintPie();
}

void PieWindow::on_labelColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindow::on_valueColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindow::on_colorColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindow::on_actionEdit_SQL_triggered(bool)
{
    if (g_mainWindow)
        g_mainWindow->openSQLQueryTool(QStringList(queryText()), QStringList(databaseName()));
}

void PieWindow::on_actionEdit_Tick_triggered(bool)
{
    if (g_mainWindow)
        g_mainWindow->editTickDefinition(this);
}

void PieWindow::on_actionShow_Columns_toggled(bool checked) { dockWidget->setVisible(checked); }

void PieWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    // The base class moves the row range first, so updateSlices reads the new range.
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    recomputeAndRepaint();
}

void PieWindow::stopAnimation()
{
    // Likewise, the range is reset before recomputing.
    AnimatedModel::stopAnimation();
    recomputeAndRepaint();
}

void PieWindow::save(XmlStateDocument& document)
{
    // The column boxes come last; load can select them only after its queries have run and the
    // boxes are refilled.
    writeWindowTypeId(document);
    writeWindowTitle(document, this);
    writeVersionNumber(document);
    document.writeStringList("databaseNames", QStringList(databaseName()));
    document.writeStringList("queries", QStringList(queryText()));
    writeGeometry(document, this);
    saveTickDefinition(document);
    document.writeComboBox("colorColumnCombobox", colorColumnCombobox);
    document.writeComboBox("labelColumnCombobox", labelColumnCombobox);
    document.writeComboBox("valueColumnCombobox", valueColumnCombobox);
}

void PieWindow::load(XmlStateDocument& document)
{
    int version = -1;
    readVersionNumber(document, version);
    QStringList databaseNames;
    QStringList queries;
    document.readStringList("databaseNames", databaseNames, false);
    document.readStringList("queries", queries, false);
    // The saved queries run first: the boxes can be refilled only from the new result's columns,
    // and the saved choices selected only after that.
    runQueries(queries, databaseNames);

    readGeometry(document, this);

    loadTickDefinition(document);
    fillColumnComboBoxes();
    // Each saved choice is applied to a box just refilled with the result's columns.
    document.readComboBox("colorColumnCombobox", colorColumnCombobox);
    document.readComboBox("labelColumnCombobox", labelColumnCombobox);
    document.readComboBox("valueColumnCombobox", valueColumnCombobox);
    // The action's check mark follows the dock's visibility as restored.
    actionShow_Columns->setChecked(dockWidget->isVisibleTo(this));
    // One final computation and repaint, in case no box changed its choice.
    updateSlices();
    repaintPie();
}
