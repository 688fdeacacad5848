#pragma once
#include <QScrollArea>

// Holds the contents of a plot window's dock. It asks for the whole size of what it holds, so
// that a window fitted to its contents shows every control. Its contents keep their natural
// height (every control at the height it asks for, whatever minimum a page or group was given):
// a dock given less height than that scrolls vertically, and it never gets narrower than its
// contents' minimum beside a vertical scroll bar.
class DockScrollArea : public QScrollArea
{
public:
    explicit DockScrollArea(QWidget* contents, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Makes the contents as tall as they now ask to be; done by itself whenever they change.
    void keepNaturalHeight();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize contentsMinimum() const;

    int m_ownMinimumHeight = 0;
};
