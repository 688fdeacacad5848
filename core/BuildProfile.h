#pragma once
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

// The heat map drawn through Qt's shader classes (the earlier programs): what it reads and how
// its passes are fed.
struct ShaderHeatMapProfile
{
    // The shader sources, read at run time; the fragment shader is built first.
    QString fragmentShaderFile = "Shaders/HeatMap.fsh";
    QString vertexShaderFile = "Shaders/HeatMap.vsh";
    // Side of the square offscreen image each heat-map point set adds up into.
    int framebufferSize = 512;
    // The four extensions and the table of entry points are checked before any shader.
    bool extensionCheck = true;
    // The program is linked after each shader is added (the intensity sampler is looked for
    // before the vertex shader is read); otherwise once with both.
    bool linkEachShader = false;
    // The resolve quad covers the background rectangle in a 2D projection and reaches the
    // program through its attributes "vertex" and "texcoord0"; otherwise it is a fixed-function
    // full-screen quad, resolved with an alpha test.
    bool quadThroughAttributes = false;
    // A set with a point sprite adds up weighted by the sprite's alpha (source alpha, one);
    // otherwise every set adds up plainly (one, one) with the alpha test off.
    bool spritesWeightedByAlpha = false;
    // Titles of the messages about a sampler or attribute the program lacks: those found in
    // the fragment shader's part, and the texture coordinates of the vertex shader.
    QString fragmentProblemTitle = "Shaders/HeatMap.fsh";
    QString vertexProblemTitle = "Shaders/HeatMap.vsh";
};

// What differs between the programs made from this tree, as plain data: names, file names,
// texts and which features exist. Shared code reads its constants from the current profile and
// never asks which program it is part of; each program's main sets its profile before the main
// window is made.
struct BuildProfile
{
    // Written into layouts and projects and used as the About box title.
    QString productVersionName;
    // The main window's title at start (New Project sets "Lumivane" in every program).
    QString title;
    // The driver key under which database connections are opened.
    QString sqliteDriverKey;
    QString appSettingsFile;
    QString recentProjectsFile;
    // The startup tips by index; "%1" stands for the manual's address.
    QStringList startupTips;
    // The startup tips dialog's window icon; empty for none.
    QString startupTipsIcon;
    // Icon files that this program names differently, keyed by the newest program's name.
    QHash<QString, QString> iconNames;
    // printf format of the tick values on the 3D axes.
    QString axisTickLabelFormat;
    // The point texture of a new heat-map tab; empty: the first image of "ScatterPlot".
    QString heatMapPointTexture;

    // Features only some programs have.
    bool aboutBox = true;
    bool lastQueryField = true;
    // Every statement that runs goes to the top of the query clipboard by itself, and a single
    // click on an entry runs it in the active SQL query tool (in place of a double click that
    // hands it over).
    bool selfFillingQueryClipboard = false;
    // The clipboard list's tooltip and what's-this text; empty keeps the form's.
    QString queryClipboardToolTip;
    QString queryClipboardWhatsThis;
    // A loaded database keeps a connection named by its path; without one, loading only probes
    // the file through the connection "TEMP".
    bool loadedDatabaseConnection = true;
    // Loading a database with no SQL query tool open ends in the "Loaded database" box.
    bool loadedDatabaseBox = false;
    bool plotZoomerAndScrollBars = true;
    bool plotLegendCheckBox = true;
    bool plotTabNameEdit = true;
    bool pointDepthSorting = true;
    bool heatMapColorTextures = true;
    // The 3D view's perspective: its near and far planes as multiples of the camera distance.
    double scatterNearPlaneFactor = 0.001;
    double scatterFarPlaneFactor = 1000.0;
    // A 3D view of no size is still drawn, only without its projection; off: its repaint stops
    // once the view is cleared.
    bool scatterDrawsEmptyView = false;
    // The earlier programs' heat map (the newest program draws its own).
    ShaderHeatMapProfile shaderHeatMap;
    // SQL Query opens its tool on the first loaded database, and a predefined query on the
    // first database it runs on (instead of one tool over every loaded database).
    bool queryToolOnOneDatabase = false;
    // The 3D axis names in the program's own label font; off: the application's default font.
    bool scatterPlotLabelFont = true;
    // A new heat-map tab starts on the "Intensity" page; off: on the page its form starts with.
    bool heatMapIntensityPage = true;
    // The 2D symbol chart fills its symbols with the tab's colour inside a black outline, draws
    // none unless some magnitude lies above the baseline, and stays out of the legend.
    bool plotFilledSymbolChart = false;
    // The settings dialog edits one colour column name in a line edit (`defaultColorLineEdit`)
    // instead of a list of names.
    bool settingsSingleColorColumn = false;

    // The driver key connections are opened with; Qt's own SQLite driver without a profile.
    QString databaseDriver() const
    {
        return sqliteDriverKey.isEmpty() ? QStringLiteral("QSQLITE") : sqliteDriverKey;
    }
    // The file of an icon in this program: the newest program's name unless renamed here.
    QString icon(const QString& newestName) const { return iconNames.value(newestName, newestName); }
    // Tip `index` (wrapping round), the manual's address filled in; empty without tips.
    QString startupTip(int index, const QString& manualAddress) const;

    // The profile in force; an empty profile (no tips, no names) until a program sets one.
    static const BuildProfile& current();
    // The profile must outlive its use; programs pass a static one.
    static void setCurrent(const BuildProfile* profile);
};

// The icon the current program shows where the newest program shows `newestName`.
QIcon profileIcon(const char* newestName);
