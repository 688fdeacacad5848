#pragma once
#include "builds/earlier/AnimatedModelContainer.h"
#include "views/table/TableWindowBody.h"

// The earlier programs' table window: the window body over its own query container, which
// runs the window's query on the window's own connection.
class ContainerTableWindow : public TableWindowBody, public AnimatedModelContainer
{
    Q_OBJECT
public:
    ContainerTableWindow(QWidget* parent, const QString& query, const QString& tickDefinition,
        const QString& databaseFile, Qt::WindowFlags flags = Qt::WindowFlags(),
        bool fromFile = false);
    ~ContainerTableWindow() override;

    AnimatedRowSet& rows() override { return *this; }

    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    void stopAnimation() override;

protected:
    void runQueries(const QStringList& queries, const QStringList& databaseNames) override;
    // A statement typed into the query line goes to the top of the query clipboard.
    void typedStatementRan(const QString& statement) override;
};
