#pragma once
#include "core/AnimatedModel.h"
#include "core/AnimatedModelList.h"
#include "views/pie/PieWindowBody.h"

// The newest build's pie chart window: the window body over its own AnimatedModel, which runs
// its queries through the main window and joins the timeline's registry.
class PieWindow : public PieWindowBody, public AnimatedModelList, public AnimatedModel
{
    Q_OBJECT
public:
    explicit PieWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PieWindow() override;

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
