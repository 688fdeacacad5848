#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ColorItemsState;

// Where plain values are written, one per key. The XML document is one form; a binary stream
// form plugs in as a sibling that writes the values in call order and ignores the keys. Widgets
// are not written here: windows fill plain state records, which each form's serialiser writes.
class StateWriter
{
public:
    virtual ~StateWriter() = default;

    virtual void writeBool(const QString& key, bool value) = 0;
    virtual void writeInt(const QString& key, int value) = 0;
    virtual void writeFloat(const QString& key, float value) = 0;
    virtual void writeString(const QString& key, const QString& value) = 0;
    virtual void writeByteArray(const QString& key, const QByteArray& value) = 0;
    virtual void writeStringList(const QString& key, const QStringList& value) = 0;
    virtual void writeIntList(const QString& key, const QList<int>& value) = 0;
    virtual void writeColorItems(const QString& key, const ColorItemsState& value) = 0;
};
