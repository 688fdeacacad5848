#pragma once
#include <QDialog>

#include "ui_StartupTips.h"

// The tips shown at start. The dialog reads and writes its parent's "showTipsOnStartup"
// property and takes the manual address of tip 1 from the parent's "manualAddress" property,
// so it needs no knowledge of the main window's class.
class StartupTips : public QDialog, public Ui::StartupTipsClass
{
    Q_OBJECT
public:
    // The number of tips of the current build profile.
    static int tipCount();

    explicit StartupTips(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The text of tip `index` (0 to 3) with the given manual address.
    static QString tipText(int index, const QString& manualAddress);

    int tipIndex() const { return m_tipIndex; }
    void showTip();

public slots:
    void on_nextTipPushButton_released();
    void on_previousTipPushButton_released();
    void on_showTipsOnStartupCheckBox_toggled(bool checked);

private:
    int m_tipIndex = 0;
};
