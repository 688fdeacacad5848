#pragma once
#include <QString>
#include <functional>

#include "core/BuildProfile.h"

class HeatMapRenderer;

// What a build's 3D scatter plot window does beyond the common core. The features default to
// the current build profile's; each build plugs in its own heat map.
struct ScatterPlotOptions
{
    // Points of all sets drawn from back to front; off: each set drawn whole, in tab order.
    bool depthSorting = BuildProfile::current().pointDepthSorting;
    // Heat-map pages map intensity through a colour image chosen per page; off: the pages
    // have no colour images and the renderer gets none.
    bool heatMapColorTextures = BuildProfile::current().heatMapColorTextures;
    // Axis names in the program's label font; off: in the application's default font.
    bool labelFont = BuildProfile::current().scatterPlotLabelFont;
    // printf format of the axes' tick values; empty: "%3.2f".
    QString tickLabelFormat = BuildProfile::current().axisTickLabelFormat;
    // The point texture of a new heat map's tabs; empty: the first image of "ScatterPlot".
    QString heatMapPointTexture = BuildProfile::current().heatMapPointTexture;
    // A new heat map's tabs start on the "Intensity" page; off: on their form's first page.
    bool heatMapIntensityPage = BuildProfile::current().heatMapIntensityPage;
    // The perspective's near and far planes as multiples of the camera distance.
    double nearPlaneFactor = BuildProfile::current().scatterNearPlaneFactor;
    double farPlaneFactor = BuildProfile::current().scatterFarPlaneFactor;
    // A view of no size is still drawn (its projection skipped); off: nothing after the clear.
    bool drawEmptyView = BuildProfile::current().scatterDrawsEmptyView;
    // Makes the heat-map renderer of a new view; empty: heat-map sets are not drawn.
    std::function<HeatMapRenderer*()> heatMapRendererFactory;
};
