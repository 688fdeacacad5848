#include "widgets/DockScrollArea.h"

#include <QEvent>
#include <QScrollBar>

DockScrollArea::DockScrollArea(QWidget* contents, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(contents);
    // Contents that grow (a new tab, a wider page) make the dock ask for more.
    contents->installEventFilter(this);
    m_ownMinimumHeight = contents->minimumHeight();
    keepNaturalHeight();
}

void DockScrollArea::keepNaturalHeight()
{
    QWidget* contents = widget();
    if (!contents)
        return;
    // A minimum given to a group or a tab widget inside outweighs what its controls ask for, so
    // a squeezed dock would squash them; at their natural height the dock scrolls instead.
    const int natural = qMax(m_ownMinimumHeight,
        qMax(contents->sizeHint().height(), contents->minimumSizeHint().height()));
    if (contents->minimumHeight() != natural)
        contents->setMinimumHeight(natural);
}

QSize DockScrollArea::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines of text; a dock wants all of its contents.
    const int frame = 2 * frameWidth();
    const QSize contents = widget() ? widget()->sizeHint().expandedTo(contentsMinimum())
                                    : QSize(0, 0);
    return contents + QSize(frame, frame);
}

QSize DockScrollArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int width = widget() ? contentsMinimum().width() : 0;
    return QSize(width + verticalScrollBar()->sizeHint().width() + frame,
        QScrollArea::minimumSizeHint().height());
}

QSize DockScrollArea::contentsMinimum() const
{
    // A minimum set on the contents outweighs what their layout asks for, as in a layout.
    const QSize set = widget()->minimumSize();
    const QSize hint = widget()->minimumSizeHint();
    return QSize(set.width() > 0 ? set.width() : hint.width(),
        set.height() > 0 ? set.height() : hint.height()).expandedTo(QSize(0, 0));
}

bool DockScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        keepNaturalHeight();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}
