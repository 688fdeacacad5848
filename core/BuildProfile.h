#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// What differs between the programs made from this tree, as plain data: names, file names,
// texts and which features exist. Shared code reads its constants from the current profile and
// never asks which program it is part of; each program's main sets its profile before the main
// window is made.
struct BuildProfile
{
    // Written into layouts and projects and used as the About box title.
    QString productVersionName;
    // The main window's title at start and after New Project.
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
    bool plotZoomerAndScrollBars = true;
    bool plotLegendCheckBox = true;
    bool plotTabNameEdit = true;
    bool pointDepthSorting = true;
    bool heatMapColorTextures = true;
    // The 3D axis names in the program's own label font; off: the application's default font.
    bool scatterPlotLabelFont = true;
    // A new heat-map tab starts on the "Intensity" page; off: on the page its form starts with.
    bool heatMapIntensityPage = true;
    // The 2D symbol chart fills its symbols with the tab's colour inside a black outline, draws
    // none unless some magnitude lies above the baseline, and stays out of the legend.
    bool plotFilledSymbolChart = false;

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
