/*
 * Holds the storage keys of the six column lists and fills a settings record with its defaults:
 * candidate column names per role, the three predefined queries and the tick definition.
 */
#include "core/ProjectSettings.h"

// Indexed by ColumnList, so the keys must stay in the enum's order, one per list.
const char* const ProjectSettings::columnListKeys[ColumnListCount]
    = { "Magnitude", "X", "Y", "Z", "Time", "Color" };

void ProjectSettings::setDefaults()
{
    columnLists[Magnitude] = QStringList { "Magnitude", "Intensity" };
    columnLists[X] = QStringList { "PositionX", "X", "TimestampNumeric", "Timestamp" };
    // Magnitude and Intensity close this list, so a Y column can still be found when no FPS column
    // exists.
    columnLists[Y] = QStringList { "PositionY", "Y", "FPS", "lastFPS", "averageFPS", "minFPS",
        "Magnitude", "Intensity" };
    columnLists[Z] = QStringList { "PositionZ", "Z" };
    columnLists[Time] = QStringList { "TimestampNumeric", "Timestamp" };
    columnLists[Color] = QStringList { "Color" };
    functionCallQuery = "SELECT FunctionCallFriendlyText, SourceFile, SourceLine, AutoTickCount, "
                        "TimestampNumeric FROM functionCalls";
    packetLogQuery = "SELECT * FROM defaultPacketLogTable";
    networkStatisticsQuery = "SELECT * FROM defaultNetworkStatisticsTable";
    postfixTickDefinition = "AutoIPAddress,SAME,AutoTickCount,CHANGED,AND";
}
