#include "views/table/TableWindowBody.h"

#include "core/AnimatedRowSet.h"
#include "core/BuildProfile.h"
#include "core/ImageDecoding.h"
#include "core/PostfixTickDefinition.h"
#include "core/StatementCheck.h"
#include "core/WindowHost.h"
#include "core/Workspace.h"
#include "views/table/TableGLWidget.h"
#include "views/table/TableWindowState.h"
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
    WindowHost* host = WindowHost::instance();
    return host ? host->timestampColumnName() : QString();
}
}

TableWindowBody::TableWindowBody(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    connect(actionClose, &QAction::triggered, this, &QWidget::close);
    connect(actionShow, &QAction::triggered, dockWidget, &QWidget::show);
    connect(actionHide, &QAction::triggered, dockWidget, &QWidget::hide);
}

QSize TableWindowBody::sizeHint() const
{
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

TableWindowBody::~TableWindowBody() { deleteViews(); }

void TableWindowBody::deleteViews()
{
    // The views read the rows, whose owner may go before the QWidget part deletes its children.
    delete m_tableView;
    delete m_glView;
    m_tableView = nullptr;
    m_glView = nullptr;
}

void TableWindowBody::initialize(const QStringList& queries, const QStringList& databaseNames)
{
    // The view fetches rows as it needs them, and fetching may stop short later (at a damaged
    // page): that is told when it happens, the rows read before staying.
    connect(rows().model(), &QSqlQueryModelFetchAll::fetchFailed, this,
        [this](const QSqlError& error) {
            if (WindowHost* host = WindowHost::instance()) {
                host->tellQueryError(this,
                    failedQueryText(rows().queryText(), rows().databaseName(), errorCause(error)));
            }
        });
    runQueries(queries, databaseNames);
    mainToolBar->setEnabled(false);
    mainToolBar->hide();
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    buildView();
    // A window about to enter the workspace is shown there; showing it now would flash it up
    // as a separate top-level window first.
    if (!parentWidget() || Workspace::frameOf(this))
        show();
}

void TableWindowBody::buildView()
{
    QSqlQueryModelFetchAll& model = *rows().model();
    const QString timelineColumn = timelineColumnName();
    const QSqlRecord record = model.record();
    int imageColumns = 0;
    int otherColumns = 0;
    for (int column = 0; column < model.columnCount(); ++column) {
        QImage image;
        if (loadImageFromIndex(model.index(0, column), image))
            ++imageColumns;
        else if (record.fieldName(column) != timelineColumn)
            ++otherColumns;
    }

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
        m_tableView->setModel(&model);
        m_tableView->setAttribute(Qt::WA_DeleteOnClose);
        m_tableView->setSelectionMode(QAbstractItemView::MultiSelection);
        m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(m_tableView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TableWindowBody::on_tableViewHeader_sectionClicked);
        connect(m_tableView, &QAbstractItemView::doubleClicked, this,
            &TableWindowBody::on_tableView_doubleClicked);
        m_tableView->setItemDelegate(new ByteArrayAsImageItemDelegate(this));
        m_tableView->resizeColumnsToContents();
        view = m_tableView;
    }
    mainLayout->addWidget(view);

    sqlQueryLineEdit->setText(rows().queryText());
    postfixTickDefinitionLineEdit->setText(rows().tickDefinition());
    updateTickDefinition();
    sqlQueryLineEdit->setCursorPosition(7);
}

void TableWindowBody::updateTickDefinition()
{
    const QString text = postfixTickDefinitionLineEdit->text();
    QList<TickToken> tokens;
    if (PostfixTickDefinition::parse(text, tokens)) {
        postfixTickDefinitionOKToolButton->setIcon(QIcon(BuildProfile::current().icon("Resources/ok.png")));
        rows().setTickDefinition(text);
    } else {
        postfixTickDefinitionOKToolButton->setIcon(QIcon(BuildProfile::current().icon("Resources/notok.png")));
    }
}

void TableWindowBody::on_postfixTickDefinitionLineEdit_textEdited(const QString&)
{
    updateTickDefinition();
}

void TableWindowBody::on_sqlQueryLineEdit_textEdited(const QString&) { }

void TableWindowBody::on_sqlQueryLineEdit_returnPressed()
{
    // The statement runs exactly once: its result, when it succeeds, becomes the window's.
    // Running it again on the window's model would repeat an INSERT, UPDATE or DELETE.
    const QString text = sqlQueryLineEdit->text();
    const QString connection = rows().connectionName();
    QString cause;
    QSqlQuery query;
    // Qt would run a query given an unknown connection name on the default connection.
    if (!QSqlDatabase::contains(connection)) {
        cause = QStringLiteral("the database is not loaded");
    } else {
        const QSqlDatabase db = QSqlDatabase::database(connection, true);
        query = QSqlQuery(db);
        if (!db.isOpen())
            cause = errorCause(db.lastError());
        else if (!query.exec(text))
            cause = errorCause(query.lastError());
    }
    // Every row is read before the result replaces the window's: one that fails part way
    // (a damaged page, an overflow in a later row) leaves the window's rows, view and query as
    // they were.
    if (cause.isEmpty()) {
        QSqlQueryModelFetchAll trial;
        trial.setQuery(query);
        QSqlError error = trial.lastError();
        if (!error.isValid())
            fetchAll(&trial, &error);
        if (error.isValid())
            cause = errorCause(error);
    }
    // A typed statement that fails is answered by the line getting the window's query back;
    // no message interrupts the user, who is still typing in this window.
    if (!cause.isEmpty()) {
        sqlQueryLineEdit->setText(rows().queryText());
        return;
    }
    rows().model()->setQuery(query);
    typedStatementRan(text);
    buildView();
}

void TableWindowBody::on_tableView_clicked(const QModelIndex&) { }

void TableWindowBody::on_tableViewHeader_sectionClicked(int section)
{
    sqlQueryLineEdit->insert(rows().model()->record().fieldName(section));
    sqlQueryLineEdit->setFocus(Qt::OtherFocusReason);
}

void TableWindowBody::on_tableView_doubleClicked(const QModelIndex& index)
{
    QImage image;
    WindowHost* host = WindowHost::instance();
    if (!loadImageFromIndex(index, image) || !host)
        return;
    host->openImageViewer(image);
}

void TableWindowBody::animationRangeChanged(int firstRow, int lastRow)
{
    if (m_tableView) {
        QSqlQueryModelFetchAll& model = *rows().model();
        QItemSelectionModel* selection = m_tableView->selectionModel();
        selection->clearSelection();
        m_tableView->scrollTo(model.index(firstRow, 0), QAbstractItemView::PositionAtTop);
        // One range rather than row by row: a step may cover thousands of rows.
        if (firstRow <= lastRow && firstRow >= 0) {
            const QItemSelection selected(
                model.index(firstRow, 0), model.index(lastRow, 0));
            selection->select(selected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    } else if (m_glView) {
        m_glView->updateGL();
    }
}

void TableWindowBody::animationStopped()
{
    if (m_tableView)
        m_tableView->scrollTo(rows().model()->index(0, 0), QAbstractItemView::PositionAtTop);
    else if (m_glView)
        m_glView->updateGL();
}

void TableWindowBody::captureState(TableWindowState& state)
{
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    state.databaseNames = QStringList(rows().databaseName());
    state.queries = QStringList(rows().queryText());
    captureGeometry(this, state.geometry);
    state.tickDefinitionText = postfixTickDefinitionLineEdit->text();
}

void TableWindowBody::applyState(const TableWindowState& state)
{
    runQueries(state.queries, state.databaseNames);
    applyGeometry(this, state.geometry);
    postfixTickDefinitionLineEdit->setText(state.tickDefinitionText);
    updateTickDefinition();
    sqlQueryLineEdit->setText(rows().queryText());
}
