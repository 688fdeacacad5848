/*
 * Tests the window's tick-definition editor against a one-row SQLite table, answering each input
 * dialog and warning from a ScriptedPrompts script. One window and one connection, named by the
 * file path, are built once and shared by every data row. Each row gets a fresh model set to
 * "A,CHANGED". It then checks the returned text, the definition the model keeps and the exact
 * order and content of every prompt asked.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"

#include <QSqlDatabase>

#include <memory>

class TestTickEdit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<Lumivane> m_window;
    QString m_db;

private slots:
    void initTestCase()
    {
        m_workDir.reset(TestSupport::enterFreshWorkingDirectory());
        m_db = m_workDir->path() + "/ticks.sqlite";
        QVERIFY(TestSupport::execOnDatabase(m_db, {
            "CREATE TABLE t (A INTEGER, B INTEGER)", "INSERT INTO t VALUES (1, 2)" }));
        // The connection is named by the file path, the same string later passed as the database
        // argument of setQuery and removed again in cleanupTestCase.
        QSqlDatabase::addDatabase(SqliteDriver::Key, m_db).setDatabaseName(m_db);
        ScriptedPrompts quiet; // whatever the window asks while it is built stays unanswered
        m_window.reset(new Lumivane);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        QSqlDatabase::removeDatabase(m_db);
    }

    void edit_data()
    {
        // Script: a text answer per input dialog ("<cancel>" cancels); every rejected text is
        // followed by its warning, answered with "OK".
        QTest::addColumn<QStringList>("answers");
        // result is what editTickDefinition returns, empty whenever the definition is left
        // unchanged; definition is what the model holds afterwards.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("definition");

        QTest::newRow("cancelled") << QStringList { "<cancel>" } << "" << "A,CHANGED";
        QTest::newRow("same text") << QStringList { "A,CHANGED" } << "" << "A,CHANGED";
        QTest::newRow("empty text") << QStringList { "" } << "" << "A,CHANGED";
        QTest::newRow("accepted") << QStringList { "B,SAME" } << "B,SAME" << "B,SAME";
        QTest::newRow("invalid, then valid") << QStringList { "A,", "A,AND", "A,SAME,B,CHANGED,OR" }
            << "A,SAME,B,CHANGED,OR" << "A,SAME,B,CHANGED,OR";
        QTest::newRow("invalid, then cancelled") << QStringList { "B", "<cancel>" } << ""
            << "A,CHANGED";
    }

    void edit()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, result);
        QFETCH(QString, definition);

        AnimatedModel model;
        // An empty error string means setQuery took both the query and the starting definition.
        QCOMPARE(model.setQuery("SELECT A, B FROM t", "A,CHANGED", m_db), QString());

        ScriptedPrompts prompts;
        QStringList rejected;
        // Queues the answers in dialog order, each text answer followed at once by the warning
        // answer the window should need for it.
        for (const QString& answer : answers) {
            if (answer == "<cancel>") {
                prompts.answerText(QString(), false);
                continue;
            }
            prompts.answerText(answer);
            QList<TickToken> tokens;
            // Warnings are predicted with the same parser the model uses; empty text and the
            // unchanged "A,CHANGED" are expected to end the edit without a warning, as the "empty
            // text" and "same text" rows show.
            if (!answer.isEmpty() && answer != "A,CHANGED" && !PostfixTickDefinition::parse(answer, tokens)) {
                prompts.answerChoice(0);
                rejected << answer;
            }
        }

        QCOMPARE(m_window->editTickDefinition(&model), result);
        QCOMPARE(model.tickDefinition(), definition);
        // The model must stay valid in every row, since rejected texts never reach it.
        QVERIFY(model.tickDefinitionValid);
        QCOMPARE(prompts.unanswered, 0);

        // For "invalid, then cancelled", if the parser rejects "B", the script is text, warning
        // and cancelled text: 2 answers plus 1 rejection gives 3 prompts.
        QCOMPARE(prompts.asked.size(), answers.size() + rejected.size());
        int warning = 0;
        for (int i = 0; i < prompts.asked.size(); ++i) {
            const ScriptedPrompts::Asked& a = prompts.asked.at(i);
            if (a.kind == "text") {
                QCOMPARE(a.title, QString("Edit Postfix Tick Definition"));
                QCOMPARE(a.text, QString("Tick Definition"));
                QCOMPARE(a.initial, QString("A,CHANGED")); // the current definition each time
            } else {
                QCOMPARE(a.kind, QString("choice"));
                QCOMPARE(a.icon, QMessageBox::Warning);
                QCOMPARE(a.title, rejected.value(warning++));
                QCOMPARE(a.text, QString("Invalid Syntax"));
                QCOMPARE(a.buttons, QStringList { "OK" });
                // A warning may only come straight after the text prompt whose answer it rejects.
                QCOMPARE(prompts.asked.at(i - 1).kind, QString("text"));
            }
        }
        QCOMPARE(warning, rejected.size());
    }

    void noModel()
    {
        ScriptedPrompts prompts;
        // A null model returns an empty string without asking anything.
        QCOMPARE(m_window->editTickDefinition(nullptr), QString());
        QVERIFY(prompts.asked.isEmpty());
    }
};

LV_TEST_MAIN(TestTickEdit)
#include "test_tickedit.moc"
