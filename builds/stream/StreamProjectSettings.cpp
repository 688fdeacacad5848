/*
 * Holds the earlier builds' project settings, writes and reads them with QDataStream and
 * StreamReader, and converts them to and from the shared ProjectSettings. The constructor fills in
 * defaults, and read starts from the current values, so any list the file does not store keeps its
 * value.
 */
#include "builds/stream/StreamProjectSettings.h"

#include "builds/stream/StreamReader.h"
#include "core/ProjectSettings.h"

#include <QDataStream>

void StreamProjectSettings::setDefaults()
{
    // These defaults survive a read on a freshly constructed record for every list past the stored
    // count.
    columnLists[Magnitude] = QStringList { "Magnitude", "Intensity" };
    columnLists[X] = QStringList { "PositionX", "X" };
    columnLists[Y] = QStringList { "PositionY", "Y" };
    columnLists[Z] = QStringList { "PositionZ", "Z" };
    columnLists[Time] = QStringList { "TimestampNumeric", "Timestamp" };
    defaultColorColumn = QStringLiteral("Color");
    functionCallQuery = QStringLiteral("SELECT FunctionCallFriendlyText, SourceFile, SourceLine, "
                                       "AutoTickCount, TimestampNumeric FROM functionCalls");
    packetLogQuery = QStringLiteral("SELECT * FROM defaultPacketLogTable");
    networkStatisticsQuery = QStringLiteral("SELECT * FROM defaultNetworkStatisticsTable");
    postfixTickDefinition = QStringLiteral("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND");
}

void StreamProjectSettings::write(QDataStream& stream) const
{
    // The version is always written as 0 and the list count as ColumnListCount (5), so a written
    // record carries all five lists, in enum order.
    stream << qint32(0) << qint32(ColumnListCount);
    for (const QStringList& list : columnLists)
        stream << list;
    stream << defaultColorColumn << functionCallQuery << packetLogQuery << networkStatisticsQuery
           << postfixTickDefinition;
}

bool StreamProjectSettings::read(StreamReader& reader)
{
    // Indexed by enum position and used only to label failure messages.
    static const char* const listNames[ColumnListCount]
        = { "Magnitude", "X", "Y", "Z", "Time" };
    // Starting from a copy of *this rather than from defaults lets lists past the stored count
    // keep their current values. The copy is assigned back only on full success.
    StreamProjectSettings read = *this;
    int version = 0;
    int count = 0;
    if (!reader.readInt(version, QStringLiteral("the project settings version")))
        return false;
    // Each stored list takes at least intBytes, its own count. ColumnListCount caps the count at
    // 5, which keeps i inside columnLists and listNames below. A stored count of 3 reads
    // Magnitude, X and Y, and Z and Time keep their values.
    if (!reader.readCount(count, QStringLiteral("the project settings list count"),
            StreamReader::intBytes, ColumnListCount))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!reader.readStringList(read.columnLists[i],
                QStringLiteral("the project settings %1 list count").arg(QLatin1String(listNames[i]))))
            return false;
    }
    if (!reader.readString(read.defaultColorColumn, QStringLiteral("the default colour column"))
        || !reader.readString(read.functionCallQuery, QStringLiteral("the function call query"))
        || !reader.readString(read.packetLogQuery, QStringLiteral("the packet log query"))
        || !reader.readString(read.networkStatisticsQuery,
            QStringLiteral("the network statistics query"))
        || !reader.readString(read.postfixTickDefinition,
            QStringLiteral("the tick definition")))
        return false;
    *this = read;
    return true;
}

void StreamProjectSettings::toProjectSettings(ProjectSettings& settings) const
{
    settings.columnLists[ProjectSettings::Magnitude] = columnLists[Magnitude];
    settings.columnLists[ProjectSettings::X] = columnLists[X];
    settings.columnLists[ProjectSettings::Y] = columnLists[Y];
    settings.columnLists[ProjectSettings::Z] = columnLists[Z];
    settings.columnLists[ProjectSettings::Time] = columnLists[Time];
    // Only a null name is no name: an empty one stays, so that it is saved back as it was read.
    settings.columnLists[ProjectSettings::Color]
        = defaultColorColumn.isNull() ? QStringList() : QStringList { defaultColorColumn };
    settings.functionCallQuery = functionCallQuery;
    settings.packetLogQuery = packetLogQuery;
    settings.networkStatisticsQuery = networkStatisticsQuery;
    settings.postfixTickDefinition = postfixTickDefinition;
}

void StreamProjectSettings::fromProjectSettings(const ProjectSettings& settings)
{
    columnLists[Magnitude] = settings.columnLists[ProjectSettings::Magnitude];
    columnLists[X] = settings.columnLists[ProjectSettings::X];
    columnLists[Y] = settings.columnLists[ProjectSettings::Y];
    columnLists[Z] = settings.columnLists[ProjectSettings::Z];
    columnLists[Time] = settings.columnLists[ProjectSettings::Time];
    // value(0) gives a null string for an empty colour list, so a null name survives a round trip.
    // Null becomes an empty list in toProjectSettings and null again here, while an empty name
    // becomes {""} and comes back empty. Names after the first are dropped.
    defaultColorColumn = settings.columnLists[ProjectSettings::Color].value(0);
    functionCallQuery = settings.functionCallQuery;
    packetLogQuery = settings.packetLogQuery;
    networkStatisticsQuery = settings.networkStatisticsQuery;
    postfixTickDefinition = settings.postfixTickDefinition;
}

bool StreamProjectSettings::operator==(const StreamProjectSettings& other) const
{
    // The lists are compared in enum order, and the five texts only once all the lists match.
    for (int i = 0; i < ColumnListCount; ++i) {
        if (columnLists[i] != other.columnLists[i])
            return false;
    }
    return defaultColorColumn == other.defaultColorColumn
        && functionCallQuery == other.functionCallQuery && packetLogQuery == other.packetLogQuery
        && networkStatisticsQuery == other.networkStatisticsQuery
        && postfixTickDefinition == other.postfixTickDefinition;
}
