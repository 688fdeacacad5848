/*
 * Keeps the prompts object in use and the default parent as process-wide state, and implements the
 * real prompts with Qt's modal dialogs. Prompts::instance returns the object given to setInstance,
 * or else a DialogPrompts built on first use. Each DialogPrompts method opens one dialog, runs it
 * modally and turns its outcome into the interface's return value.
 */
#include "core/Prompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>

#include <limits>

namespace {
Prompts* g_prompts = nullptr;
// A QPointer turns null when its widget is destroyed, so defaultParent never hands out a deleted
// window.
QPointer<QWidget> g_defaultParent;
}

Prompts::~Prompts() = default;

Prompts& Prompts::instance()
{
    // Function-local static: built on the first call and returned again whenever
    // setInstance(nullptr) has cleared the replacement.
    static DialogPrompts dialogs;
    return g_prompts ? *g_prompts : dialogs;
}

void Prompts::setInstance(Prompts* prompts) { g_prompts = prompts; }
QWidget* Prompts::defaultParent() { return g_defaultParent.data(); }
void Prompts::setDefaultParent(QWidget* parent) { g_defaultParent = parent; }

QMessageBox::StandardButton DialogPrompts::message(QMessageBox::Icon icon, QWidget* parent,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // NoButton leaves QMessageBox's own choice of default button in place.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int DialogPrompts::choice(QMessageBox::Icon icon, QWidget* parent, const QString& title,
    const QString& text, const QStringList& buttons)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& label : buttons)
        added.append(box.addButton(label, QMessageBox::AcceptRole));
    box.exec();
    // A box closed without one of the added buttons yields -1 from indexOf.
    return added.indexOf(box.clickedButton());
}

QString DialogPrompts::openFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, OverwriteCheck overwriteCheck)
{
    const QFileDialog::Options options = overwriteCheck == DontConfirmOverwrite
        ? QFileDialog::DontConfirmOverwrite
        : QFileDialog::Options();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
}

QString DialogPrompts::text(QWidget* parent, const QString& title, const QString& label,
    QLineEdit::EchoMode mode, const QString& initial, bool* ok)
{
    // The dialog is a child of `parent`. If the parent is deleted while exec runs, the QPointer
    // turns null instead of dangling.
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(mode);
    // A line edit keeps 32,767 characters by default and drops the rest: a long SQL statement
    // must come back whole.
    if (auto* edit = dialog->findChild<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    dialog->setTextValue(initial);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog goes with its parent if that was deleted meanwhile.
    const QString value = dialog && accepted ? dialog->textValue() : QString();
    if (ok)
        *ok = dialog && accepted;
    // Deleting a null pointer does nothing, which covers a dialog already destroyed along with its
    // parent.
    delete dialog;
    return value;
}

QString DialogPrompts::item(QWidget* parent, const QString& title, const QString& label,
    const QStringList& items, int current, bool editable, bool* ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QColor DialogPrompts::color(const QColor& initial, QWidget* parent)
{
    return QColorDialog::getColor(initial, parent);
}
