/*
 * Keeps one process-wide table from window type id to a save function and a load function, and
 * sends each saveable window to the pair registered for its windowTypeId(). Registering an id
 * again replaces its pair. Save and load return false and touch nothing when the id has no entry
 * or when the needed function in it is empty. The header and geometry helpers write and read the
 * fields that every window record shares, at the document's current element.
 */
#include "core/xml/XmlWindowStates.h"

#include <QHash>

#include "core/ISaveableWindow.h"
#include "core/xml/XmlStateDocument.h"

namespace {
struct Entry
{
    XmlWindowStates::Save save;
    XmlWindowStates::Load load;
};

QHash<int, Entry>& registry()
{
    // A function-local static is built on first use, so a registration made from another file's
    // static initialiser still finds the table ready.
    static QHash<int, Entry> entries;
    return entries;
}
}

void XmlWindowStates::registerSerialiser(int typeId, Save save, Load load)
{
    registry().insert(typeId, Entry { std::move(save), std::move(load) });
}

void XmlWindowStates::unregisterSerialiser(int typeId) { registry().remove(typeId); }

bool XmlWindowStates::save(ISaveableWindow& window, XmlStateDocument& document)
{
    const auto it = registry().constFind(window.windowTypeId());
    if (it == registry().constEnd() || !it->save)
        return false;
    // Copied out of the table before the call, so a registration made during the call cannot
    // destroy the function while it runs.
    const Save save = it->save;
    save(window, document);
    return true;
}

bool XmlWindowStates::load(ISaveableWindow& window, XmlStateDocument& document)
{
    const auto it = registry().constFind(window.windowTypeId());
    if (it == registry().constEnd() || !it->load)
        return false;
    // A copy: loading may create windows whose kinds register again.
    const Load load = it->load;
    load(window, document);
    return true;
}

void XmlWindowStates::writeHeader(XmlStateDocument& document, const SavedWindowHeader& header)
{
    document.writeInt(QStringLiteral("WindowTypeId"), header.typeId);
    document.writeString(QStringLiteral("WindowTitle"), header.title);
    document.writeInt(QStringLiteral("VersionNumber"), header.version);
}

QString XmlWindowStates::readWindowTitle(XmlStateDocument& document)
{
    QString title;
    document.readString(QStringLiteral("WindowTitle"), title,
        QStringLiteral("Unknown window title"));
    return title;
}

void XmlWindowStates::readWindowTypeId(XmlStateDocument& document, int& id)
{
    // The default is passed as text because readInt parses its default the same way it parses a
    // saved value.
    document.readInt(QStringLiteral("WindowTypeId"), id, QStringLiteral("-1"));
}

void XmlWindowStates::readVersionNumber(XmlStateDocument& document, int& version)
{
    document.readInt(QStringLiteral("VersionNumber"), version, QStringLiteral("-1"));
}

void XmlWindowStates::writeGeometry(XmlStateDocument& document,
    const WindowGeometryState& geometry)
{
    document.writeByteArray(QStringLiteral("geo_data"), geometry.geometry);
    document.writeByteArray(QStringLiteral("layout_data"), geometry.dockState);
}

void XmlWindowStates::readGeometry(XmlStateDocument& document, WindowGeometryState& geometry)
{
    document.readByteArray(QStringLiteral("geo_data"), geometry.geometry, false);
    document.readByteArray(QStringLiteral("layout_data"), geometry.dockState, false);
}
