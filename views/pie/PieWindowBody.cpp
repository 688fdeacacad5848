/*
 * A pie chart window built on a row set reached through rows(), which supplies the model, row
 * range, query text and tick definition; the SQL and tick editors are opened through a WindowHost.
 * Its state is captured into a PieWindowState and applied from one. Each column box has a kept
 * value: a column a state named but the result does not offer is saved in place of the box's text
 * until the user chooses in that box. The boxes' signals are blocked while a state is applied, and
 * one computation follows.
 */
#include "views/pie/PieWindowBody.h"

#include "core/AnimatedRowSet.h"
#include "core/BuildProfile.h"
#include "core/ColumnClassifier.h"
#include "core/ProjectSettings.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/WindowHost.h"
#include "core/Workspace.h"
#include "views/pie/PieSlices.h"
#include "views/pie/PieWidget.h"
#include "views/pie/PieWindowState.h"
#include "widgets/ColumnComboBoxes.h"

#include <QMdiSubWindow>
#include <QSignalBlocker>

// A box showing this item maps to column -1, so the colours are drawn rather than read.
const char* const PieWindowBody::AutoSelectText = "<AutoSelect>";

namespace {
// Every row of the result, or those of the current time step, however many there are.
const int AllRows = 99999999;

}

PieWindowBody::PieWindowBody(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    // The form names the newest program's icon files; a program may name them differently.
    actionEdit_SQL->setIcon(profileIcon("Resources/edit_sql.png"));
    actionShow_Columns->setIcon(profileIcon("Resources/pie_chart_columns.png"));
    actionEdit_Tick->setIcon(profileIcon("Resources/edit_tick.png"));
    // Ties each kept column to its box, so that a choice the user makes in the box drops the
    // column the state named.
    forgetKeptOnUserChoice(colorColumnCombobox, m_keptColorColumn);
    forgetKeptOnUserChoice(labelColumnCombobox, m_keptLabelColumn);
    forgetKeptOnUserChoice(valueColumnCombobox, m_keptValueColumn);
}

PieWindowBody::~PieWindowBody()
{
    // The widget reads the slices while painting; it goes before the lists do.
    delete m_pieWidget;
    m_pieWidget = nullptr;
    m_orderedSlices.clear();
}

QSize PieWindowBody::sizeHint() const
{
    // A resized window hints its own size, so its frame keeps that size.
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

void PieWindowBody::initialize(const QStringList& queries, const QStringList& databaseNames)
{
    // The queries run first so that the boxes are filled from the result's columns.
    runQueries(queries, databaseNames);
    // Cleared so that the updateSlices call at the end runs.
    m_filling = false;
    pieChartLayout->setSpacing(0);
    pieChartLayout->setContentsMargins(0, 0, 0, 0);
    m_pieWidget = new PieWidget(this);
    pieChartLayout->addWidget(m_pieWidget);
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

void PieWindowBody::fillColumnComboBoxes()
{
    // Refilling fires the boxes' change signals; while this is set, updateSlices ignores them.
    m_filling = true;
    const ProjectSettings& settings = columnSettings();
    QStringList allNames;
    QStringList numericNames;
    QStringList otherNames;
    QList<int> numericColumns;
    QList<int> otherColumns;
    int defaultTimeColumn = -1;
    // The boxes are filled from the same model that updateSlices later reads.
    QSqlQueryModelFetchAll* model = rows().model();
    classifyColumns(settings, model, allNames, numericNames, numericColumns, otherNames,
        otherColumns, defaultTimeColumn);
    labelColumnCombobox->clear();
    labelColumnCombobox->addItems(allNames);

    fillOtherColumnComboBox(settings, model, colorColumnCombobox, ProjectSettings::Color);
    const bool colorPreselected = settings.firstMatchingColumn(otherNames, ProjectSettings::Color) != -1;
    fillNumericColumnComboBox(settings, model, valueColumnCombobox, ProjectSettings::Magnitude);

    colorColumnCombobox->addItem(AutoSelectText);
    if (!colorPreselected)
        colorColumnCombobox->setCurrentIndex(colorColumnCombobox->count() - 1);
    m_filling = false;
}

void PieWindowBody::updateSlices()
{
    if (m_filling)
        return;
    int firstRow = 0;
    int endRow = 0;
    // Only the rows in the row set's current range are charted, asked for at most AllRows.
    rows().rowRange(firstRow, endRow, AllRows);
    QSqlQueryModelFetchAll* model = rows().model();
    const auto columnOf = [model](const QComboBox* box) {
        const QString name = box->currentText();
        // An out-of-range label or colour column counts as missing; an out-of-range value column
        // gives no slices.
        return name == AutoSelectText ? -1 : findColumnIndex(model, name);
    };
    const int colorColumn = columnOf(colorColumnCombobox);
    const int labelColumn = columnOf(labelColumnCombobox);
    const int valueColumn = columnOf(valueColumnCombobox);
    m_orderedSlices
        = computePieSlices(model, firstRow, endRow, labelColumn, valueColumn, colorColumn);
}

void PieWindowBody::repaintPie()
{
    // repaint is immediate. Nothing happens until initialize has created the widget.
    if (m_pieWidget)
        m_pieWidget->repaint();
}

void PieWindowBody::recomputeAndRepaint()
{
    // The slices are computed first so the repaint shows them.
    updateSlices();
    repaintPie();
}

void PieWindowBody::on_labelColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindowBody::on_valueColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindowBody::on_colorColumnCombobox_currentIndexChanged(const QString&) { recomputeAndRepaint(); }

void PieWindowBody::on_actionEdit_SQL_triggered(bool)
{
    // Nothing opens when there is no host instance.
    if (WindowHost* host = WindowHost::instance())
        host->openSQLQueryTool(QStringList(rows().queryText()), QStringList(rows().databaseName()));
}

void PieWindowBody::on_actionEdit_Tick_triggered(bool)
{
    if (WindowHost* host = WindowHost::instance())
        host->editTickDefinition(rows());
}

void PieWindowBody::on_actionShow_Columns_toggled(bool checked) { dockWidget->setVisible(checked); }

// Recomputes from the row set's current range and repaints.
void PieWindowBody::animationRangeChanged() { recomputeAndRepaint(); }

void PieWindowBody::captureState(PieWindowState& state)
{
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    state.databaseNames = QStringList(rows().databaseName());
    state.queries = QStringList(rows().queryText());
    captureGeometry(this, state.geometry);
    state.tickDefinition = rows().tickDefinition();
    // Each column is saved through its kept value, so a column a state named but the result no
    // longer offers survives another save until the user chooses in that box.
    state.colorColumn = m_keptColorColumn.saved(colorColumnCombobox->currentText());
    state.labelColumn = m_keptLabelColumn.saved(labelColumnCombobox->currentText());
    state.valueColumn = m_keptValueColumn.saved(valueColumnCombobox->currentText());
}

void PieWindowBody::applyState(const PieWindowState& state)
{
    // The queries run first so the boxes are filled from the new result; the tick definition is
    // set before the computation at the end.
    runQueries(state.queries, state.databaseNames);
    applyGeometry(this, state.geometry);
    rows().setTickDefinition(state.tickDefinition);
    {
        // Blocked so that refilling and selecting fire neither the on_ slots nor the repaint
        // connections; the single updateSlices and repaintPie below then do the work once.
        const QSignalBlocker blockColor(colorColumnCombobox);
        const QSignalBlocker blockLabel(labelColumnCombobox);
        const QSignalBlocker blockValue(valueColumnCombobox);
        fillColumnComboBoxes();
        // A saved column that is empty or no longer offered leaves the box's choice alone.
        selectKeptText(colorColumnCombobox, state.colorColumn, m_keptColorColumn);
        selectKeptText(labelColumnCombobox, state.labelColumn, m_keptLabelColumn);
        selectKeptText(valueColumnCombobox, state.valueColumn, m_keptValueColumn);
    }
    // The check mark follows the dock's visibility as restored by the geometry.
    actionShow_Columns->setChecked(dockWidget->isVisibleTo(this));
    updateSlices();
    repaintPie();
}
