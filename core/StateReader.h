#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QtColorComboBox;

// The reading side of StateWriter. Saved state is read forgivingly: a value that is not there
// gives the default (numbers as text, read like the saved text) or, for the list-like kinds,
// clears the target unless keepIfMissing holds.
class StateReader
{
public:
    virtual ~StateReader() = default;

    virtual void readBool(const QString& key, bool& value, bool defaultValue) = 0;
    virtual void readCheckBox(const QString& key, QCheckBox* box, bool defaultValue) = 0;
    virtual void readRadioButton(const QString& key, QRadioButton* button, bool defaultValue) = 0;
    virtual void readInt(const QString& key, int& value, const QString& defaultValue) = 0;
    virtual void readFloat(const QString& key, float& value, const QString& defaultValue) = 0;
    virtual void readString(const QString& key, QString& value, const QString& defaultValue) = 0;
    virtual void readLineEdit(const QString& key, QLineEdit* edit, const QString& defaultValue) = 0;
    // Leaves the selection alone unless the saved text is one of the items.
    virtual void readComboBox(const QString& key, QComboBox* box) = 0;
    virtual void readSpinBox(const QString& key, QSpinBox* box, const QString& defaultValue) = 0;
    virtual void readDoubleSpinBox(const QString& key, QDoubleSpinBox* box,
        const QString& defaultValue) = 0;
    virtual void readTabWidget(const QString& key, QTabWidget* tabs, const QString& defaultValue) = 0;
    virtual void readByteArray(const QString& key, QByteArray& value, bool keepIfMissing) = 0;
    virtual void readStringList(const QString& key, QStringList& value, bool keepIfMissing) = 0;
    virtual void readListWidget(const QString& key, QListWidget* list, bool keepIfMissing) = 0;
    virtual void readIntList(const QString& key, QList<int>& value, bool keepIfMissing) = 0;
    // Without saved colours the box gets the standard colours, unless keepIfMissing holds.
    virtual void readColorComboBox(const QString& key, QtColorComboBox* box, bool keepIfMissing) = 0;
};
