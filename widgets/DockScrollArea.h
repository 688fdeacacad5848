#pragma once
#include <QScrollArea>

// Holds the contents of a plot window's dock. It asks for the whole size of what it holds, so
// that a window fitted to its contents shows every control; only a window squeezed into a
// workspace too small for it scrolls, and then vertically: it never gets narrower than its
// contents' minimum beside a vertical scroll bar.
class DockScrollArea : public QScrollArea
{
public:
    explicit DockScrollArea(QWidget* contents, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize contentsMinimum() const;
};
