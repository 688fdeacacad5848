#pragma once
// A layout of the newest program written by hand, element by element from the window field
// tables (not with the program's writer): one window of every kind, the plot windows with two
// tabs each, all on one database file, with images named by file. And a key by key comparison
// of a layout saved again with the one written.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "core/ISaveableWindow.h"
#include "support/HandConditions.h"

namespace HandXmlLayout {

// The files the layout names.
struct Files
{
    QString database;
    QString image;      // the 2D background and the image viewer
    QString texture;    // the 3D background and point textures
    QString colorRamp;  // the 3D heat-map textures
};

// The database (named `database`) and image files in the working folder, written as
// `condition` has them (HandConditions); empty names when one could not be written.
inline Files writeFiles(const QString& condition, const QString& database = "log.db")
{
    const QDir here = QDir::current();
    const Files files { here.absoluteFilePath(database), here.absoluteFilePath("snap.png"),
        here.absoluteFilePath("sprite.png"), here.absoluteFilePath("ramp.png") };
    if (!HandConditions::writeDatabase(files.database, condition == "images gone" ? "present" : condition)
        || !HandConditions::writeImages({ files.image, files.texture, files.colorRamp }, condition))
        return {};
    return files;
}

inline QString escaped(const QString& text) { return text.toHtmlEscaped(); }

inline QString value(const QString& key, const QString& type, const QString& value)
{
    return QString("  <%1 type=\"%2\" value=\"%3\"/>\n").arg(key, type, escaped(value));
}

inline QString list(const QString& key, const QStringList& items)
{
    QString xml = QString("  <%1 type=\"QStringList\">\n").arg(key);
    for (const QString& item : items)
        xml += QString("   <listItem value=\"%1\"/>\n").arg(escaped(item));
    return xml + QString("  </%1>\n").arg(key);
}

inline QString colorCombo(const QString& key, int current,
    const QList<QPair<QString, QString>>& items)
{
    QString xml = QString("  <%1 type=\"QtColorComboBox\" currentIndex=\"%2\">\n").arg(key).arg(current);
    for (const auto& item : items)
        xml += QString("   <listItem color=\"%1\" itemText=\"%2\"/>\n").arg(item.first, item.second);
    return xml + QString("  </%1>\n").arg(key);
}

inline QString head(int type, const QString& title)
{
    return value("WindowTypeId", "int", QString::number(type)) + value("WindowTitle", "QString", title)
        + value("VersionNumber", "int", "0");
}

inline QString window(const QString& body) { return " <SaveableWindow>\n" + body + " </SaveableWindow>\n"; }

inline QString nested(const QString& key, const QString& body)
{
    return QString("  <%1>\n").arg(key) + body + QString("  </%1>\n").arg(key);
}

inline QString plotTab(const QString& db, const QString& query, const QString& x,
    const QString& y, const QString& magnitude, int page, const QString& name)
{
    return value("queryString", "QString", "id,CHANGED") + value("DBName", "QString", db)
        + value("Query", "QString", query) + value("versionNumber", "int", "0")
        + value("xColumnComboBox", "QComboBox", x) + value("yColumnComboBox", "QComboBox", y)
        + colorCombo("colorComboBox", 1, { { "#ff0000", "Red" }, { "#102030", "Ink" } })
        + value("tabWidget", "QTabWidget", QString::number(page))
        + value("curveStyleComboBox", "QComboBox", "Steps")
        + value("penStyleComboBox", "QComboBox", "DashLine")
        + value("symbolStyleComboBox", "QComboBox", "Diamond")
        + value("linePenWidthSpinBox", "QSpinBox", "3")
        + value("symbolSizeDoubleSpinBox", "QDoubleSpinBox", "7.5")
        + value("baselineDoubleSpinBox", "QDoubleSpinBox", "2")
        + value("histogramAlignmentComboBox", "QComboBox", "x=f(y)")
        + value("histogramIntervalDoubleSpinBox", "QDoubleSpinBox", "1")
        + value("divisionCountSpinBox", "QSpinBox", "4")
        + value("symbolStyleComboBox_2", "QComboBox", "Star1")
        + value("absoluteBaselineCheckbox", "QCheckBox", "1")
        + value("symbolMagnitudeComboBox", "QComboBox", magnitude)
        + value("baselineSymbolDoubleSpinBox", "QDoubleSpinBox", "0.5")
        + value("symbolSizeAlgorithmComboBox", "QComboBox", "Square Area")
        + value("lineAlignmentComboBox", "QComboBox", "x=f(y)")
        + value("histogramAlignmentComboBox", "QComboBox", "x=f(y)")
        + value("TabName", "QString", name);
}

inline QString pointTab(const QString& db, const QString& query, const QStringList& xyz,
    const QString& rgb, const QString& intensity, const Files& files, int page)
{
    return value("queryString", "QString", "id,CHANGED") + value("DBName", "QString", db)
        + value("Query", "QString", query) + value("xColumnComboBox", "QComboBox", xyz.value(0))
        + value("yColumnComboBox", "QComboBox", xyz.value(1))
        + value("zColumnComboBox", "QComboBox", xyz.value(2))
        + value("pointRadiusSpinBox", "QSpinBox", "7")
        + value("rateOfDiffusionSpinBox", "QDoubleSpinBox", "0.25")
        + value("currentPointTextureFilename", "QString", files.texture)
        + value("heatMapColorTexture1Filename", "QString", files.colorRamp)
        + value("heatMapColorTexture2Filename", "QString", files.colorRamp)
        + value("tabWidget", "QTabWidget", QString::number(page))
        + colorCombo("maxColorComboBox", 0, { { "#ffffff", "White" } })
        + colorCombo("minColorComboBox", 0, { { "#000000", "Black" } })
        + colorCombo("fixedRGBColorComboBox", 1, { { "#00ff00", "Green" }, { "#123456", "Odd" } })
        + value("rgbByColumnComboBox", "QComboBox", rgb)
        + value("intensityFixedSpinBox", "QDoubleSpinBox", "0.5")
        + value("intensityByColumnComboBox", "QComboBox", intensity);
}

// The six windows on `files.database`, over a table "t" (id INTEGER, TimestampNumeric REAL,
// name TEXT): SQL query tool, pie chart, line graph (two tabs), scatter plot (two tabs), table
// and image viewer.
inline QString sixWindowElements(const Files& files)
{
    const QString& db = files.database;
    QString xml = value("ProductVersionName", "QString", "Lumivane Beta 1");
    xml += value("LayoutVersionNumber", "int", "0");

    xml += window(head(0, "SQL Query Tool:4") + list("databases", { db })
        + list("queries", { "SELECT id, name FROM t WHERE id < 3;" })
        + value("limitRowsToSpinBox", "QSpinBox", "55"));

    xml += window(head(1, "Pie Chart:5 " + db) + list("databaseNames", { db })
        + list("queries", { "SELECT name, id FROM t" }) + value("queryString", "QString", "id,CHANGED")
        + value("colorColumnCombobox", "QComboBox", "name")
        + value("labelColumnCombobox", "QComboBox", "name")
        + value("valueColumnCombobox", "QComboBox", "id"));

    xml += window(head(2, "Line Graph:6 " + db)
        + value("graphTitleLineEdit", "QLineEdit", "Speeds")
        + value("xAxisLineEdit", "QLineEdit", "Time") + value("yAxisLineEdit", "QLineEdit", "Speed")
        + value("displayGrid", "QCheckBox", "0") + value("autoscaleAxes", "QCheckBox", "1")
        + value("xAxisMinSpinBox", "QDoubleSpinBox", "0") + value("xAxisMaxSpinBox", "QDoubleSpinBox", "10")
        + value("yAxisMinSpinBox", "QDoubleSpinBox", "0") + value("yAxisMaxSpinBox", "QDoubleSpinBox", "10")
        + value("xAxisMajorTicksSpinbox", "QSpinBox", "6") + value("yAxisMajorTicksSpinbox", "QSpinBox", "7")
        + value("xAxisMinorTicksSpinbox", "QSpinBox", "3") + value("yAxisMinorTicksSpinbox", "QSpinBox", "4")
        + value("BackgroundFilename", "QString", files.image)
        + value("displayLegendCheckBox", "QCheckBox", "1")
        + nested("WindowTabs", plotTab(db, "SELECT id, TimestampNumeric, name FROM t",
              "TimestampNumeric", "id", "id", 0, "Speed tab"))
        + nested("WindowTabs", plotTab(db, "SELECT TimestampNumeric, id FROM t WHERE id > 2",
              "id", "TimestampNumeric", "TimestampNumeric", 2, "Other tab"))
        + value("leftScaleComboBoxText", "QString", "name")
        + value("bottomScaleComboBoxText", "QString", "TimestampNumeric"));

    xml += window(head(3, "Scatter Plot:7 " + db) + value("queryString", "QString", "id,CHANGED")
        + colorCombo("backgroundColorCombobox", 1, { { "#ffffff", "White" }, { "#223344", "Slate" } })
        + value("backgroundTextureFilename", "QString", files.texture)
        + value("showPlanesCheckBox", "QCheckBox", "1") + value("ticksPerPlaneSpinbox", "QSpinBox", "4")
        + value("userDefinedCameraHeightSpinbox", "QDoubleSpinBox", "10")
        + value("userDefinedCameraAngleSpinbox", "QDoubleSpinBox", "20")
        + value("xAxisRadioButton", "QRadioButton", "0") + value("yAxisRadioButton", "QRadioButton", "0")
        + value("zAxisRadioButton", "QRadioButton", "0")
        + value("perspectiveRadioButton", "QRadioButton", "1")
        + value("userDefinedRadioButton", "QRadioButton", "0")
        + value("cameraCurrentDistance", "float", "100")
        + value("cameraCurrentHeight", "float", "10")
        + value("cameraCurrentAngle", "float", "30")
        + nested("WindowTabs", pointTab(db, "SELECT id, TimestampNumeric, name FROM t",
              { "id", "TimestampNumeric", "id" }, "name", "id", files, 2))
        + nested("WindowTabs", pointTab(db, "SELECT TimestampNumeric, id, name FROM t WHERE id > 1",
              { "TimestampNumeric", "id", "TimestampNumeric" }, "name", "TimestampNumeric", files, 4)));

    xml += window(head(4, "Table:8 " + db) + list("databaseNames", { db })
        + list("queries", { "SELECT id, name FROM t" })
        + value("postfixTickDefinitionLineEdit", "QLineEdit", "id,CHANGED"));

    xml += window(head(5, "Image Viewer:9 ") + value("fitToWindowBool", "bool", "1")
        + value("fileName", "QString", files.image));
    return xml;
}

// The six windows as a layout file.
inline QByteArray sixWindows(const Files& files)
{
    return ("<!DOCTYPE Lumivane1>\n<Layout>\n" + sixWindowElements(files) + "</Layout>\n").toUtf8();
}

// The six windows as a project file that loads their database first.
inline QByteArray sixWindowProject(const Files& files)
{
    return ("<!DOCTYPE Lumivane1>\n<LumivaneProject>\n"
        + value("ProductVersionName", "QString", "Lumivane Beta 1")
        + value("LayoutVersionNumber", "int", "0") + list("Databases", { files.database })
        + sixWindowElements(files) + list("queryClipboard", { "SELECT name FROM t" })
        + value("lastQueryLineEdit", "QLineEdit", "SELECT id FROM t") + "</LumivaneProject>\n")
        .toUtf8();
}

inline QDomElement rootOf(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(file.readAll()))
        return QDomElement();
    return document.documentElement();
}

inline QList<QDomElement> children(const QDomElement& parent, const QString& tag = QString())
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result.append(e);
    return result;
}

// Every key of `written` in `saved` with the same attributes, lists and nested keys with as
// many entries; keys only `saved` has (for instance the geometry a hand-written file lacks) are
// not looked at. Keys named in `recomputed` are not compared, and a window title only without
// its number. Returns the differences, one line each.
inline QStringList differences(const QDomElement& written, const QDomElement& saved,
    const QStringList& recomputed, const QString& path = QString(), int index = -1)
{
    QStringList found;
    QString here = path.isEmpty() ? written.tagName() : path + "/" + written.tagName();
    if (index >= 0)
        here += QString("[%1]").arg(index);
    if (saved.isNull())
        return { here + ": missing" };
    const QDomNamedNodeMap attributes = written.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        QString mine = attribute.value();
        QString theirs = saved.attribute(attribute.name());
        if (written.tagName() == "WindowTitle") {
            // Titles are numbered again (the SQL query tool's without the blank).
            static const QRegularExpression number(":\\d+ ?");
            mine.replace(number, ":");
            theirs.replace(number, ":");
        }
        if (!saved.hasAttribute(attribute.name()) || mine != theirs)
            found << QString("%1@%2: \"%3\" became \"%4\"").arg(here, attribute.name(), attribute.value(),
                saved.attribute(attribute.name(), "<none>"));
    }
    QStringList tags;
    for (const QDomElement& child : children(written))
        if (!tags.contains(child.tagName()))
            tags << child.tagName();
    for (const QString& tag : tags) {
        if (recomputed.contains(tag))
            continue;
        const QList<QDomElement> mine = children(written, tag);
        const QList<QDomElement> theirs = children(saved, tag);
        if (mine.size() != theirs.size())
            found << QString("%1/%2: %3 entries became %4").arg(here, tag).arg(mine.size()).arg(theirs.size());
        for (int i = 0; i < qMin(mine.size(), theirs.size()); ++i)
            found << differences(mine[i], theirs[i], recomputed, here, mine.size() > 1 ? i : -1);
    }
    return found;
}

}

namespace HandXmlLayout {

// The keys of the windows of the file `written` that the file `saved` does not hold as written,
// apart from what every load computes again: the histogram's interval follows its division
// count, and the SQL query tool writes each statement back as a paragraph ending in ";".
inline QStringList windowDifferences(const QString& written, const QString& saved)
{
    const QList<QDomElement> writtenWindows = children(rootOf(written), "SaveableWindow");
    const QList<QDomElement> savedWindows = children(rootOf(saved), "SaveableWindow");
    if (savedWindows.size() != writtenWindows.size())
        return { QString("%1 windows saved of %2").arg(savedWindows.size()).arg(writtenWindows.size()) };
    QStringList found;
    for (int i = 0; i < writtenWindows.size(); ++i) {
        const auto valueOf = [&](const QString& key) {
            return writtenWindows[i].firstChildElement(key).attribute("value");
        };
        QStringList recomputed { "histogramIntervalDoubleSpinBox" };
        if (valueOf("WindowTypeId").toInt() == SQLQueryToolType)
            recomputed << "queries";
        found << differences(writtenWindows[i], savedWindows[i], recomputed, valueOf("WindowTitle"));
    }
    return found;
}

}
