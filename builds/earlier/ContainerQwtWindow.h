#pragma once
#include "builds/earlier/AnimatedModelContainer.h"
#include "views/plot2d/QwtWindow.h"

// The earlier programs' 2D plot window: the window body over its own query container. Every
// tab reads the window's one result, with its own columns and drawing settings; the timeline
// moves the window's two time markers.
class ContainerQwtWindow : public QwtWindow, public AnimatedModelContainer
{
    Q_OBJECT
public:
    ContainerQwtWindow(QWidget* parent, const QString& query, const QString& tickDefinition,
        const QString& databaseFile, Qt::WindowFlags flags = Qt::WindowFlags(),
        bool fromFile = false);
    ~ContainerQwtWindow() override;

    QString databaseName() const { return AnimatedModelContainer::databaseName(); }

    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    void stopAnimation() override;

    // Edits the window's one query in the Edit Query dialog; a query that ran is shown by
    // every tab, one that fails leaves the window as it was.
    void on_actionEditSQL_triggered(bool) override;
    // Every tab takes its columns and data again from the window's result; the columns the
    // window kept from its file go with the file's query.
    void showNewResult();

protected:
    AnimatedRowSet* sharedTabRows() override { return this; }
};
