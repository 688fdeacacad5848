#pragma once
#include "builds/earlier/AnimatedModelContainer.h"
#include "views/scatter3d/ScatterPlotWindow.h"

// The earlier programs' 3D scatter plot window: the window body over its own query container.
// Every point tab reads the window's one result; the tabs pick up the timeline's rows on the
// view's next repaint.
class ContainerScatterPlotWindow : public ScatterPlotWindow, public AnimatedModelContainer
{
    Q_OBJECT
public:
    ContainerScatterPlotWindow(QWidget* parent, const QString& query,
        const QString& tickDefinition, const QString& databaseFile,
        Qt::WindowFlags flags = Qt::WindowFlags(), bool fromFile = false,
        const ScatterPlotOptions& options = earlierOptions());
    ~ContainerScatterPlotWindow() override;

    // The earlier programs' options: the current profile's features and their heat map.
    static ScatterPlotOptions earlierOptions();

    QString databaseName() const { return AnimatedModelContainer::databaseName(); }

    // Edits the window's one query in the Edit Query dialog; a query that ran is shown by
    // every point tab, one that fails leaves the window as it was.
    void on_actionEdit_SQL_triggered(bool) override;
    // Every point tab takes its columns again from the window's result; the columns the tabs
    // kept from the file go with the file's query.
    void showNewResult();

protected:
    AnimatedRowSet* sharedTabRows() override { return this; }
};
