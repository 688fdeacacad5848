#pragma once
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

class QDataStream;
class StreamReader;

// The bodies of the window records that follow the record head, as plain data. Each reader
// changes its record only when the whole body was read.

// Type 0. Build 1012 writes the row limit alone.
struct SqlQueryToolRecord
{
    // A selected item of the database tree: its column-0 text and its index path from the top.
    struct Selection
    {
        QString text;
        QList<int> path;
        bool operator==(const Selection& other) const
        {
            return text == other.text && path == other.path;
        }
    };

    int rowLimit = 0;
    QVector<Selection> selections;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    // A negative path index or path length is refused.
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const SqlQueryToolRecord& other) const
    {
        return rowLimit == other.rowLimit && selections == other.selections;
    }
};

// Type 1.
struct PieWindowRecord
{
    QByteArray geometry;
    QByteArray state;
    QString tickDefinition;
    QString colorColumn;
    QString labelColumn;
    QString valueColumn;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const PieWindowRecord& other) const
    {
        return geometry == other.geometry && state == other.state
            && tickDefinition == other.tickDefinition && colorColumn == other.colorColumn
            && labelColumn == other.labelColumn && valueColumn == other.valueColumn;
    }
};

// Type 4: its tick definition is the text of its own line edit.
struct TableWindowRecord
{
    QByteArray geometry;
    QByteArray state;
    QString tickDefinition;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const TableWindowRecord& other) const
    {
        return geometry == other.geometry && state == other.state
            && tickDefinition == other.tickDefinition;
    }
};

// Type 5.
struct ImageViewerRecord
{
    QByteArray geometry;
    QByteArray state;
    bool fitToWindow = false;
    QString imageFile;

    void write(QDataStream& stream, const StreamProfile& profile) const;
    bool read(StreamReader& reader, const StreamProfile& profile);
    bool operator==(const ImageViewerRecord& other) const
    {
        return geometry == other.geometry && state == other.state
            && fitToWindow == other.fitToWindow && imageFile == other.imageFile;
    }
};

// A codec over a record type with write(stream, profile) and read(reader, profile); the body is
// held in WindowRecord::body as a `Record`.
template <typename Record>
WindowRecordCodec makeWindowRecordCodec(const StreamProfile& profile)
{
    WindowRecordCodec codec;
    codec.read = [profile](StreamReader& reader, const WindowRecordHead&, std::any& body) {
        Record record;
        if (!record.read(reader, profile))
            return false;
        body = std::move(record);
        return true;
    };
    codec.write = [profile](QDataStream& stream, const WindowRecordHead& head,
                      const std::any& body) {
        const Record* record = std::any_cast<Record>(&body);
        if (!record)
            return QStringLiteral("The record of a window of type %1 is missing.").arg(head.typeId);
        record->write(stream, profile);
        return QString();
    };
    return codec;
}

// Codecs for the records of every window type of a build: these four and the 2D and 3D plot
// windows' (StreamPlotRecords.h).
WindowRecordCodecs standardWindowRecordCodecs(const StreamProfile& profile);
