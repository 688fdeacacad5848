/*
 * Builds this build's profile on first use by copying build 1018's and overriding chosen fields.
 * The title is replaced, and the version name is cleared. The legend, tab-name and colour-texture
 * options are turned off. Heat-map shader settings, the point texture and the symbol chart are
 * set, and icon renames are added. The result is built once and returned by reference on every
 * call.
 */
#include "builds/1012/Profile1012.h"

#include "builds/1018/Profile1018.h"
#include "core/BuildProfile.h"

// Everything of build 1018's profile, less the version name, the legend, the tab names and the
// heat-map colour textures, with its own heat-map tab defaults and symbol chart, and with its
// own icon names and heat-map shaders.
const BuildProfile& profile1012()
{
    // The static is initialised by the lambda on the first call only. profile1018() must be usable
    // at that point. Later changes to that profile do not reach this copy.
    static const BuildProfile profile = []() {
        BuildProfile p = profile1018();
        // The version name becomes empty, and everything not overridden below stays as build 1018
        // had it.
        p.productVersionName.clear();
        p.title = "Lumivane";
        p.plotLegendCheckBox = false;
        p.plotTabNameEdit = false;
        p.heatMapColorTextures = false;
        // Intensity alone, shown through the program's attributes over the view.
        p.shaderHeatMap.fragmentShaderFile = "Shaders/HeatMapPS.hlsl";
        p.shaderHeatMap.vertexShaderFile = "Shaders/HeatMapVS.hlsl";
        p.shaderHeatMap.framebufferSize = 1024;
        p.shaderHeatMap.extensionCheck = false;
        p.shaderHeatMap.linkEachShader = true;
        p.shaderHeatMap.quadThroughAttributes = true;
        p.shaderHeatMap.spritesWeightedByAlpha = true;
        p.shaderHeatMap.fragmentProblemTitle = "HeatMapPS error";
        p.shaderHeatMap.vertexProblemTitle = "HeatMapVS.hlsl error";
        // The heat map draws its points with this texture file.
        p.heatMapPointTexture = "Resources/PlotPoint_Circle.png";
        p.heatMapIntensityPage = false;
        p.plotFilledSymbolChart = true;
        // Each pair gives an icon name and the file that replaces it. Two names, "2d_graph.png"
        // and "point_graph.png", map to the same file.
        const char* const renamed[][2] = {
            { "Resources/sql_query.png", "Resources/SQLQueryTool.png" },
            { "Resources/query_clipboard.png", "Resources/DW_QueryClipboard.png" },
            { "Resources/manual.png", "Resources/Manual.png" },
            { "Resources/time_line.png", "Resources/DW_Timeline.png" },
            { "Resources/load_database.png", "Resources/LoadDatabase.png" },
            { "Resources/unload_database.png", "Resources/UnloadDatabase.png" },
            { "Resources/help.png", "Resources/WhatsThis.png" },
            { "Resources/image_viewer.png", "Resources/DW_ImageViewer.png" },
            { "Resources/stop.png", "Resources/Stop.png" },
            { "Resources/step_backwards.png", "Resources/StepBackwards.png" },
            { "Resources/step_forward.png", "Resources/StepForward.png" },
            { "Resources/play.png", "Resources/Play.png" },
            { "Resources/paused.png", "Resources/Paused.png" },
            { "Resources/loop_animations.png", "Resources/LoopAnimations.png" },
            { "Resources/checkbox.png", "Resources/ActiveWindowCheckbox.png" },
            { "Resources/ok.png", "Resources/OK.png" },
            { "Resources/notok.png", "Resources/NotOK.png" },
            { "Resources/edit_sql.png", "Resources/DW_EditSQL.png" },
            { "Resources/pie_chart_columns.png", "Resources/DW_PieChartColumns.png" },
            { "Resources/edit_tick.png", "Resources/DW_EditTick.png" },
            { "Resources/2d_graph.png", "Resources/DW_Points.png" },
            { "Resources/point_graph.png", "Resources/DW_Points.png" },
            { "Resources/background.png", "Resources/DW_Background.png" },
            { "Resources/clear_text.png", "Resources/ClearTextButton.png" },
            { "Resources/grid.png", "Resources/DW_Grid.png" },
            { "Resources/camera.png", "Resources/DW_Camera.png" },
            { "Resources/execute_query.png", "Resources/ExecuteSQLQuery.png" },
            { "Resources/table.png", "Resources/Table.png" },
            { "Resources/line_graph.png", "Resources/LineGraph.png" },
            { "Resources/bargraph.png", "Resources/BarGraph.png" },
            { "Resources/pie_chart.png", "Resources/PieChart.png" },
            { "Resources/heatmap.png", "Resources/HeatMap.png" },
            { "Resources/bubble_chart.png", "Resources/BubbleChart.png" },
            { "Resources/scatter_plot.png", "Resources/ScatterPlot.png" },
            { "Resources/clone.png", "Resources/Clone.png" },
            { "Resources/wizard.png", "Resources/Wizard.png" },
            { "Resources/sql_database.png", "Resources/SQLDatabase.png" },
            { "Resources/sql_table.png", "Resources/SQLTable.png" },
            { "Resources/sql_column_image.png", "Resources/SQLColumnImage.png" },
            { "Resources/sql_column_text.png", "Resources/SQLColumnText.png" },
            { "Resources/sql_column_number.png", "Resources/SQLColumnNumber.png" },
            { "Resources/sql_column_undefined.png", "Resources/SQLColumnUndefined.png" },
        };
        // The pairs are inserted in table order into the profile's icon-name map inherited from
        // build 1018.
        for (const auto& pair : renamed)
            p.iconNames.insert(pair[0], pair[1]);
        // The copy is returned by value into the static, so the local p ends here.
        return p;
    }();
    return profile;
}
