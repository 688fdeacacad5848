/*
 * Write and read the bodies of four window record types, field by field in the same order on both
 * sides. Each read fills a local record and assigns it to `*this` only after every field was read,
 * so a failure leaves the record unchanged. standardWindowRecordCodecs maps each type id to a
 * codec built from these pairs and adds the plot window codecs.
 */
#include "builds/stream/StreamWindowRecords.h"

#include "builds/stream/StreamPlotRecords.h"
#include "builds/stream/StreamReader.h"

#include <QDataStream>

void SqlQueryToolRecord::write(QDataStream& stream, const StreamProfile& profile) const
{
    // Written as a qint32 so that it takes the 4 bytes readInt expects.
    stream << qint32(rowLimit);
    // A profile without selections stops after the row limit, and read() skips the same part under
    // the same test.
    if (!profile.sqlToolSelections)
        return;
    // A selection is stored as its text, its path length, then one qint32 per index: at least 8
    // bytes, the minimum read() passes to readCount.
    stream << qint32(selections.size());
    for (const Selection& selection : selections) {
        stream << selection.text << qint32(selection.path.size());
        for (int index : selection.path)
            stream << qint32(index);
    }
}

bool SqlQueryToolRecord::read(StreamReader& reader, const StreamProfile& profile)
{
    // Parsed here and copied over `*this` at the end, so an early return leaves this record
    // untouched.
    SqlQueryToolRecord read;
    if (!reader.readInt(read.rowLimit, QStringLiteral("the row limit")))
        return false;
    if (profile.sqlToolSelections) {
        int count = 0;
        // A selection holds at least its text and its path length.
        if (!reader.readCount(count, QStringLiteral("the selection count"),
                StreamReader::stringMinBytes + StreamReader::intBytes))
            return false;
        // A count the bytes allow may still be large (a 1 MiB body allows about 131000 selections
        // of 8 bytes), so only a capped reservation is made and the vector grows as selections are
        // read.
        StreamReader::reserveFor(read.selections, count);
        for (int i = 0; i < count; ++i) {
            Selection selection;
            int length = 0;
            // Numbered from 1 in error texts, so the first selection reads "selection 1".
            const QString which = QStringLiteral("selection %1").arg(i + 1);
            if (!reader.readString(selection.text, QStringLiteral("the text of %1").arg(which))
                || !reader.readCount(length, QStringLiteral("the path length of %1").arg(which),
                    StreamReader::intBytes))
                return false;
            StreamReader::reserveFor(selection.path, length);
            for (int k = 0; k < length; ++k) {
                int index = 0;
                if (!reader.readInt(index, QStringLiteral("a path index of %1").arg(which)))
                    return false;
                // readCount already refuses a negative length. A negative index is refused here,
                // since readInt accepts any int.
                if (index < 0)
                    return reader.fail(
                        QStringLiteral("a path index of %1 is out of range (%2)").arg(which).arg(index));
                selection.path.append(index);
            }
            read.selections.append(selection);
        }
    }
    *this = read;
    return true;
}

void PieWindowRecord::write(QDataStream& stream, const StreamProfile&) const
{
    stream << geometry << state << tickDefinition << colorColumn << labelColumn << valueColumn;
}

bool PieWindowRecord::read(StreamReader& reader, const StreamProfile&)
{
    // Fields in the order PieWindowRecord::write puts them.
    PieWindowRecord read;
    if (!reader.readByteArray(read.geometry, QStringLiteral("the window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the window state"))
        || !reader.readString(read.tickDefinition, QStringLiteral("the tick definition"))
        || !reader.readString(read.colorColumn, QStringLiteral("the colour column"))
        || !reader.readString(read.labelColumn, QStringLiteral("the label column"))
        || !reader.readString(read.valueColumn, QStringLiteral("the value column")))
        return false;
    *this = read;
    return true;
}

void TableWindowRecord::write(QDataStream& stream, const StreamProfile&) const
{
    stream << geometry << state << tickDefinition;
}

bool TableWindowRecord::read(StreamReader& reader, const StreamProfile&)
{
    TableWindowRecord read;
    if (!reader.readByteArray(read.geometry, QStringLiteral("the window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the window state"))
        || !reader.readString(read.tickDefinition, QStringLiteral("the tick definition")))
        return false;
    *this = read;
    return true;
}

void ImageViewerRecord::write(QDataStream& stream, const StreamProfile&) const
{
    stream << geometry << state << fitToWindow << imageFile;
}

bool ImageViewerRecord::read(StreamReader& reader, const StreamProfile&)
{
    ImageViewerRecord read;
    // The flag takes one byte, between the state and the image file, as write() puts it.
    if (!reader.readByteArray(read.geometry, QStringLiteral("the window geometry"))
        || !reader.readByteArray(read.state, QStringLiteral("the window state"))
        || !reader.readBool(read.fitToWindow, QStringLiteral("the fit to window flag"))
        || !reader.readString(read.imageFile, QStringLiteral("the image file")))
        return false;
    *this = read;
    return true;
}

WindowRecordCodecs standardWindowRecordCodecs(const StreamProfile& profile)
{
    WindowRecordCodecs codecs;
    // Each codec takes its own copy of `profile`, so the map does not depend on the caller's
    // profile staying alive.
    codecs.insert(0, makeWindowRecordCodec<SqlQueryToolRecord>(profile));
    codecs.insert(1, makeWindowRecordCodec<PieWindowRecord>(profile));
    codecs.insert(4, makeWindowRecordCodec<TableWindowRecord>(profile));
    codecs.insert(5, makeWindowRecordCodec<ImageViewerRecord>(profile));
    // Added last, into the same map as the four codecs above.
    addPlotWindowRecordCodecs(codecs, profile);
    return codecs;
}
