/*
 * Maps a double range, the base, onto the integer ticks of a QScrollBar through Plot2dMath. Each
 * integer value or slider move is turned back into a visible double range and re-emitted with the
 * bar's orientation. Changing the base or the inversion first reads the current visible range,
 * then places the slider again so the same doubles stay visible. moveSlider blocks signals, so
 * placing the slider from code never reports a move.
 */
#include "views/plot2d/ScrollBar.h"

#include "views/plot2d/Plot2dMath.h"

#include <QStyle>
#include <QStyleOptionSlider>

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // Vertical bars start inverted. The first moveSlider(0, 1) over the default base of 0..1 shows
    // the whole range.
    m_inverted = orientation == Qt::Vertical;
    moveSlider(0.0, 1.0);
    connect(this, SIGNAL(sliderMoved(int)), SLOT(catchSliderMoved(int)));
    connect(this, SIGNAL(valueChanged(int)), SLOT(catchValueChanged(int)));
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::setInverted(bool inverted)
{
    if (m_inverted == inverted)
        return;
    double min = 0, max = 0;
    // The range is read before the flag flips, because the same slider value means a different
    // range once inverted. With a zero span, known is false and the slider stays where it is.
    const bool known = sliderRange(value(), min, max);
    m_inverted = inverted;
    if (known)
        moveSlider(min, max);
}

void ScrollBar::setBase(double min, double max)
{
    if (min == m_baseMin && max == m_baseMax)
        return;
    double visibleMin = 0, visibleMax = 0;
    const bool known = sliderRange(value(), visibleMin, visibleMax);
    m_baseMin = min;
    m_baseMax = max;
    if (known)
        moveSlider(visibleMin, visibleMax);
}

void ScrollBar::moveSlider(double min, double max)
{
    const Plot2dMath::ScrollTicks ticks
        = Plot2dMath::scrollTicks(m_baseMin, m_baseMax, min, max, m_inverted);
    // The previous blocked state is restored rather than simply unblocking, so a caller that had
    // already blocked signals stays blocked.
    const bool blocked = blockSignals(true);
    setRange(ticks.minimum, ticks.maximum);
    setSingleStep(ticks.singleStep);
    setPageStep(ticks.pageStep);
    setSliderPosition(ticks.position);
    blockSignals(blocked);
}

bool ScrollBar::sliderRange(int value, double& min, double& max) const
{
    return Plot2dMath::sliderRange(value, pageStep(), m_inverted, m_baseMin, m_baseMax, min, max);
}

int ScrollBar::extent() const
{
    QStyleOptionSlider option;
    option.init(this);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = orientation();
    option.minimum = minimum();
    option.maximum = maximum();
    option.sliderPosition = sliderPosition();
    option.sliderValue = value();
    option.singleStep = singleStep();
    option.pageStep = pageStep();
    option.upsideDown = invertedAppearance();
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
}

void ScrollBar::catchValueChanged(int value)
{
    double min = 0, max = 0;
    if (sliderRange(value, min, max))
        emit valueChanged(orientation(), min, max);
}

void ScrollBar::catchSliderMoved(int value)
{
    double min = 0, max = 0;
    if (sliderRange(value, min, max))
        emit sliderMoved(orientation(), min, max);
}
