#pragma once
#include <QColor>
#include <QString>
#include <QVector>

class QDataStream;
class StreamReader;

// A colour combo box as saved in a window record: its current index and every colour item
// (the "More..." entry is not an item here).
struct ColorComboRecord
{
    struct Entry
    {
        QColor color;
        QString text;
        bool operator==(const Entry& other) const
        {
            return color == other.color && text == other.text;
        }
    };

    int currentIndex = -1;
    QVector<Entry> entries;

    // The item to select: the saved index when it names an entry, else the first entry
    // (-1 when there is none).
    int selectedIndex() const;

    // Current index, the number of entries, then each entry's colour and text.
    void write(QDataStream& stream) const;
    // Nothing changes when the read fails.
    bool read(StreamReader& reader, const QString& what);

    bool operator==(const ColorComboRecord& other) const
    {
        return currentIndex == other.currentIndex && entries == other.entries;
    }
    bool operator!=(const ColorComboRecord& other) const { return !(*this == other); }
};
