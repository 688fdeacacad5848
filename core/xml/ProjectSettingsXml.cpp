// The XML form of the project settings record, inside project files.
#include "core/ProjectSettings.h"

#include "core/xml/XmlStateDocument.h"

void ProjectSettings::write(XmlStateDocument& document) const
{
    // The settings go under one child element of the cursor, and toParent afterwards returns the
    // cursor so later writers append beside it.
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
    // Without the settings element every field keeps its current value; each read below passes the
    // field itself as its default, so a missing key also leaves that field unchanged.
    if (!document.firstChild("LumivaneSettings"))
        return;
    int version = -1;
    document.readInt("versionNumber", version, "-1");
    document.readString("functionCallQuery", functionCallQuery, functionCallQuery);
    document.readString("packetLogQuery", packetLogQuery, packetLogQuery);
    document.readString("networkStatisticsQuery", networkStatisticsQuery, networkStatisticsQuery);
    document.readString("postfixTickDefinition", postfixTickDefinition, postfixTickDefinition);
    // With keepIfMissing, a column list whose key is absent or has no entries keeps its current
    // value.
    for (int i = 0; i < ColumnListCount; ++i)
        document.readStringList(columnListKeys[i], columnLists[i], true);
    document.toParent();
}
