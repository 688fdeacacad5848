#pragma once
#include <QColor>
#include <QList>
#include <QString>

// The colour items of a colour combo box (without its "More..." entry) and the current one.
// An empty list means "no saved colours": the box then takes the standard colours.
struct ColorItemsState
{
    struct Item
    {
        QColor color; // invalid for an unreadable saved name
        QString text;
    };
    QList<Item> items;
    int currentIndex = 0;
};
