#pragma once
// The main window's Timeline and Query Clipboard buttons against the docks they show and hide.
// Header only: the tests of every program use it.
#include <QAbstractButton>
#include <QDockWidget>
#include <QString>
#include <QToolBar>
#include <QtTest>

#include "app/Lumivane.h"

namespace DockButtons {

// Empty when each button is checked exactly when its dock shows; otherwise what differs.
inline QString mismatch(Lumivane* main)
{
    QString found;
    const struct
    {
        QAction* action;
        QDockWidget* dock;
    } pairs[] = { { main->actionQuery_Clipboard, main->dockWidget },
        { main->actionTimeline, main->dockWidget_2 } };
    for (const auto& pair : pairs) {
        if (pair.action->isChecked() != pair.dock->isVisible())
            found += QString("%1 %2 while its dock is %3; ")
                         .arg(pair.action->text(), pair.action->isChecked() ? "checked" : "unchecked",
                             pair.dock->isVisible() ? "shown" : "hidden");
    }
    return found;
}

// Empty when the clipboard dock shows exactly when `clipboard` is true, the timeline dock
// exactly when `timeline` is, and each button matches its dock; otherwise what differs.
inline QString state(Lumivane* main, bool clipboard, bool timeline)
{
    QString found = mismatch(main);
    if (main->dockWidget->isVisible() != clipboard)
        found += QString("the clipboard dock is %1; ").arg(clipboard ? "hidden" : "shown");
    if (main->dockWidget_2->isVisible() != timeline)
        found += QString("the timeline dock is %1; ").arg(timeline ? "hidden" : "shown");
    return found;
}

// Clicks the button of `action` on the main window's tool bar, as a user does.
inline void click(Lumivane* main, QAction* action)
{
    QWidget* button = main->mainToolBar->widgetForAction(action);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the close button in the title bar of the dock.
inline void closeByTitleButton(QDockWidget* dock)
{
    auto* button = dock->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}
}
