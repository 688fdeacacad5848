#pragma once
#include <functional>

class HeatMapRenderer;

// What a build's 3D scatter plot window does beyond the common core. The newest build uses the
// defaults; earlier builds switch features off and plug in their own heat map.
struct ScatterPlotOptions
{
    // Points of all sets drawn from back to front; off: each set drawn whole, in tab order.
    bool depthSorting = true;
    // Heat-map pages map intensity through a colour image chosen per page; off: the pages
    // have no colour images and the renderer gets none.
    bool heatMapColorTextures = true;
    // Makes the heat-map renderer of a new view; empty: the GLEW renderer.
    std::function<HeatMapRenderer*()> heatMapRendererFactory;
};
