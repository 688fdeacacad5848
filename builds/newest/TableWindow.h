#pragma once
#include "core/AnimatedModel.h"
#include "core/AnimatedModelList.h"
#include "views/table/TableWindowBody.h"

// The newest build's table window: the window body over its own AnimatedModel, which runs its
// queries through the main window and joins the timeline's registry.
class TableWindow : public TableWindowBody, public AnimatedModelList, public AnimatedModel
{
    Q_OBJECT
public:
    explicit TableWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TableWindow() override;

    AnimatedRowSet& rows() override { return *this; }

    // AnimatedModelList: the window is its only model.
    AnimatedModel* modelAt(int index) override { return this; }
    int modelCount() override { return 1; }

    // AnimatedModel
    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    void stopAnimation() override;

protected:
    void runQueries(const QStringList& queries, const QStringList& databaseNames) override;
};
