#pragma once
#include <QObject>

#include <functional>

class QWidget;

// Fits a window once, the first time it shows, from the event loop, when its layout has
// settled: a window made before it entered the workspace could not fit itself there.
class FitWhenShown : public QObject
{
public:
    // Owned by `window`; `fit` runs at most once.
    FitWhenShown(QWidget* window, std::function<void()> fit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitOnce();

    std::function<void()> m_fit;
};
