#pragma once
#include <QString>
#include <QStringList>

class XmlStateDocument;

// The project settings record: candidate column names per role (in order of preference), the
// three predefined queries and the default tick definition.
struct ProjectSettings
{
    enum ColumnList { Magnitude = 0, X, Y, Z, Time, Color, ColumnListCount };
    static const char* const columnListKeys[ColumnListCount];

    QStringList columnLists[ColumnListCount];
    QString functionCallQuery;
    QString packetLogQuery;
    QString networkStatisticsQuery;
    QString postfixTickDefinition;

    void setDefaults();
    // The "LumivaneSettings" element's keys, in the current element (defined with the XML
    // document, in lv_xml).
    void write(XmlStateDocument& document) const;
    void read(XmlStateDocument& document);

    // Index into columnNames of the first name of list `listIndex` found there (case ignored;
    // list order decides), or -1.
    int firstMatchingColumn(const QStringList& columnNames, int listIndex) const;
};
