/*
 * Shows one query result in a child window that is also its own and only animated model, reaching
 * the application through g_mainWindow. buildView chooses the view from the result's columns: an
 * OpenGL image view for one image column with at most one other non-timeline column, and a
 * multi-select table otherwise. initialize and each typed statement that succeeds call buildView,
 * which also refreshes the dock's SQL and tick-definition line edits. Animation steps select and
 * scroll to the step's rows in the table, or repaint the image view. save and load write and read
 * the query, database name, geometry and tick definition through an XmlStateDocument.
 */
#include "views/table/TableWindow.h"

#include "app/Lumivane.h"
#include "core/ImageDecoding.h"
#include "core/PostfixTickDefinition.h"
#include "core/Workspace.h"
#include "core/XmlStateDocument.h"
#include "views/image/ImageViewer.h"
#include "views/table/TableGLWidget.h"
#include "widgets/ByteArrayAsImageItemDelegate.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelection>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

namespace {
QString timelineColumnName()
{
    // Without a main window the name is empty, so every named column counts as a non-timeline
    // column.
    return g_mainWindow ? g_mainWindow->timestampColumnName() : QString();
}
}

TableWindow::TableWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    connect(actionClose, &QAction::triggered, this, &QWidget::close);
    connect(actionShow, &QAction::triggered, dockWidget, &QWidget::show);
    connect(actionHide, &QAction::triggered, dockWidget, &QWidget::hide);
}

TableWindow::~TableWindow()
{
    // The views read the model, which goes before the QWidget part deletes its children.
    delete m_tableView;
    delete m_glView;
}

void TableWindow::initialize(const QStringList& queries, const QStringList& databaseNames)
{
    // Without a main window no query is applied, and buildView sees whatever the model already
    // holds.
    if (g_mainWindow)
        g_mainWindow->useDatabasesForQueries(this, queries, databaseNames);
    mainToolBar->setEnabled(false);
    mainToolBar->hide();
    // With no spacing and no margins, the single view fills the window edge to edge.
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    buildView();
    // A window about to enter the workspace is shown there; showing it now would flash it up
    // as a separate top-level window first.
    if (!parentWidget() || Workspace::frameOf(this))
        show();
}

void TableWindow::buildView()
{
    const QString timelineColumn = timelineColumnName();
    const QSqlRecord record = m_model.record();
    // Each column is classified by its row-0 cell. Example: image, timestamp and name columns give
    // one image column and one other, so the image view is chosen; two image columns give the
    // table.
    int imageColumns = 0;
    int otherColumns = 0;
    for (int column = 0; column < m_model.columnCount(); ++column) {
        QImage image;
        if (loadImageFromIndex(m_model.index(0, column), image))
            ++imageColumns;
        else if (record.fieldName(column) != timelineColumn)
            ++otherColumns;
    }

    // Each previous view has WA_DeleteOnClose set, so closing it deletes it; the member pointers
    // are cleared before a new view is made.
    while (QLayoutItem* item = mainLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->close();
        delete item;
    }
    m_tableView = nullptr;
    m_glView = nullptr;

    QWidget* view = nullptr;
    if (imageColumns == 1 && otherColumns <= 1) {
        m_glView = new TableGLWidget(this, this);
        m_glView->setAttribute(Qt::WA_DeleteOnClose);
        m_glView->setUpdatesEnabled(true);
        view = m_glView;
    } else {
        m_tableView = new QTableView(this);
        m_tableView->setObjectName("tableView");
        m_tableView->setModel(&m_model);
        m_tableView->setAttribute(Qt::WA_DeleteOnClose);
        // Selecting whole rows in multi-select mode lets setAnimationRange mark every row of a
        // step at once.
        m_tableView->setSelectionMode(QAbstractItemView::MultiSelection);
        m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(m_tableView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TableWindow::on_tableViewHeader_sectionClicked);
        connect(m_tableView, &QAbstractItemView::doubleClicked, this,
            &TableWindow::on_tableView_doubleClicked);
        // The delegate is parented to the window, so the window deletes it.
        m_tableView->setItemDelegate(new ByteArrayAsImageItemDelegate(this));
        m_tableView->resizeColumnsToContents();
        view = m_tableView;
    }
    mainLayout->addWidget(view);

    sqlQueryLineEdit->setText(queryText());
    postfixTickDefinitionLineEdit->setText(tickDefinition());
    updateTickDefinition();
    sqlQueryLineEdit->setCursorPosition(7);
}

void TableWindow::updateTickDefinition()
{
    const QString text = postfixTickDefinitionLineEdit->text();
    QList<TickToken> tokens;
    if (PostfixTickDefinition::parse(text, tokens)) {
        postfixTickDefinitionOKToolButton->setIcon(QIcon("Resources/ok.png"));
        // Only a definition that parses is stored; a bad one leaves the previous one in force
        // while the icon shows it failed.
        setTickDefinition(text);
    } else {
        postfixTickDefinitionOKToolButton->setIcon(QIcon("Resources/notok.png"));
    }
}

void TableWindow::on_postfixTickDefinitionLineEdit_textEdited(const QString&)
{
    updateTickDefinition();
}

void TableWindow::on_sqlQueryLineEdit_textEdited(const QString&) { }

void TableWindow::on_sqlQueryLineEdit_returnPressed()
{
    // The statement runs exactly once: its result, when it succeeds, becomes the window's.
    // Running it again on the window's model would repeat an INSERT, UPDATE or DELETE.
    const QString text = sqlQueryLineEdit->text();
    const QString connection = databaseName();
    // Qt would run a query given an unknown connection name on the default connection.
    bool ran = false;
    QSqlQuery query;
    if (QSqlDatabase::contains(connection)) {
        const QSqlDatabase db = QSqlDatabase::database(connection, true);
        if (db.isOpen()) {
            query = QSqlQuery(db);
            // ran stays false when the connection is unknown, will not open, or the statement
            // fails.
            ran = query.exec(text);
        }
    }
    if (!ran) {
        // On failure the line gets the window's query back, and the model and view stay as they
        // were.
        sqlQueryLineEdit->setText(queryText());
        return;
    }
    m_model.setQuery(query);
    if (m_model.lastError().isValid()) {
        sqlQueryLineEdit->setText(queryText());
        return;
    }
    // A result cut short by an error is dropped like a failed query: no partial rows.
    if (!readAheadToEnd(&m_model)) {
        sqlQueryLineEdit->setText(queryText());
        m_model.clear();
        return;
    }
    // The new result may have different columns, so the view is chosen again and the line edits
    // are refreshed.
    buildView();
}

void TableWindow::on_tableView_clicked(const QModelIndex&) { }

void TableWindow::on_tableViewHeader_sectionClicked(int section)
{
    // Clicking a header inserts that column's name at the cursor in the SQL line and moves the
    // focus there.
    sqlQueryLineEdit->insert(m_model.record().fieldName(section));
    sqlQueryLineEdit->setFocus(Qt::OtherFocusReason);
}

void TableWindow::on_tableView_doubleClicked(const QModelIndex& index)
{
    QImage image;
    // The click is ignored when the cell does not decode as an image or when there is no main
    // window.
    if (!loadImageFromIndex(index, image) || !g_mainWindow)
        return;
    ImageViewer* viewer = g_mainWindow->createImageViewer();
    g_mainWindow->setNumberedWindowTitle(viewer, "Image Viewer", QString());
    viewer->setImage(image, QString());
}

void TableWindow::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    // The base class records the range before the view is scrolled, selected or repainted.
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    if (m_tableView) {
        QItemSelectionModel* selection = m_tableView->selectionModel();
        selection->clearSelection();
        m_tableView->scrollTo(m_model.index(firstRow, 0), QAbstractItemView::PositionAtTop);
        // One range rather than row by row: a step may cover thousands of rows.
        if (firstRow <= lastRow && firstRow >= 0) {
            const QItemSelection rows(
                m_model.index(firstRow, 0), m_model.index(lastRow, 0));
            selection->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    } else if (m_glView) {
        // The image view repaints so that it shows the image of the new current row.
        m_glView->updateGL();
    }
}

void TableWindow::stopAnimation()
{
    AnimatedModel::stopAnimation();
    // The table scrolls back to its first row; the selection from the last step is kept.
    if (m_tableView)
        m_tableView->scrollTo(m_model.index(0, 0), QAbstractItemView::PositionAtTop);
    else if (m_glView)
        m_glView->updateGL();
}

void TableWindow::save(XmlStateDocument& document)
{
    writeWindowTypeId(document);
    writeWindowTitle(document, this);
    writeVersionNumber(document);
    // Only the window's current database name and query are written, each as a one-item list.
    document.writeStringList("databaseNames", QStringList(databaseName()));
    document.writeStringList("queries", QStringList(queryText()));
    writeGeometry(document, this);
    document.writeLineEdit("postfixTickDefinitionLineEdit", postfixTickDefinitionLineEdit);
}

void TableWindow::load(XmlStateDocument& document)
{
    int version = -1;
    readVersionNumber(document, version);
    QStringList databaseNames;
    QStringList queries;
    document.readStringList("databaseNames", databaseNames, false);
    document.readStringList("queries", queries, false);
    if (g_mainWindow)
        g_mainWindow->useDatabasesForQueries(this, queries, databaseNames);
    readGeometry(document, this);
    document.readLineEdit("postfixTickDefinitionLineEdit", postfixTickDefinitionLineEdit, QString());
    // The restored text is parsed again, which sets the icon and stores the definition when it
    // parses.
    updateTickDefinition();
    sqlQueryLineEdit->setText(queryText());
}
