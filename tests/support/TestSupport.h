#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "core/Prompts.h"
#include "core/DdsImagePlugin.h"
#include "core/SqliteDriver.h"

class QPlainTextEdit;
class XmlStateDocument;

#include <QApplication>
#include <QMenu>
#include <QtTest>

// Scripted answers for every prompt; records what was asked. A prompt with no scripted answer
// fails the test (by recording it) and answers "cancel", so no test ever hangs on a dialog.
class ScriptedPrompts : public Prompts
{
public:
    struct Asked
    {
        QString kind; // "message", "choice", "open", "save", "text", "item", "color"
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QStringList buttons; // choice labels, or items for "item"
        QMessageBox::StandardButtons standardButtons;
        QString initial; // initial text / directory
        QString filter;
        bool confirmOverwrite = true; // "save" prompts: whether the dialog asks itself
    };

    ScriptedPrompts();  // installs itself
    ~ScriptedPrompts() override; // restores the real dialogs

    // Answers, consumed in order by the next prompt of any kind.
    void answerButton(QMessageBox::StandardButton button);
    void answerChoice(int index);
    void answerText(const QString& text, bool ok = true); // text, item, open, save
    void answerColor(const QColor& color);

    QList<Asked> asked;
    int unanswered = 0; // prompts that found no answer waiting
    QStringList titles() const;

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

private:
    struct Answer
    {
        QVariant value;
        bool ok = true;
    };
    bool next(Answer& answer);
    QList<Answer> m_answers;
};

namespace TestSupport {
// Makes a fresh temporary folder the working directory, seeded with the run-time data
// (Resources/, Shaders/, ScatterPlot/, Layouts/, Projects/) of the build. Keep the returned object alive.
QTemporaryDir* enterFreshWorkingDirectory();

// Writes a small SQLite database shaped like the logger's output: "functionCalls",
// "defaultPacketLogTable" and "defaultNetworkStatisticsTable", each with "TimestampNumeric",
// "AutoTickCount" and "AutoIPAddress" columns and `rows` rows (timestamps 0, 10, 20, ...).
// Returns false on failure.
bool writeLoggerDatabase(const QString& path, int rows = 20);

// The line shown at the top of a text edit: its number from 0 and its text, "3: Name".
QString topShownLine(const QPlainTextEdit* edit);

// Runs statements on a fresh SQLite file (its own connection, removed afterwards).
bool execOnDatabase(const QString& path, const QStringList& statements);

// Opens the connection named after a loaded database file, which bare view windows (without a
// query container) read through: the earlier programs' loading only probes the file.
bool openFileConnection(const QString& path);

// Checks the keys a one-query view window's saved state begins with: the header keys, then
// "databaseNames" and "queries" holding its one pair. Check QTest::currentTestFailed() after it.
void verifyViewWindowHeader(XmlStateDocument& document, int typeId, const QString& title,
    const QString& databaseName, const QString& query);

// Installs the build whose libraries the test links (the newest program's parts for its
// tests, nothing for tests of the libraries below the programs). Called by LV_TEST_MAIN.
void installBuild();

// Fails on Qt warnings that mean a broken connection (for instance a slot named after a
// signal that does not exist). Call once in main() before the tests run.
void installStrictMessageHandler();

// Waits until `window` is exposed and fails the running test when it is not; for helpers that
// return a value and so cannot use QVERIFY themselves.
inline void verifyExposed(QWidget* window)
{
    QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(window->metaObject()->className()));
}

// Opens `menu` as a popup and clicks `action` in it, as a user picks a menu item; false when the
// menu does not show or does not hold the action.
inline bool clickMenuItem(QMenu* menu, QAction* action)
{
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    const QRect item = menu->actionGeometry(action);
    if (!item.isValid()) {
        menu->hide();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
    return true;
}
}

// QTEST_MAIN with the strict message handler and the driver key registered.
#define LV_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                           \
    {                                                                                         \
        QApplication app(argc, argv);                                                         \
        TestSupport::installStrictMessageHandler();                                           \
        TestSupport::installBuild();                                                          \
        SqliteDriver::registerDriver();                                                       \
        DdsImagePlugin::registerReader();                                                     \
        TestClass tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                            \
        return QTest::qExec(&tc, argc, argv);                                                 \
    }
