#pragma once
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "core/StateReader.h"
#include "core/StateWriter.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The XML form of saved state: settings, recent projects, projects and layouts, and inside the
// last two the state of every window. A DOM document with a cursor (the current element):
// every writer appends one element named by its key to the current element, with the
// attributes "type" and "value" (lists: one "listItem" child per entry); every reader looks
// its key up among the children of the current element. Nested state is written with
// createChild / setCurrent / ... / toParent and read with firstChild (nextSibling) / ... /
// toParent.
//
// A binary stream form is the sibling of this class: it implements StateWriter/StateReader
// over a QDataStream, ignoring keys, and maps nesting onto counts of its own.
class XmlStateDocument : public StateWriter, public StateReader
{
public:
    // An empty document of type "Lumivane1" whose root, named rootName, is current.
    explicit XmlStateDocument(const QString& rootName);

    // Replaces the document with the file's content and makes its root current, whatever its
    // name. An unreadable file, and anything but a regular file (a FIFO would block the read),
    // fails silently with loadError() saying why; a file that does not parse, or that is larger,
    // deeper or richer in entities than saved state ever is, shows the "XML Parse failure" box.
    // On failure the document is left as it was.
    bool loadFile(const QString& path);
    // Why the last loadFile failed (empty after a success).
    QString loadError() const { return m_loadError; }
    // Writes the whole document; the previous file is replaced only when the write succeeded.
    // Only a regular file (or no file) is replaced: a device or FIFO in its place is refused.
    // On failure `error`, when given, receives the cause.
    bool saveFile(const QString& path, QString* error = nullptr) const;

    // Largest file and deepest element nesting that loadFile accepts.
    static constexpr qint64 MaxFileBytes = qint64(16) * 1024 * 1024;
    static constexpr int MaxDepth = 256;
    // Why `bytes` must not reach the DOM parser (empty when they may): too deep a nesting, any
    // entity declaration, or anything that keeps the check from reading to the end (a syntax
    // error, an unknown encoding, an undeclared entity), with the position where it was found.
    // Streamed, so that the check itself cannot recurse or expand.
    static QString unsafeContent(const QByteArray& bytes, int* line = nullptr,
        int* column = nullptr);

    // --- Cursor ---
    // The first child element of the current element with that name (null when none).
    QDomElement child(const QString& name) const;
    // Appends a new element to the current element; the cursor stays.
    QDomElement createChild(const QString& name);
    bool setCurrent(const QDomElement& element);
    QDomElement current() const { return m_current; }
    // Move to the first child / next sibling with that name; false, without moving, when none.
    bool firstChild(const QString& name);
    bool nextSibling(const QString& name);
    // Moves to the parent element; stays at the root.
    void toParent();

    // --- StateWriter, and the widget writers of the main window's own files ---
    void writeBool(const QString& key, bool value) override;
    void writeCheckBox(const QString& key, const QCheckBox* box);
    void writeRadioButton(const QString& key, const QRadioButton* button);
    void writeInt(const QString& key, int value) override;
    void writeFloat(const QString& key, float value) override;
    void writeString(const QString& key, const QString& value) override;
    void writeLineEdit(const QString& key, const QLineEdit* edit);
    void writeComboBox(const QString& key, const QComboBox* box);
    void writeSpinBox(const QString& key, const QSpinBox* box);
    void writeDoubleSpinBox(const QString& key, const QDoubleSpinBox* box);
    void writeTabWidget(const QString& key, const QTabWidget* tabs);
    void writeByteArray(const QString& key, const QByteArray& value) override;
    void writeStringList(const QString& key, const QStringList& value) override;
    void writeListWidget(const QString& key, const QListWidget* list);
    void writeIntList(const QString& key, const QList<int>& value) override;
    void writeColorItems(const QString& key, const ColorItemsState& value) override;
    // A value under a widget's type name ("QLineEdit", "QComboBox", "QSpinBox"), written as
    // the widget writers write it, for records that hold the widget's value.
    void writeTypedValue(const QString& key, const QString& type, const QString& value);

    // --- StateReader, and the widget readers ---
    void readBool(const QString& key, bool& value, bool defaultValue) override;
    void readCheckBox(const QString& key, QCheckBox* box, bool defaultValue);
    void readRadioButton(const QString& key, QRadioButton* button, bool defaultValue);
    void readInt(const QString& key, int& value, const QString& defaultValue) override;
    void readFloat(const QString& key, float& value, const QString& defaultValue) override;
    void readString(const QString& key, QString& value, const QString& defaultValue) override;
    void readLineEdit(const QString& key, QLineEdit* edit, const QString& defaultValue);
    void readComboBox(const QString& key, QComboBox* box);
    void readSpinBox(const QString& key, QSpinBox* box, const QString& defaultValue);
    void readDoubleSpinBox(const QString& key, QDoubleSpinBox* box,
        const QString& defaultValue);
    void readTabWidget(const QString& key, QTabWidget* tabs, const QString& defaultValue);
    void readByteArray(const QString& key, QByteArray& value, bool keepIfMissing) override;
    void readStringList(const QString& key, QStringList& value, bool keepIfMissing) override;
    void readListWidget(const QString& key, QListWidget* list, bool keepIfMissing);
    void readIntList(const QString& key, QList<int>& value, bool keepIfMissing) override;
    bool readColorItems(const QString& key, ColorItemsState& value) override;

private:
    QDomElement writeValue(const QString& key, const QString& type, const QString& value);
    QDomElement writeList(const QString& key, const QString& type, const QStringList& values);
    // The saved "value" text of key, or defaultValue when the element or attribute is missing.
    QString valueText(const QString& key, const QString& defaultValue) const;
    // The "value" texts of the entries of a list element; false when there is no entry.
    bool listValues(const QString& key, QStringList& values) const;

    QDomDocument m_document;
    QDomElement m_current;
    QString m_loadError;
};
