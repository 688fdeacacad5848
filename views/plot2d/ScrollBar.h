#pragma once
#include <QScrollBar>

// A scroll bar over a range of doubles (the base), mapped onto a million integer ticks; the
// slider stands for the visible part. Vertical bars run inverted, so that the top of the bar
// is the top of the plot.
class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);
    ~ScrollBar() override;

    void setInverted(bool inverted);
    bool isInverted() const { return m_inverted; }
    double minBaseValue() const { return m_baseMin; }
    double maxBaseValue() const { return m_baseMax; }
    // The visible range of a slider value; false for a zero span (outputs untouched).
    bool sliderRange(int value, double& min, double& max) const;
    // The style's width of the bar (its height when horizontal).
    int extent() const;

signals:
    void sliderMoved(Qt::Orientation orientation, double min, double max);
    void valueChanged(Qt::Orientation orientation, double min, double max);

public slots:
    virtual void setBase(double min, double max);
    virtual void moveSlider(double min, double max);

private slots:
    void catchValueChanged(int value);
    void catchSliderMoved(int value);

private:
    bool m_inverted = false;
    double m_baseMin = 0.0;
    double m_baseMax = 1.0;
};
