#pragma once
#include <QList>
#include <QMdiArea>
#include <QPointer>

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
    // Shows a child window added by addWindow; it becomes the active one, unless a batch is
    // being added.
    void showWindow(QWidget* window);

    // Windows added while a batch lives (a layout loading, whose windows restore their own
    // places) skip what QMdiArea does for each window added among shown ones: placing it where
    // it overlaps least, raising it among the windows that stay on top, activating it. Each of
    // those looks at every window present (raising at every pair of them), which made a layout
    // of N windows cost far more than N times one window. The last window of the batch becomes
    // the active one when the batch ends. Batches may nest; the outermost one counts.
    bool addingBatch() const { return m_batchDepth > 0; }
    class Batch
    {
    public:
        explicit Batch(Workspace& workspace);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Workspace& m_workspace;
    };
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
    // The outermost batch has ended and its last window is the active one.
    void batchAdded();

private:
    void endBatch();

    int m_batchDepth = 0;
    QList<QPointer<QMdiSubWindow>> m_batch;
};
