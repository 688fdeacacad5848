#pragma once
#include <QList>
#include <QMdiArea>

class QMdiSubWindow;

// The multiple-document workspace. Child windows are addressed by their content widget; the
// MDI frame around each one is an implementation detail of this class (and of geometry).
class Workspace : public QMdiArea
{
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);

    // Adds a child window that deletes itself when closed; returns its frame.
    QMdiSubWindow* addWindow(QWidget* window);
    // Content widgets in creation order.
    QList<QWidget*> windowList() const;
    // The active child window; falls back to the current one while the application is inactive.
    QWidget* activeWindow() const;
    void setActiveWindow(QWidget* window);
    // The frame that carries a child window's geometry; null for widgets not in the workspace.
    static QMdiSubWindow* frameOf(QWidget* window);

    void cascade() { cascadeSubWindows(); }
    void tile() { tileSubWindows(); }
    void closeAllWindows() { closeAllSubWindows(); }

signals:
    void windowActivated(QWidget* window);
};
