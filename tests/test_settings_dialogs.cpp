/*
 * Exercises the startup tips dialog, the saved application settings file and the project settings
 * dialog against a real main window. Each test runs in a fresh working directory. There, init
 * writes solid green and red icons into Resources and builds a main window whose startup tips have
 * been removed. Cleanup deletes that window before leaving and removing the directory. Settings
 * reach the dialog through setSettings on the main window, and openSettings calls the
 * edit-settings slot directly and then looks the dialog up as a child of the window.
 * AppSettings.xml lives in the working directory as an AppSettings root holding one typed
 * showTipsOnStartup element.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/xml/XmlStateDocument.h"
#include "widgets/SettingsScreen.h"
#include "widgets/StartupTips.h"

#include <QDomDocument>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Writes a 16 by 16 image of one colour, so any pixel of it tells which file was loaded; a failed
// save is recorded, though QVERIFY returns only from this helper and the caller carries on.
void writeIcon(const QString& path, const QColor& color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

QColor iconColor(const QAbstractButton* button)
{
    return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Returns a null element when the file cannot be opened or parsed, so the callers' tagName and
// attribute comparisons fail on empty strings instead of crashing.
QDomElement rootOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QDomElement();
    QDomDocument document;
    if (!document.setContent(&file))
        return QDomElement();
    return document.documentElement();
}

// Defaults with three fields changed; every other field keeps its default, which
// dialogShowsSettings relies on when it expects Color, Magnitude and Intensity and the default
// packet log query.
ProjectSettings changedSettings()
{
    ProjectSettings s;
    s.setDefaults();
    s.columnLists[ProjectSettings::X] = QStringList { "Left", "Right" };
    s.functionCallQuery = "SELECT 1";
    s.postfixTickDefinition = "AutoTickCount,CHANGED";
    return s;
}

}

class TestSettingsDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tipsOrder_data();
    void tipsOrder();
    void tipsCheckBoxUpdatesMainWindowFlag();
    void appSettingsRoundTrip();
    void appSettingsMissingOrWithoutKey_data();
    void appSettingsMissingOrWithoutKey();
    void noTipsWhenAppSettingsSaySo();

    void dialogShowsSettings();
    void tickDefinitionIcon();
    void okStoresEditsInOrder();
    void okKeepsPreviousTickDefinitionWhenInvalid();
    void listTextLines_data();
    void listTextLines();
    void cancelChangesNothingButMarksModified();
    void listsShowTheirFirstLine();
    void lineEditsShowTheStartOfTheirText();

private:
    Lumivane* newMainWindow();
    SettingsScreen* openSettings();
    // The main window shown with `settings`, and its settings dialog opened over it.
    SettingsScreen* showSettings(const ProjectSettings& settings);

    // Made the working directory by init and deleted in cleanup.
    QTemporaryDir* m_dir = nullptr;
    // Scripted prompt answers; cleanup requires its unanswered count to be zero.
    ScriptedPrompts* m_prompts = nullptr;
    // Also installed as g_mainWindow and as the WindowHost instance, and cleared from both after
    // it is deleted.
    Lumivane* m_main = nullptr;
};

void TestSettingsDialogs::init()
{
    // Relative paths below, and the AppSettings.xml the tests read, resolve inside this fresh
    // directory.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    QDir().mkpath("Resources");
    // Both icon files exist before any settings dialog opens; iconColor tells them apart.
    writeIcon("Resources/ok.png", Qt::green);
    writeIcon("Resources/notok.png", Qt::red);
    m_prompts = new ScriptedPrompts;
    m_main = newMainWindow();
    // Both globals point at the new window; cleanup resets them after deleting it so neither is
    // left dangling.
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
}

void TestSettingsDialogs::cleanup()
{
    // Deleting the window writes AppSettings.xml, so this has to happen while the temporary
    // directory is still current.
    delete m_main;
    m_main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    // Checked after the window is gone, so prompts raised while it is destroyed are counted too.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // Leaves the temporary directory before deleting it, so the directory removed is not the
    // current one.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

Lumivane* TestSettingsDialogs::newMainWindow()
{
    // The constructor can create StartupTips children, depending on the saved settings; deleting
    // every one keeps them out of the tests.
    auto* window = new Lumivane;
    for (StartupTips* tips : window->findChildren<StartupTips*>())
        delete tips;
    return window;
}

SettingsScreen* TestSettingsDialogs::showSettings(const ProjectSettings& settings)
{
    // Set before the dialog opens so the dialog starts with them; the function returns null when
    // either window is not exposed in time, and callers check that with QVERIFY.
    m_main->setSettings(settings);
    m_main->show();
    if (!QTest::qWaitForWindowExposed(m_main))
        return nullptr;
    SettingsScreen* dialog = openSettings();
    return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
}

SettingsScreen* TestSettingsDialogs::openSettings()
{
    // Calls the slot directly, not through a menu; the dialog is then found as a child of the main
    // window, null if none was created.
    m_main->on_actionEditSettings_activated();
    return m_main->findChild<SettingsScreen*>();
}

void TestSettingsDialogs::tipsOrder_data()
{
    QTest::addColumn<QString>("clicks"); // n = Next, p = Previous
    QTest::addColumn<QList<int>>("shown");
    // Next moves down modulo four, 0 to 3, 2, 1 and back to 0, and Previous counts up; the mixed
    // row goes 0 to 3, then 0, then 1.
    QTest::newRow("next goes down and wraps") << "nnnn" << QList<int> { 3, 2, 1, 0 };
    QTest::newRow("previous goes up and wraps") << "pppp" << QList<int> { 1, 2, 3, 0 };
    QTest::newRow("mixed") << "npp" << QList<int> { 3, 0, 1 };
}

void TestSettingsDialogs::tipsOrder()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, shown);
    StartupTips tips(m_main);
    // A new tips dialog starts at tip 0, whose text is fixed, with the startup check box on.
    QCOMPARE(tips.tipIndex(), 0);
    QCOMPARE(tips.textBrowser->toPlainText(),
        QString("Press F1 and click to get context sensitive help"));
    QVERIFY(tips.showTipsOnStartupCheckBox->isChecked());
    for (int i = 0; i < clicks.size(); ++i) {
        QPushButton* button
            = clicks.at(i) == 'n' ? tips.nextTipPushButton : tips.previousTipPushButton;
        QTest::mouseClick(button, Qt::LeftButton);
        // Every other tip's text comes from tipText with the manual address, so the expected text
        // follows the index.
        QCOMPARE(tips.tipIndex(), shown.at(i));
        QCOMPARE(tips.textBrowser->toPlainText(),
            StartupTips::tipText(shown.at(i), Lumivane::manualAddress()));
    }
    // Tip 1 ends with whatever address is passed in.
    QVERIFY(StartupTips::tipText(1, "http://x/").endsWith("located at http://x/"));
}

void TestSettingsDialogs::tipsCheckBoxUpdatesMainWindowFlag()
{
    QVERIFY(m_main->showTipsOnStartup());
    auto* tips = new StartupTips(m_main);
    // Closing then deletes the dialog, and the guard turns null once that deferred delete has run.
    tips->setAttribute(Qt::WA_DeleteOnClose);
    tips->show();
    QPointer<StartupTips> guard(tips);
    // Each click changes the main window flag at once, not on close: off, on, then off again.
    tips->showTipsOnStartupCheckBox->click();
    QVERIFY(!m_main->showTipsOnStartup());
    tips->showTipsOnStartupCheckBox->click();
    QVERIFY(m_main->showTipsOnStartup());
    tips->showTipsOnStartupCheckBox->click();
    QTest::mouseClick(tips->closePushButton, Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    // Closing does not reset the flag left off by the third click.
    QVERIFY(!m_main->showTipsOnStartup());
}

void TestSettingsDialogs::appSettingsRoundTrip()
{
    m_main->setShowTipsOnStartup(false);
    delete m_main; // writes the file
    m_main = nullptr;
    // The saved file has an AppSettings root and a showTipsOnStartup element typed bool, whose
    // value is 0 for false and, below, 1 for true.
    const QDomElement root = rootOfFile("AppSettings.xml");
    QCOMPARE(root.tagName(), QString("AppSettings"));
    const QDomElement flag = root.firstChildElement("showTipsOnStartup");
    QCOMPARE(flag.attribute("type"), QString("bool"));
    QCOMPARE(flag.attribute("value"), QString("0"));

    // A new window reads the file back, so the false flag survives; the globals are set again
    // because the old window was deleted.
    m_main = newMainWindow();
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    QVERIFY(!m_main->showTipsOnStartup());
    m_main->setShowTipsOnStartup(true);
    m_main->saveAppSettings();
    QCOMPARE(rootOfFile("AppSettings.xml").firstChildElement("showTipsOnStartup").attribute("value"),
        QString("1"));
}

void TestSettingsDialogs::appSettingsMissingOrWithoutKey_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("expected");
    // A missing file, a missing key or a value of 2 leave the flag true; only the 0 row turns it
    // off.
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("no key") << QByteArray("<!DOCTYPE Lumivane1>\n<AppSettings/>\n") << true;
    QTest::newRow("value 2")
        << QByteArray("<AppSettings><showTipsOnStartup type=\"bool\" value=\"2\"/></AppSettings>")
        << true;
    QTest::newRow("value 0")
        << QByteArray("<AppSettings><showTipsOnStartup type=\"bool\" value=\"0\"/></AppSettings>")
        << false;
}

void TestSettingsDialogs::appSettingsMissingOrWithoutKey()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    // Makes sure the no-file row starts without AppSettings.xml.
    QFile::remove("AppSettings.xml");
    if (!content.isEmpty()) {
        QFile file("AppSettings.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Setting the flag true first means the true rows pass whether loading keeps the current value
    // or sets it.
    m_main->setShowTipsOnStartup(true);
    m_main->loadAppSettings();
    QCOMPARE(m_main->showTipsOnStartup(), expected);
}

void TestSettingsDialogs::noTipsWhenAppSettingsSaySo()
{
    m_main->setShowTipsOnStartup(false);
    m_main->saveAppSettings();
    // A second window loads the file just written in its constructor and, with the flag off,
    // creates no StartupTips child.
    Lumivane other;
    QVERIFY(!other.findChild<StartupTips*>());
    QVERIFY(!other.showTipsOnStartup());
}

void TestSettingsDialogs::dialogShowsSettings()
{
    m_main->setSettings(changedSettings());
    m_main->setShowTipsOnStartup(false);
    SettingsScreen* dialog = openSettings();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The dialog opens modal and deletes itself on close, which later tests rely on when they wait
    // for their guard to turn null.
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->windowTitle(), QString("SettingsScreen"));
    // List settings appear one entry per line.
    QCOMPARE(dialog->defaultXColumnsTextEdit->toPlainText(), QString("Left\nRight"));
    QCOMPARE(dialog->defaultColorColumnPlainTextEdit->toPlainText(), QString("Color"));
    QCOMPARE(dialog->defaultSymbolMagnitudeColumnsTextEdit->toPlainText(),
        QString("Magnitude\nIntensity"));
    QCOMPARE(dialog->defaultFunctionCallQueryLineEdit->text(), QString("SELECT 1"));
    QCOMPARE(dialog->defaultPacketLogQueryLineEdit->text(),
        QString("SELECT * FROM defaultPacketLogTable"));
    QCOMPARE(dialog->postfixTickDefinitionLineEdit->text(), QString("AutoTickCount,CHANGED"));
    QVERIFY(!dialog->showTipsOnStartupCheckbox->isChecked());
    // The definition from changedSettings is valid, so the button shows the green icon.
    QCOMPARE(iconColor(dialog->postfixTickDefinitionOKToolButton), QColor(Qt::green));
    dialog->close();
}

void TestSettingsDialogs::tickDefinitionIcon()
{
    SettingsScreen* dialog = openSettings();
    QVERIFY(dialog);
    QLineEdit* edit = dialog->postfixTickDefinitionLineEdit;
    // Selecting all first makes the typed text replace the old one; the icon follows the text as
    // it is typed, giving red for AND,AND and green for AutoTickCount,SAME.
    edit->selectAll();
    QTest::keyClicks(edit, "AND,AND");
    QCOMPARE(iconColor(dialog->postfixTickDefinitionOKToolButton), QColor(Qt::red));
    edit->selectAll();
    QTest::keyClicks(edit, "AutoTickCount,SAME");
    QCOMPARE(iconColor(dialog->postfixTickDefinitionOKToolButton), QColor(Qt::green));
    dialog->close();
}

void TestSettingsDialogs::okStoresEditsInOrder()
{
    m_main->setModified(false);
    SettingsScreen* dialog = openSettings();
    // Opening the dialog alone marks the project modified.
    QVERIFY(m_main->isModified());
    QPointer<SettingsScreen> guard(dialog);
    dialog->defaultYColumnsTextEdit->setPlainText("Height\n\n  Indented\n");
    dialog->defaultZColumnsTextEdit->clear();
    dialog->defaultNetworkStatisticsQueryLineEdit->setText("SELECT 2");
    dialog->postfixTickDefinitionLineEdit->setText("AutoIPAddress,CHANGED");
    dialog->showTipsOnStartupCheckbox->setChecked(false);
    // Nothing reaches the main window before OK.
    QCOMPARE(m_main->settings().networkStatisticsQuery,
        QString("SELECT * FROM defaultNetworkStatisticsTable"));
    dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(guard.isNull());

    const ProjectSettings& s = m_main->settings();
    // The blank line is dropped and the leading spaces are kept; the cleared list becomes empty
    // and the untouched X list keeps its four default entries.
    QCOMPARE(s.columnLists[ProjectSettings::Y], (QStringList { "Height", "  Indented" }));
    QVERIFY(s.columnLists[ProjectSettings::Z].isEmpty());
    QCOMPARE(s.columnLists[ProjectSettings::X],
        (QStringList { "PositionX", "X", "TimestampNumeric", "Timestamp" }));
    QCOMPARE(s.networkStatisticsQuery, QString("SELECT 2"));
    QCOMPARE(s.postfixTickDefinition, QString("AutoIPAddress,CHANGED"));
    // The check box reaches the main window flag on OK as well.
    QVERIFY(!m_main->showTipsOnStartup());
}

void TestSettingsDialogs::okKeepsPreviousTickDefinitionWhenInvalid()
{
    SettingsScreen* dialog = openSettings();
    QPointer<SettingsScreen> guard(dialog);
    // CHANGED alone is rejected, so OK keeps the default definition checked below while still
    // storing the packet log query.
    dialog->postfixTickDefinitionLineEdit->setText("CHANGED");
    dialog->defaultPacketLogQueryLineEdit->setText("SELECT 3");
    dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(m_main->settings().postfixTickDefinition,
        QString("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"));
    QCOMPARE(m_main->settings().packetLogQuery, QString("SELECT 3"));
}

void TestSettingsDialogs::listTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // listFromText drops empty lines but keeps spaces and tabs inside lines, and setListText
    // followed by listFromText gives back the same list.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blank lines dropped") << "\na\n\nb\n" << QStringList { "a", "b" };
    QTest::newRow("blanks kept") << " a \n\tb" << QStringList { " a ", "\tb" };
}

void TestSettingsDialogs::listTextLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QPlainTextEdit edit;
    edit.setPlainText(text);
    QCOMPARE(SettingsScreen::listFromText(&edit), names);
    SettingsScreen::setListText(&edit, names);
    QCOMPARE(SettingsScreen::listFromText(&edit), names);
}

void TestSettingsDialogs::cancelChangesNothingButMarksModified()
{
    // Compared field by field afterwards, since the cancelled dialog must leave each list and
    // query as it was.
    const ProjectSettings before = changedSettings();
    m_main->setSettings(before);
    m_main->setModified(false);
    SettingsScreen* dialog = openSettings();
    QPointer<SettingsScreen> guard(dialog);
    dialog->defaultXColumnsTextEdit->setPlainText("Other");
    dialog->defaultFunctionCallQueryLineEdit->setText("SELECT 9");
    dialog->showTipsOnStartupCheckbox->setChecked(false);
    dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
    QTRY_VERIFY(guard.isNull());
    const ProjectSettings& s = m_main->settings();
    for (int i = 0; i < ProjectSettings::ColumnListCount; ++i)
        QCOMPARE(s.columnLists[i], before.columnLists[i]);
    QCOMPARE(s.functionCallQuery, before.functionCallQuery);
    QCOMPARE(s.postfixTickDefinition, before.postfixTickDefinition);
    // The cleared check box is not applied either, yet the project stays modified because opening
    // the dialog marked it.
    QVERIFY(m_main->showTipsOnStartup());
    QVERIFY(m_main->isModified());
}

void TestSettingsDialogs::listsShowTheirFirstLine()
{
    ProjectSettings settings = m_main->settings();
    for (int list = 0; list < ProjectSettings::ColumnListCount; ++list) {
        // Twelve extra entries make every list taller than its edit, so each gets a scroll range
        // and its scroll position matters.
        for (int i = 0; i < 12; ++i)
            settings.columnLists[list] << QString("Extra%1").arg(i);
    }
    SettingsScreen* dialog = showSettings(settings);
    QVERIFY(dialog);
    // This program edits the colour column as a list.
    QVERIFY(!dialog->defaultColorLineEdit);
    const QList<QPlainTextEdit*> edits = dialog->findChildren<QPlainTextEdit*>();
    // One plain text edit per column list, colour included.
    QCOMPARE(edits.size(), int(ProjectSettings::ColumnListCount));
    for (QPlainTextEdit* edit : edits) {
        QVERIFY2(edit->isVisible(), qPrintable(edit->objectName()));
        QVERIFY(edit->verticalScrollBar()->maximum() > 0);
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        QVERIFY2(TestSupport::topShownLine(edit).startsWith("0: "), qPrintable(edit->objectName()));
    }
    QCOMPARE(TestSupport::topShownLine(dialog->defaultYColumnsTextEdit),
        "0: " + settings.columnLists[ProjectSettings::Y].first());
    dialog->close();
}

void TestSettingsDialogs::lineEditsShowTheStartOfTheirText()
{
    ProjectSettings settings = m_main->settings();
    // Thirty repeats make each text far wider than its edit.
    const QString tail = QString(", Column").repeated(30) + " FROM functionCalls";
    settings.functionCallQuery = "SELECT Function" + tail;
    settings.packetLogQuery = "SELECT Packet" + tail;
    settings.networkStatisticsQuery = "SELECT Statistics" + tail;
    settings.postfixTickDefinition = "AutoIPAddress,SAME" + QString(",AutoTickCount,CHANGED,AND").repeated(8);
    SettingsScreen* dialog = showSettings(settings);
    QVERIFY(dialog);
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    // The three query edits and the tick definition edit.
    QCOMPARE(edits.size(), 4);
    for (QLineEdit* edit : edits) {
        // Each text is longer than its edit; the edit shows where it begins.
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width(),
            qPrintable(edit->objectName()));
        // A cursor at 0 with its rectangle near the left edge means the edit shows the start of
        // its text, not the end.
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY2(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 12,
            qPrintable(edit->objectName()));
    }
    dialog->close();
}

LV_TEST_MAIN(TestSettingsDialogs)
#include "test_settings_dialogs.moc"
