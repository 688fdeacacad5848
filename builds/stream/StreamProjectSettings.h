#pragma once
#include <QString>
#include <QStringList>

class QDataStream;
class StreamReader;
struct ProjectSettings;

// The project settings of the earlier builds: five lists of candidate column names and five
// texts, one colour column name in place of the newest build's colour list.
struct StreamProjectSettings
{
    enum ColumnList { Magnitude = 0, X, Y, Z, Time, ColumnListCount };

    QStringList columnLists[ColumnListCount];
    QString defaultColorColumn;
    QString functionCallQuery;
    QString packetLogQuery;
    QString networkStatisticsQuery;
    QString postfixTickDefinition;

    StreamProjectSettings() { setDefaults(); }
    void setDefaults();

    // Record version 0, the list count 5, the lists, the texts.
    void write(QDataStream& stream) const;
    // Reads the record; a negative version or a list count outside 0 to 5 is refused. Lists
    // beyond the stored count keep their values. Nothing changes when the read fails.
    bool read(StreamReader& reader);

    // The same settings in the shared record: the colour column becomes the one-name colour list
    // (none for a null name, so that an empty name and a null one are saved back apart).
    void toProjectSettings(ProjectSettings& settings) const;
    void fromProjectSettings(const ProjectSettings& settings);

    bool operator==(const StreamProjectSettings& other) const;
    bool operator!=(const StreamProjectSettings& other) const { return !(*this == other); }
};
