#pragma once
#include <functional>

class HeatMapRenderer;

// Makes the heat-map renderer of the earlier builds' 3D windows, as the current build profile
// (its shader heat map and colour textures) asks for it when the view is made.
std::function<HeatMapRenderer*()> earlierHeatMapRendererFactory();
