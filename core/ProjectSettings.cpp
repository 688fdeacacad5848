#include "core/ProjectSettings.h"

#include "core/XmlStateDocument.h"

const char* const ProjectSettings::columnListKeys[ColumnListCount]
    = { "Magnitude", "X", "Y", "Z", "Time", "Color" };

void ProjectSettings::setDefaults()
{
    columnLists[Magnitude] = QStringList { "Magnitude", "Intensity" };
    columnLists[X] = QStringList { "PositionX", "X", "TimestampNumeric", "Timestamp" };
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


void ProjectSettings::write(XmlStateDocument& document) const
{
    const QDomElement element = document.createChild("LumivaneSettings");
    document.setCurrent(element);
    document.writeInt("versionNumber", 0);
    document.writeString("functionCallQuery", functionCallQuery);
    document.writeString("packetLogQuery", packetLogQuery);
    document.writeString("networkStatisticsQuery", networkStatisticsQuery);
    document.writeString("postfixTickDefinition", postfixTickDefinition);
    for (int i = 0; i < ColumnListCount; ++i)
        document.writeStringList(columnListKeys[i], columnLists[i]);
    document.toParent();
}

void ProjectSettings::read(XmlStateDocument& document)
{
    if (!document.firstChild("LumivaneSettings"))
        return;
    int version = -1;
    document.readInt("versionNumber", version, "-1");
    document.readString("functionCallQuery", functionCallQuery, functionCallQuery);
    document.readString("packetLogQuery", packetLogQuery, packetLogQuery);
    document.readString("networkStatisticsQuery", networkStatisticsQuery, networkStatisticsQuery);
    document.readString("postfixTickDefinition", postfixTickDefinition, postfixTickDefinition);
    for (int i = 0; i < ColumnListCount; ++i)
        document.readStringList(columnListKeys[i], columnLists[i], true);
    document.toParent();
}
