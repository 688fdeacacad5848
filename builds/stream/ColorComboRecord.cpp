/*
 * Keeps a colour combo box's saved index and items and moves them through a stream. Reading fills
 * a fresh record, which replaces this one only after every entry was read.
 */
#include "builds/stream/ColorComboRecord.h"

#include "builds/stream/StreamReader.h"

#include <QDataStream>

int ColorComboRecord::selectedIndex() const
{
    if (entries.isEmpty())
        return -1;
    // An out-of-range index falls back to the first entry: index 5 with 3 entries selects 0, and
    // so does -1.
    return currentIndex >= 0 && currentIndex < entries.size() ? currentIndex : 0;
}

void ColorComboRecord::write(QDataStream& stream) const
{
    stream << qint32(currentIndex) << qint32(entries.size());
    for (const Entry& entry : entries)
        stream << entry.color << entry.text;
}

bool ColorComboRecord::read(StreamReader& reader, const QString& what)
{
    ColorComboRecord read;
    int count = 0;
    // The count check is given the least bytes one entry can take, which is a colour plus a
    // string.
    if (!reader.readInt(read.currentIndex, QStringLiteral("the current index of %1").arg(what))
        || !reader.readCount(count, QStringLiteral("the colour count of %1").arg(what),
            StreamReader::colorBytes + StreamReader::stringMinBytes))
        return false;
    StreamReader::reserveFor(read.entries, count);
    for (int i = 0; i < count; ++i) {
        Entry entry;
        if (!reader.readColor(entry.color, QStringLiteral("colour %1 of %2").arg(i + 1).arg(what))
            || !reader.readString(entry.text,
                QStringLiteral("the text of colour %1 of %2").arg(i + 1).arg(what)))
            return false;
        read.entries.append(entry);
    }
    *this = read;
    return true;
}
