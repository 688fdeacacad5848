#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ColorItemsState;

// The reading side of StateWriter. Saved state is read forgivingly: a value that is not there
// gives the default (numbers as text, read like the saved text) or, for the list-like kinds,
// clears the target unless keepIfMissing holds.
class StateReader
{
public:
    virtual ~StateReader() = default;

    virtual void readBool(const QString& key, bool& value, bool defaultValue) = 0;
    virtual void readInt(const QString& key, int& value, const QString& defaultValue) = 0;
    virtual void readFloat(const QString& key, float& value, const QString& defaultValue) = 0;
    virtual void readString(const QString& key, QString& value, const QString& defaultValue) = 0;
    virtual void readByteArray(const QString& key, QByteArray& value, bool keepIfMissing) = 0;
    virtual void readStringList(const QString& key, QStringList& value, bool keepIfMissing) = 0;
    virtual void readIntList(const QString& key, QList<int>& value, bool keepIfMissing) = 0;
    // False, with `value` emptied, when no colour was saved under the key.
    virtual bool readColorItems(const QString& key, ColorItemsState& value) = 0;
};
