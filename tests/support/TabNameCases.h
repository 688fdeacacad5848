#pragma once
// 2D tab names as a layout holds them and as the loaded window shows them: cut at 200
// characters, as window titles are.
#include <QString>
#include <QtTest>

namespace TabNameCases {

// The columns "saved" and "shown", one row per length.
inline void rows()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "Speed" << "Speed";
    QTest::newRow("200 characters") << QString(200, 'n') << QString(200, 'n');
    QTest::newRow("201 characters") << QString(201, 'n') << QString(200, 'n');
    QTest::newRow("100,000 characters") << QString(99990, 'm') + "0123456789"
                                        << QString(200, 'm');
}

// The tabs of a layout with many tabs and long names: all load within seconds.
const int ManyTabs = 40;

}
