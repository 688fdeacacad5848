#pragma once
#include <QColor>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// Every modal question the program asks goes through one Prompts object, so that tests can
// script the answers and record what was asked. The real one shows Qt's dialogs.
class Prompts
{
public:
    virtual ~Prompts();

    // A message box with standard buttons; returns the button pressed.
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent,
        const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // A message box with buttons labelled by the caller; returns the index of the button
    // pressed in `buttons`, or -1 when the box was closed otherwise.
    virtual int choice(QMessageBox::Icon icon, QWidget* parent, const QString& title,
        const QString& text, const QStringList& buttons) = 0;

    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter) = 0;
    // Callers that add an extension to the chosen name ask about overwriting themselves, once
    // the final name is known: they pass DontConfirmOverwrite.
    enum OverwriteCheck { ConfirmOverwrite, DontConfirmOverwrite };
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, OverwriteCheck overwriteCheck = ConfirmOverwrite) = 0;

    virtual QString text(QWidget* parent, const QString& title, const QString& label,
        QLineEdit::EchoMode mode, const QString& initial, bool* ok) = 0;
    virtual QString item(QWidget* parent, const QString& title, const QString& label,
        const QStringList& items, int current, bool editable, bool* ok) = 0;

    // Returns an invalid colour when cancelled.
    virtual QColor color(const QColor& initial, QWidget* parent) = 0;

    static Prompts& instance();
    // Replaces the prompts in use (not owned); null restores the real dialogs.
    static void setInstance(Prompts* prompts);
    // The parent of boxes raised by code that has no window of its own (the main window).
    static QWidget* defaultParent();
    static void setDefaultParent(QWidget* parent);
};

// The production implementation: Qt's own dialogs.
class DialogPrompts : public Prompts
{
public:
    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent,
        const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    int choice(QMessageBox::Icon icon, QWidget* parent, const QString& title,
        const QString& text, const QStringList& buttons) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, OverwriteCheck overwriteCheck = ConfirmOverwrite) override;
    QString text(QWidget* parent, const QString& title, const QString& label,
        QLineEdit::EchoMode mode, const QString& initial, bool* ok) override;
    QString item(QWidget* parent, const QString& title, const QString& label,
        const QStringList& items, int current, bool editable, bool* ok) override;
    QColor color(const QColor& initial, QWidget* parent) override;
};
