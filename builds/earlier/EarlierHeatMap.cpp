#include "builds/earlier/EarlierHeatMap.h"

std::function<HeatMapRenderer*()> earlierHeatMapRendererFactory()
{
    return {};
}
