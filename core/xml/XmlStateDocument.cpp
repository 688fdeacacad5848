/*
 * Keeps a DOM document and a cursor element (m_current) that every read and write is relative to.
 * A writer appends a child named by the key with a type attribute and either a value attribute or
 * one child element per list entry; a reader looks up the first child of that name. Callers step
 * into an element with firstChild or setCurrent and back out with toParent, so reads must follow
 * the nesting the writes made. loadFile screens the bytes with a stream reader before parsing them
 * into a separate document, which replaces the current one only on success. saveFile writes the
 * whole document through QSaveFile.
 */
#include "core/xml/XmlStateDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QXmlStreamReader>

#include "core/GuardedFile.h"
#include "core/Prompts.h"
#include "core/ColorItemsState.h"

namespace {
const char* const DocumentType = "Lumivane1";
// Tag of each entry the list writers create; the list readers accept any tag.
const char* const ListItem = "listItem";
}

XmlStateDocument::XmlStateDocument(const QString& rootName)
    : m_document(QString::fromLatin1(DocumentType))
{
    // The root element is also the first cursor, so writes go straight under it.
    m_current = m_document.createElement(rootName);
    m_document.appendChild(m_current);
}

namespace {
// The check and the DOM read the same bytes with the same reader settings, so the DOM gets only
// what the check has read through to its end. Prefixes are not resolved: the program writes
// none, and an undeclared one must not end the check before the DOM would stop.
void configure(QXmlStreamReader& reader)
{
    reader.setNamespaceProcessing(false);
}
}

QString XmlStateDocument::unsafeContent(const QByteArray& bytes, int* line, int* column)
{
    // Returns "" when the bytes may be parsed, otherwise the first problem found, and the loop
    // stops there. line and column point at the problem and are 0 when there is none.
    QXmlStreamReader reader(bytes);
    configure(reader);
    int depth = 0;
    QString problem;
    while (problem.isEmpty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Both the reported declarations and the raw DTD text are tested, so an entity
            // declaration written in the DTD is refused even when the reported list is empty.
            if (!reader.entityDeclarations().isEmpty()
                || reader.text().contains(QLatin1String("<!ENTITY")))
                problem = QStringLiteral("Entity declarations are not accepted");
            break;
        case QXmlStreamReader::StartElement:
            // depth counts open elements: the start element that makes the count exceed MaxDepth
            // is the one refused.
            if (++depth > MaxDepth)
                problem = QString("Elements are nested deeper than %1 levels").arg(MaxDepth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A file the check cannot read to its end is refused too: past that point nothing is known
    // about its depth or its entities.
    if (problem.isEmpty() && reader.hasError())
        problem = reader.errorString();
    if (line)
        *line = problem.isEmpty() ? 0 : int(reader.lineNumber());
    if (column)
        *column = problem.isEmpty() ? 0 : int(reader.columnNumber());
    return problem;
}

bool XmlStateDocument::loadFile(const QString& path)
{
    // Cleared first, so after a successful load it is empty.
    m_loadError.clear();
    QByteArray bytes;
    const GuardedFile::Result read = GuardedFile::read(path, MaxFileBytes, bytes);
    // An unreadable file fails without a message box; a too-large, unsafe or unparsable one also
    // shows a warning with the position.
    if (read.problem == GuardedFile::Problem::NotReadable) {
        m_loadError = read.cause + QLatin1Char('.');
        return false;
    }

    // Parsed into a document of its own so that a failed load leaves this one intact.
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    bool ok = false;
    // A too-large file is neither checked nor parsed: its cause becomes the message and ok stays
    // false.
    if (read.problem == GuardedFile::Problem::TooLarge)
        message = read.cause;
    else
        message = unsafeContent(bytes, &line, &column);
    if (message.isEmpty()) {
        QXmlStreamReader reader(bytes);
        configure(reader);
        // The false argument keeps namespace processing off, matching configure.
        ok = parsed.setContent(&reader, false, &message, &line, &column);
    }
    const QDomElement root = parsed.documentElement();
    // A parse that succeeds but has no root element still fails, with the "no root element"
    // message below.
    if (ok && !root.isNull()) {
        m_document = parsed;
        m_current = root;
        return true;
    }

    if (message.isEmpty())
        message = QStringLiteral("no root element");
    m_loadError = message;
    Prompts::instance().message(QMessageBox::Warning, Prompts::defaultParent(),
        QStringLiteral("XML Parse failure"),
        QStringLiteral("XML Parse error on file ") + path + QStringLiteral(". ") + message
            + QStringLiteral(". ")
            + QString::asprintf("errorLine=%i errorColumn=%i.", line, column),
        QMessageBox::Ok);
    return false;
}

// Each failure returns false with a reason in error when one is given; the path is replaced only
// once commit succeeds.
bool XmlStateDocument::saveFile(const QString& path, QString* error) const
{
    // QSaveFile would put a regular file in place of a device or FIFO (or of the device a
    // symbolic link points to).
    const QFileInfo info(path);
    // A path that does not exist yet passes this test and is created by the save.
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = info.isDir() ? QStringLiteral("The path is a folder.")
                                  : QStringLiteral("The path is not a regular file.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Serialised with an indent of one space per level.
    const QByteArray bytes = m_document.toByteArray(1);
    // QSaveFile::commit() does not notice a failed flush of its buffer (a full disk), and would
    // replace the file with a truncated one; flush first and check.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- Cursor ---

QDomElement XmlStateDocument::child(const QString& name) const
{
    // Only direct children of the cursor are searched; the result is null when none has the name.
    return m_current.firstChildElement(name);
}

QDomElement XmlStateDocument::createChild(const QString& name)
{
    // The cursor does not move: a caller writing inside the new element passes it to setCurrent
    // and later calls toParent.
    QDomElement element = m_document.createElement(name);
    m_current.appendChild(element);
    return element;
}

bool XmlStateDocument::setCurrent(const QDomElement& element)
{
    // Always returns true.
    m_current = element;
    return true;
}

bool XmlStateDocument::firstChild(const QString& name)
{
    // On a miss the cursor stays where it was and false is returned.
    const QDomElement element = m_current.firstChildElement(name);
    if (element.isNull())
        return false;
    m_current = element;
    return true;
}

bool XmlStateDocument::nextSibling(const QString& name)
{
    // Walks repeated elements of one name after firstChild; false, with the cursor unmoved, after
    // the last one.
    const QDomElement element = m_current.nextSiblingElement(name);
    if (element.isNull())
        return false;
    m_current = element;
    return true;
}

void XmlStateDocument::toParent()
{
    const QDomNode parent = m_current.parentNode();
    // At the root the parent is the document node, not an element, so the cursor stays on the
    // root.
    if (parent.isElement())
        m_current = parent.toElement();
}

// --- Helpers ---

QDomElement XmlStateDocument::writeValue(const QString& key, const QString& type,
    const QString& value)
{
    // Each scalar writer stores its value as text in the value attribute, beside the type name.
    QDomElement element = createChild(key);
    element.setAttribute(QStringLiteral("type"), type);
    element.setAttribute(QStringLiteral("value"), value);
    return element;
}

QDomElement XmlStateDocument::writeList(const QString& key, const QString& type,
    const QStringList& values)
{
    QDomElement element = createChild(key);
    element.setAttribute(QStringLiteral("type"), type);
    for (const QString& value : values) {
        QDomElement item = m_document.createElement(QString::fromLatin1(ListItem));
        item.setAttribute(QStringLiteral("value"), value);
        element.appendChild(item);
    }
    return element;
}

QString XmlStateDocument::valueText(const QString& key, const QString& defaultValue) const
{
    // The default comes back when the key element is missing or has no value attribute; readers
    // that pass QString() test isNull to tell that case apart.
    const QDomElement element = child(key);
    if (element.isNull() || !element.hasAttribute(QStringLiteral("value")))
        return defaultValue;
    return element.attribute(QStringLiteral("value"));
}

bool XmlStateDocument::listValues(const QString& key, QStringList& values) const
{
    // Cleared first, so a missing key and a key with no entries both return false with an empty
    // list.
    values.clear();
    // Entries are every child element, whatever its tag.
    for (QDomElement item = child(key).firstChildElement(); !item.isNull();
         item = item.nextSiblingElement())
        values.append(item.attribute(QStringLiteral("value")));
    return !values.isEmpty();
}

// --- Writers ---

void XmlStateDocument::writeBool(const QString& key, bool value)
{
    writeValue(key, QStringLiteral("bool"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void XmlStateDocument::writeCheckBox(const QString& key, const QCheckBox* box)
{
    writeValue(key, QStringLiteral("QCheckBox"),
        box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void XmlStateDocument::writeRadioButton(const QString& key, const QRadioButton* button)
{
    writeValue(key, QStringLiteral("QRadioButton"),
        button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void XmlStateDocument::writeInt(const QString& key, int value)
{
    writeValue(key, QStringLiteral("int"), QString::number(value));
}

void XmlStateDocument::writeFloat(const QString& key, float value)
{
    QDomElement element = createChild(key);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("float"));
    // The float overload of setAttribute does the number formatting here; readFloat parses it back
    // with toFloat.
    element.setAttribute(QStringLiteral("value"), value);
}

void XmlStateDocument::writeString(const QString& key, const QString& value)
{
    writeValue(key, QStringLiteral("QString"), value);
}

void XmlStateDocument::writeLineEdit(const QString& key, const QLineEdit* edit)
{
    writeValue(key, QStringLiteral("QLineEdit"), edit->text());
}

void XmlStateDocument::writeComboBox(const QString& key, const QComboBox* box)
{
    writeValue(key, QStringLiteral("QComboBox"), box->currentText());
}

void XmlStateDocument::writeSpinBox(const QString& key, const QSpinBox* box)
{
    writeValue(key, QStringLiteral("QSpinBox"), QString::number(box->value()));
}

void XmlStateDocument::writeDoubleSpinBox(const QString& key, const QDoubleSpinBox* box)
{
    QDomElement element = createChild(key);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("QDoubleSpinBox"));
    element.setAttribute(QStringLiteral("value"), box->value());
}

void XmlStateDocument::writeTabWidget(const QString& key, const QTabWidget* tabs)
{
    writeValue(key, QStringLiteral("QTabWidget"), QString::number(tabs->currentIndex()));
}

void XmlStateDocument::writeByteArray(const QString& key, const QByteArray& value)
{
    // Base64 keeps any bytes inside an attribute; readByteArray decodes it back.
    writeValue(key, QStringLiteral("QByteArray"), QString::fromLatin1(value.toBase64()));
}

void XmlStateDocument::writeStringList(const QString& key, const QStringList& value)
{
    writeList(key, QStringLiteral("QStringList"), value);
}

void XmlStateDocument::writeListWidget(const QString& key, const QListWidget* list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    // Written with the same type and entries as writeStringList, so either list reader can read it
    // back.
    writeList(key, QStringLiteral("QStringList"), rows);
}

void XmlStateDocument::writeIntList(const QString& key, const QList<int>& value)
{
    QStringList texts;
    for (int entry : value)
        texts.append(QString::number(entry));
    writeList(key, QStringLiteral("QList<int>"), texts);
}

void XmlStateDocument::writeColorItems(const QString& key, const ColorItemsState& value)
{
    QDomElement element = createChild(key);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("QtColorComboBox"));
    // The current index sits on the element itself and each entry keeps its colour name and text;
    // readColorItems reads both back.
    element.setAttribute(QStringLiteral("currentIndex"), QString::number(value.currentIndex));
    for (const ColorItemsState::Item& entry : value.items) {
        QDomElement item = m_document.createElement(QString::fromLatin1(ListItem));
        // name() gives the "#RRGGBB" form.
        item.setAttribute(QStringLiteral("color"), entry.color.name());
        item.setAttribute(QStringLiteral("itemText"), entry.text);
        element.appendChild(item);
    }
}

void XmlStateDocument::writeTypedValue(const QString& key, const QString& type,
    const QString& value)
{
    writeValue(key, type, value);
}

// --- Readers ---

void XmlStateDocument::readBool(const QString& key, bool& value, bool defaultValue)
{
    const QString text = valueText(key, QString());
    // Any stored integer other than 0 is true; text that is not a number reads as 0, so false.
    value = text.isNull() ? defaultValue : text.toInt() != 0;
}

void XmlStateDocument::readCheckBox(const QString& key, QCheckBox* box, bool defaultValue)
{
    const QString text = valueText(key, QString());
    // Once a value is stored, only "1" checks the box: "2" reads as unchecked.
    box->setChecked(text.isNull() ? defaultValue : text.toInt() == 1);
}

void XmlStateDocument::readRadioButton(const QString& key, QRadioButton* button,
    bool defaultValue)
{
    const QString text = valueText(key, QString());
    button->setChecked(text.isNull() ? defaultValue : text.toInt() != 0);
}

void XmlStateDocument::readInt(const QString& key, int& value, const QString& defaultValue)
{
    // The default is text too and goes through toInt, so the caller's "-1" gives -1 and a default
    // that is not a number gives 0.
    value = valueText(key, defaultValue).toInt();
}

void XmlStateDocument::readFloat(const QString& key, float& value, const QString& defaultValue)
{
    value = valueText(key, defaultValue).toFloat();
}

void XmlStateDocument::readString(const QString& key, QString& value,
    const QString& defaultValue)
{
    value = valueText(key, defaultValue);
}

void XmlStateDocument::readLineEdit(const QString& key, QLineEdit* edit,
    const QString& defaultValue)
{
    edit->setText(valueText(key, defaultValue));
}

void XmlStateDocument::readComboBox(const QString& key, QComboBox* box)
{
    const QString text = valueText(key, QString());
    // A missing or empty value, or text that no item matches exactly and with the same case,
    // leaves the current selection.
    if (text.isEmpty())
        return;
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}

void XmlStateDocument::readSpinBox(const QString& key, QSpinBox* box,
    const QString& defaultValue)
{
    box->setValue(valueText(key, defaultValue).toInt());
}

void XmlStateDocument::readDoubleSpinBox(const QString& key, QDoubleSpinBox* box,
    const QString& defaultValue)
{
    box->setValue(valueText(key, defaultValue).toDouble());
}

void XmlStateDocument::readTabWidget(const QString& key, QTabWidget* tabs,
    const QString& defaultValue)
{
    tabs->setCurrentIndex(valueText(key, defaultValue).toInt());
}

void XmlStateDocument::readByteArray(const QString& key, QByteArray& value, bool keepIfMissing)
{
    // keepIfMissing matters only for a missing key; a present but empty value decodes to an empty
    // array.
    const QString text = valueText(key, QString());
    if (text.isNull()) {
        if (!keepIfMissing)
            value.clear();
        return;
    }
    value = QByteArray::fromBase64(text.toLatin1());
}

void XmlStateDocument::readStringList(const QString& key, QStringList& value, bool keepIfMissing)
{
    QStringList values;
    // An absent key and a saved empty list look alike here, so keepIfMissing also keeps the old
    // value when the saved list was empty.
    if (listValues(key, values) || !keepIfMissing)
        value = values;
}

void XmlStateDocument::readListWidget(const QString& key, QListWidget* list, bool keepIfMissing)
{
    QStringList values;
    // The widget's rows are replaced only when entries were read or keepIfMissing is false.
    if (!listValues(key, values) && keepIfMissing)
        return;
    list->clear();
    list->addItems(values);
}

void XmlStateDocument::readIntList(const QString& key, QList<int>& value, bool keepIfMissing)
{
    QStringList values;
    if (!listValues(key, values) && keepIfMissing)
        return;
    value.clear();
    for (const QString& text : values)
        value.append(text.toInt());
}

bool XmlStateDocument::readColorItems(const QString& key, ColorItemsState& value)
{
    // Reset first, so a missing key or one without entries returns false with a default state.
    value = ColorItemsState();
    const QDomElement element = child(key);
    QDomElement item = element.firstChildElement();
    if (item.isNull())
        return false;
    // The index is taken as stored and is not checked against the number of entries read.
    value.currentIndex = element.attribute(QStringLiteral("currentIndex")).toInt();
    for (; !item.isNull(); item = item.nextSiblingElement()) {
        // An unreadable name gives an invalid colour, which gets no swatch.
        const QString name = item.attribute(QStringLiteral("color"));
        value.items.append(ColorItemsState::Item {
            QColor::isValidColor(name) ? QColor(name) : QColor(),
            item.attribute(QStringLiteral("itemText")) });
    }
    return true;
}
