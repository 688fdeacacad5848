#pragma once
#include "views/plot2d/ScrollZoomer.h"

// The 2D plot window's zoomer: the scrolling zoomer with a fixed width of the left axis while
// zoomed in, so that the canvas does not jump as the labels change while scrolling.
class Zoomer : public ScrollZoomer
{
    Q_OBJECT
public:
    explicit Zoomer(QWidget* canvas);
    void rescale() override;
};
