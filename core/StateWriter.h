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

// Where a window writes its values, one per key. The XML document is one form; a binary
// stream form plugs in as a sibling that writes the values in call order and ignores the
// keys, so a window body can write its values once for both (see XmlStateDocument).
class StateWriter
{
public:
    virtual ~StateWriter() = default;

    virtual void writeBool(const QString& key, bool value) = 0;
    virtual void writeCheckBox(const QString& key, const QCheckBox* box) = 0;
    virtual void writeRadioButton(const QString& key, const QRadioButton* button) = 0;
    virtual void writeInt(const QString& key, int value) = 0;
    virtual void writeFloat(const QString& key, float value) = 0;
    virtual void writeString(const QString& key, const QString& value) = 0;
    virtual void writeLineEdit(const QString& key, const QLineEdit* edit) = 0;
    virtual void writeComboBox(const QString& key, const QComboBox* box) = 0;
    virtual void writeSpinBox(const QString& key, const QSpinBox* box) = 0;
    virtual void writeDoubleSpinBox(const QString& key, const QDoubleSpinBox* box) = 0;
    virtual void writeTabWidget(const QString& key, const QTabWidget* tabs) = 0;
    virtual void writeByteArray(const QString& key, const QByteArray& value) = 0;
    virtual void writeStringList(const QString& key, const QStringList& value) = 0;
    virtual void writeListWidget(const QString& key, const QListWidget* list) = 0;
    virtual void writeIntList(const QString& key, const QList<int>& value) = 0;
    virtual void writeColorComboBox(const QString& key, const QtColorComboBox* box) = 0;
};
