#pragma once
#include <functional>

class HeatMapRenderer;

// Makes the heat-map renderer of the earlier builds' 3D windows, as the current build profile
// asks for it. Empty while the build draws no heat map.
std::function<HeatMapRenderer*()> earlierHeatMapRendererFactory();
