#pragma once
#include "builds/earlier/AnimatedModelContainer.h"
#include "views/pie/PieWindowBody.h"

// The earlier programs' pie chart window: the window body over its own query container.
class ContainerPieWindow : public PieWindowBody, public AnimatedModelContainer
{
    Q_OBJECT
public:
    ContainerPieWindow(QWidget* parent, const QString& query, const QString& tickDefinition,
        const QString& databaseFile, Qt::WindowFlags flags = Qt::WindowFlags(),
        bool fromFile = false);
    ~ContainerPieWindow() override;

    AnimatedRowSet& rows() override { return *this; }

    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    void stopAnimation() override;

    // The Edit Query dialog on the window's query; a changed result is drawn again.
    void on_actionEdit_SQL_triggered(bool checked) override;

protected:
    void runQueries(const QStringList& queries, const QStringList& databaseNames) override;
};
