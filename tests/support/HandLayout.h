#pragma once
// A layout of the earlier programs written by hand, field by field from the window record
// tables (not with the program's writer): one window of every kind, all on one database file,
// and what of each record a load and a second save must keep.
#include <QDataStream>
#include <QStringList>

#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamPlotRecords.h"
#include "builds/stream/StreamWindowRecords.h"
#include "support/HandBytes.h"

namespace HandLayout {

// Colours that a pass through "#rrggbb" names would change: alpha and the low bytes of 16-bit
// channels, and a colour kept in another spec (HSV).
inline QByteArray oddRgbColor()
{
    return HandBytes().raw(QByteArray(1, char(QColor::Rgb))).u16(0x8001).u16(0x1234).u16(0xABCD)
        .u16(0x00FF).u16(0).data();
}
inline QByteArray hsvColor()
{
    return HandBytes().raw(QByteArray(1, char(QColor::Hsv))).u16(0xFFFF).u16(12000).u16(0x7FFF)
        .u16(0x4321).u16(0).data();
}

inline void colorCombo(HandBytes& b, int current, const QList<QPair<QByteArray, QString>>& items)
{
    b.i32(current).i32(items.size());
    for (const auto& item : items)
        b.raw(item.first).str(item.second);
}

inline void head(HandBytes& b, int type, const QString& title, const QString& database,
    const QString& query)
{
    b.i32(type).str(title).str(database).str(query).i32(0);
}

// One tab of a line graph record.
inline void plotTab(HandBytes& b, bool b1018, const QString& x, const QString& y,
    const QString& magnitude, const QString& name)
{
    b.bytes("").i32(0).str(x).str(y);
    colorCombo(b, 1, { { oddRgbColor(), "Odd" }, { hsvColor(), "Hsv" } });
    b.i32(0).str("Lines").str("SolidLine").str("NoSymbol").i32(1).f64(12).f64(0).str("y=f(x)")
        .f64(1).i32(10).str("Ellipse").boolean(false).str(magnitude).f64(0).str("Linear").i32(0).i32(0);
    if (b1018)
        b.str(name);
}

// One point tab of a scatter plot record, its textures all `imageFile`.
inline void pointTab(HandBytes& b, bool b1018, const QStringList& xyz, const QString& intensity,
    const QString& imageFile)
{
    b.bytes("").str(xyz.value(0)).str(xyz.value(1)).str(xyz.value(2)).i32(5).f64(0.5).str(imageFile);
    if (b1018)
        b.str(imageFile).str(imageFile);
    b.i32(1);
    colorCombo(b, 0, { { oddRgbColor(), "Max" } });
    colorCombo(b, 0, { { hsvColor(), "Min" } });
    colorCombo(b, 1, { { hsvColor(), "Hsv" }, { oddRgbColor(), "Odd" } });
    b.str("name").f64(1).str(intensity);
}

// Six windows on `database`, over a table "t" (id, TimestampNumeric, name): SQL query tool, pie
// chart, line graph and scatter plot (two tabs each), table (titled `tableTitle`) and an image
// viewer titled "Snapshot:9"; `imageFile` is the viewer's image, the plots' backgrounds and
// every texture.
inline QByteArray sixWindows(bool build1012, const QString& database, const QString& imageFile,
    const QString& tableTitle)
{
    const bool b1018 = !build1012;
    HandBytes b;
    if (b1018)
        b.str("Lumivane Beta 1");
    b.i32(0).i32(6);

    head(b, 0, "SQL Query Tool:4", database, "SELECT id, name FROM t WHERE id < 3");
    b.i32(55);
    if (b1018)
        b.i32(0);

    head(b, 1, "Pie Chart:5", database, "SELECT name, id FROM t");
    b.bytes("").bytes("").str("id,CHANGED").str("name").str("name").str("id");

    head(b, 2, "Line Graph:6", database, "SELECT id, TimestampNumeric, name FROM t");
    b.bytes("").bytes("").str("id,CHANGED").str("Speeds").str("Time").str("Speed");
    b.boolean(true).boolean(true).f64(0).f64(10).f64(0).f64(10).i32(5).i32(5).i32(2).i32(2);
    b.str(imageFile).str("name").str("TimestampNumeric");
    if (b1018)
        b.boolean(true);
    b.i32(2);
    plotTab(b, b1018, "TimestampNumeric", "id", "id", "Speed tab");
    plotTab(b, b1018, "id", "TimestampNumeric", "TimestampNumeric", "Other tab");

    head(b, 3, "Scatter Plot:7", database, "SELECT id, TimestampNumeric, name FROM t");
    b.bytes("").bytes("").str("id,CHANGED");
    colorCombo(b, 0, { { hsvColor(), "Back" } });
    b.str(imageFile).boolean(true).i32(4).f64(10).f64(20);
    b.boolean(false).boolean(false).boolean(false).boolean(true).boolean(false);
    b.f64(100).f64(10).f64(30);
    b.i32(2);
    pointTab(b, b1018, { "id", "TimestampNumeric", "id" }, "id", imageFile);
    pointTab(b, b1018, { "TimestampNumeric", "id", "TimestampNumeric" }, "TimestampNumeric", imageFile);

    head(b, 4, tableTitle, database, "SELECT * FROM t");
    b.bytes("").bytes("").str("id,CHANGED");

    b.i32(5).str("Snapshot:9").i32(0);
    b.bytes("").bytes("").boolean(false).str(imageFile);
    return b.data();
}

inline QString hex(const QColor& color)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_6);
    stream << color;
    return QString::fromLatin1(bytes.toHex());
}

inline QString describe(const ColorComboRecord& combo)
{
    QStringList items;
    for (const ColorComboRecord::Entry& entry : combo.entries)
        items << hex(entry.color) + ' ' + entry.text;
    return QString("[%1: %2]").arg(combo.currentIndex).arg(items.join(", "));
}

// Per record: type, database file, query, and the choices its body keeps (columns, colours,
// tick definition, row limit, tree selections, image and texture files).
inline QStringList describe(const LayoutFile& layout)
{
    QStringList lines;
    for (const WindowRecord& record : layout.windows) {
        QStringList parts { QString::number(record.head.typeId), record.head.databaseFile,
            record.head.query };
        if (const auto* tool = std::any_cast<SqlQueryToolRecord>(&record.body)) {
            parts << QString::number(tool->rowLimit);
            for (const SqlQueryToolRecord::Selection& selection : tool->selections) {
                QStringList path;
                for (int index : selection.path)
                    path << QString::number(index);
                parts << selection.text + " @ " + path.join('/');
            }
        } else if (const auto* pie = std::any_cast<PieWindowRecord>(&record.body)) {
            parts << pie->tickDefinition << pie->colorColumn << pie->labelColumn << pie->valueColumn;
        } else if (const auto* plot = std::any_cast<QwtWindowRecord>(&record.body)) {
            parts << plot->tickDefinition << plot->backgroundImage << plot->leftScale
                  << plot->bottomScale;
            for (const QwtWindowTabRecord& tab : plot->tabs)
                parts << tab.xColumn << tab.yColumn << tab.symbolMagnitudeColumn
                      << describe(tab.curveColor);
        } else if (const auto* scatter = std::any_cast<ScatterPlotWindowRecord>(&record.body)) {
            parts << scatter->tickDefinition << describe(scatter->backgroundColor)
                  << scatter->view.backgroundTexture;
            for (const ScatterPlotPointTabRecord& tab : scatter->pointTabs)
                parts << tab.xColumn << tab.yColumn << tab.zColumn << tab.rgbColumn
                      << tab.intensityColumn << describe(tab.maxColor) << describe(tab.minColor)
                      << describe(tab.fixedColor) << tab.pointTexture << tab.heatMapTexture1
                      << tab.heatMapTexture2;
        } else if (const auto* table = std::any_cast<TableWindowRecord>(&record.body)) {
            parts << table->tickDefinition;
        } else if (const auto* viewer = std::any_cast<ImageViewerRecord>(&record.body)) {
            parts << viewer->imageFile;
        }
        lines << parts.join(" | ");
    }
    return lines;
}

}
