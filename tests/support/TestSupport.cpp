/*
 * Stands in for every user dialog with a queue of scripted answers, and gives tests helpers for a
 * seeded temporary working directory, small SQLite files and a fatal check on broken signal
 * connections. Each prompt method records what it was asked in `asked` before taking the oldest
 * queued answer through next(), so answers must be queued in the order the code under test asks,
 * whatever their kind. When the queue is empty, next() counts the prompt in `unanswered`, and
 * message() and choice() take that count back when the dialog offers a single button. The database
 * helpers use their own named Qt SQL connections.
 */
#include "TestSupport.h"

#include "core/ISaveableWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

// The instance is registered through Prompts::setInstance for its lifetime; the destructor passes
// nullptr rather than any earlier instance, so two ScriptedPrompts objects should not overlap.
ScriptedPrompts::ScriptedPrompts() { Prompts::setInstance(this); }
ScriptedPrompts::~ScriptedPrompts() { Prompts::setInstance(nullptr); }

// Buttons are queued as their int value so every kind of answer fits the one QVariant queue;
// message() casts it back.
void ScriptedPrompts::answerButton(QMessageBox::StandardButton button)
{
    m_answers.append({ QVariant(int(button)), true });
}
void ScriptedPrompts::answerChoice(int index) { m_answers.append({ QVariant(index), true }); }
// ok=false scripts a cancelled dialog: text() and item() then set *ok false and return an empty
// string, and the file prompts return an empty path.
void ScriptedPrompts::answerText(const QString& text, bool ok)
{
    m_answers.append({ QVariant(text), ok });
}
void ScriptedPrompts::answerColor(const QColor& color) { m_answers.append({ QVariant(color), true }); }

// Titles in asking order, so a test can compare a whole dialog sequence in one QCOMPARE; for file
// prompts the title is the caption.
QStringList ScriptedPrompts::titles() const
{
    QStringList result;
    for (const Asked& a : asked)
        result.append(a.title);
    return result;
}

// First in, first out. An empty queue raises `unanswered` and leaves `answer` untouched, and each
// caller falls back to its own cancel value.
bool ScriptedPrompts::next(Answer& answer)
{
    if (m_answers.isEmpty()) {
        ++unanswered;
        return false;
    }
    answer = m_answers.takeFirst();
    return true;
}

// The prompt is recorded before any answer is looked up, so unanswered prompts still appear in
// `asked` and titles().
QMessageBox::StandardButton ScriptedPrompts::message(QMessageBox::Icon icon, QWidget*,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton)
{
    Asked a;
    a.kind = "message";
    a.icon = icon;
    a.title = title;
    a.text = text;
    a.standardButtons = buttons;
    asked.append(a);
    Answer answer;
    if (!next(answer)) {
        // Unscripted information boxes just get their only button.
        if (buttons == QMessageBox::Ok || buttons == QMessageBox::Yes) {
            --unanswered;
            return static_cast<QMessageBox::StandardButton>(int(buttons));
        }
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::NoButton;
    }
    // A scripted value is returned as it stands, even when the box did not offer that button, and
    // an index queued with answerChoice is read here as a button value.
    return static_cast<QMessageBox::StandardButton>(answer.value.toInt());
}

int ScriptedPrompts::choice(QMessageBox::Icon icon, QWidget*, const QString& title,
    const QString& text, const QStringList& buttons)
{
    Asked a;
    a.kind = "choice";
    a.icon = icon;
    a.title = title;
    a.text = text;
    a.buttons = buttons;
    asked.append(a);
    Answer answer;
    // As in message(): an unscripted choice with one label is answered 0 and not counted; with
    // more labels it returns -1 and stays counted.
    if (!next(answer)) {
        if (buttons.size() == 1) {
            --unanswered;
            return 0;
        }
        return -1;
    }
    return answer.value.toInt();
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString& dir,
    const QString& filter)
{
    Asked a;
    a.kind = "open";
    a.title = caption;
    a.initial = dir;
    a.filter = filter;
    asked.append(a);
    Answer answer;
    // No answer and an answer scripted with ok=false both give an empty path.
    if (!next(answer) || !answer.ok)
        return QString();
    return answer.value.toString();
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString& dir,
    const QString& filter, OverwriteCheck overwriteCheck)
{
    Asked a;
    a.kind = "save";
    a.title = caption;
    a.initial = dir;
    a.filter = filter;
    // Only recorded so tests can check whether the caller left the overwrite question to the
    // dialog; the answer does not depend on it.
    a.confirmOverwrite = overwriteCheck == ConfirmOverwrite;
    asked.append(a);
    Answer answer;
    if (!next(answer) || !answer.ok)
        return QString();
    return answer.value.toString();
}

QString ScriptedPrompts::text(QWidget*, const QString& title, const QString& label,
    QLineEdit::EchoMode, const QString& initial, bool* ok)
{
    Asked a;
    a.kind = "text";
    a.title = title;
    a.text = label;
    a.initial = initial;
    asked.append(a);
    Answer answer;
    // The ok pointer may be null; when given it is false both for a missing answer and for a
    // scripted cancel.
    const bool answered = next(answer);
    if (ok)
        *ok = answered && answer.ok;
    return answered && answer.ok ? answer.value.toString() : QString();
}

QString ScriptedPrompts::item(QWidget*, const QString& title, const QString& label,
    const QStringList& items, int current, bool, bool* ok)
{
    Asked a;
    a.kind = "item";
    a.title = title;
    a.text = label;
    a.buttons = items;
    // QList::value gives an empty string for a current index out of range, such as -1.
    a.initial = items.value(current);
    asked.append(a);
    Answer answer;
    const bool answered = next(answer);
    if (ok)
        *ok = answered && answer.ok;
    return answered && answer.ok ? answer.value.toString() : QString();
}

QColor ScriptedPrompts::color(const QColor& initial, QWidget*)
{
    Asked a;
    a.kind = "color";
    a.initial = initial.name();
    asked.append(a);
    Answer answer;
    // No answer gives an invalid QColor; the answer's ok flag is not consulted here.
    if (!next(answer))
        return QColor();
    return answer.value.value<QColor>();
}

namespace TestSupport {

// Copies recursively; a missing source is skipped without error, and QFile::copy does not
// overwrite a file already at the destination.
static void copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists())
        return;
    QDir().mkpath(to);
    for (const QFileInfo& info : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyTree(info.absoluteFilePath(), to + "/" + info.fileName());
        else
            QFile::copy(info.absoluteFilePath(), to + "/" + info.fileName());
    }
}

// The caller owns the returned QTemporaryDir, whose deletion removes the folder. With LV_RUN_DIR
// unset the folder starts empty. The working directory changes only after seeding, so relative
// paths in the code under test resolve inside the copy.
QTemporaryDir* enterFreshWorkingDirectory()
{
    auto* dir = new QTemporaryDir;
    const QString runDir = QString::fromUtf8(qgetenv("LV_RUN_DIR"));
    if (!runDir.isEmpty()) {
        for (const char* sub : { "Resources", "Shaders", "ScatterPlot", "Layouts", "Projects" })
            copyTree(runDir + "/" + sub, dir->path() + "/" + sub);
    }
    QDir::setCurrent(dir->path());
    return dir;
}

// The connection is named by the file path itself, so a second call for the same file reuses that
// connection and only reports whether it is open.
bool openFileConnection(const QString& path)
{
    if (QSqlDatabase::contains(path))
        return QSqlDatabase::database(path).isOpen();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", path);
    db.setDatabaseName(path);
    return db.open();
}

bool execOnDatabase(const QString& path, const QStringList& statements)
{
    // A fresh UUID name keeps this connection apart from the path-named ones of openFileConnection
    // and from earlier calls.
    const QString name = "testsupport-" + QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        db.transaction();
        QSqlQuery q(db);
        // Stops at the first failing statement and logs it with the driver's error text; the
        // statements before it are still committed, and false is returned.
        for (const QString& s : statements) {
            if (!q.exec(s)) {
                qWarning("execOnDatabase: %s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                ok = false;
                break;
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString topShownLine(const QPlainTextEdit* edit)
{
    // (1,1) is in viewport coordinates, so this is the first visible block and changes with
    // scrolling; blockNumber counts from 0.
    const QTextBlock block = edit->cursorForPosition(QPoint(1, 1)).block();
    return QString("%1: %2").arg(block.blockNumber()).arg(block.text());
}

bool writeLoggerDatabase(const QString& path, int rows)
{
    QStringList s;
    s << "CREATE TABLE functionCalls (FunctionCallFriendlyText TEXT, SourceFile TEXT, "
         "SourceLine INTEGER, AutoTickCount INTEGER, AutoIPAddress TEXT, TimestampNumeric REAL)";
    s << "CREATE TABLE defaultPacketLogTable (Direction TEXT, BitsUsed INTEGER, "
         "AutoTickCount INTEGER, AutoIPAddress TEXT, TimestampNumeric REAL, Timestamp TEXT)";
    s << "CREATE TABLE defaultNetworkStatisticsTable (BytesSent INTEGER, BytesReceived INTEGER, "
         "PacketLoss DOUBLE, AutoTickCount INTEGER, AutoIPAddress TEXT, TimestampNumeric REAL)";
    for (int i = 0; i < rows; ++i) {
        // Two consecutive rows share a tick and alternate addresses, so each address has one row
        // per tick.
        const int tick = i / 2;
        const QString ip = (i % 2) ? "'10.0.0.2'" : "'10.0.0.1'";
        const QString ts = QString::number(i * 10);
        s << QString("INSERT INTO functionCalls VALUES ('Update%1', 'game.cpp', %2, %3, %4, %5)")
                 .arg(i).arg(100 + i).arg(tick).arg(ip, ts);
        // The two-argument arg fills %4 and %5 at once, and the Timestamp text reuses %5, giving
        // for example 'T30'.
        s << QString("INSERT INTO defaultPacketLogTable VALUES ('%1', %2, %3, %4, %5, 'T%5')")
                 .arg(i % 3 ? "Send" : "Receive").arg(64 * (i + 1)).arg(tick).arg(ip, ts);
        s << QString("INSERT INTO defaultNetworkStatisticsTable VALUES (%1, %2, %3, %4, %5, %6)")
                 .arg(1000 + i * 7).arg(900 + i * 5).arg(i * 0.01).arg(tick).arg(ip, ts);
    }
    return execOnDatabase(path, s);
}

// Whatever handler was installed before, so every message still reaches it after the check.
static QtMessageHandler g_previousHandler = nullptr;

// Only these three connection texts reach qFatal; every other message goes on to the previous
// handler unchanged.
static void strictHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (msg.contains("No matching signal for") || msg.contains("QObject::connect: No such")
        || msg.contains("QObject::connect: Cannot connect")) {
        qFatal("Broken signal connection: %s", qPrintable(msg));
    }
    if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

void installStrictMessageHandler()
{
    // Gives Qt a runtime directory when the environment has none; the static QTemporaryDir keeps
    // that path valid until the process exits.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    // Meant to run once: a second call would store strictHandler as its own previous handler.
    g_previousHandler = qInstallMessageHandler(strictHandler);
}

}
