#include "builds/earlier/EarlierHeatMap.h"

#include "builds/earlier/ShaderProgramHeatMapRenderer.h"
#include "core/BuildProfile.h"

std::function<HeatMapRenderer*()> earlierHeatMapRendererFactory()
{
    // Read when a view is made, so a view follows the profile in force then.
    return []() -> HeatMapRenderer* {
        const BuildProfile& profile = BuildProfile::current();
        return new ShaderProgramHeatMapRenderer(profile.shaderHeatMap, profile.heatMapColorTextures);
    };
}
