/*
 * Tests PostfixTickDefinition, which parses a comma-separated postfix expression of names and the
 * CHANGED, SAME, AND and OR keywords into tokens, binds the names to model columns and decides for
 * a pair of rows whether the expression holds. A small SQLite table supplies the rows, and each
 * test builds a QSqlQueryModel over it. A definition has to be set and then resolved against a
 * model before evaluate or findTickRow is called. CountingModel records which columns evaluation
 * actually reads.
 */
#include "support/TestSupport.h"

#include "core/PostfixTickDefinition.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

// Records the columns whose cells were read.
class CountingModel : public QSqlQueryModel
{
public:
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        // Recorded before delegating, so every data() call through this model counts, whatever the
        // role.
        readColumns << index.column();
        return QSqlQueryModel::data(index, role);
    }
    // mutable because data() is const; tests clear it just before the step they measure.
    mutable QList<int> readColumns;
};

// Renders tokens as text so parse results compare as one string; an unexpected token type shows as
// "?".
static QString describe(const QList<TickToken>& tokens)
{
    QStringList parts;
    for (const TickToken& token : tokens) {
        switch (token.type) {
        case TokenChanged: parts << "changed:" + token.text; break;
        case TokenSame: parts << "same:" + token.text; break;
        case TokenColumn: parts << "column:" + token.text; break;
        case TokenAnd: parts << "and"; break;
        case TokenOr: parts << "or"; break;
        default: parts << "?"; break;
        }
    }
    return parts.join(' ');
}

class TestTickDefinition : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QString m_connection = "tickdefinition";

private slots:
    void initTestCase()
    {
        // A and B for the operands, T for tick runs. Column V has no declared type, so each
        // cell keeps the storage class it was written with.
        const QString path = m_dir.path() + "/ticks.sqlite";
        QVERIFY(TestSupport::execOnDatabase(path, {
            "CREATE TABLE t (A INTEGER, B INTEGER, V, T INTEGER)",
            "INSERT INTO t VALUES (1, 1, 1, 1)",
            "INSERT INTO t VALUES (2, 1, 1, 1)",
            "INSERT INTO t VALUES (1, 1, '1', 1)",
            "INSERT INTO t VALUES (2, 2, 1.0, 2)",
            "INSERT INTO t VALUES (1, 2, NULL, 2)",
            "INSERT INTO t VALUES (1, 1, NULL, 3)",
            "INSERT INTO t VALUES (1, 1, 2, 3)" }));
        // A named connection, so every test fetches the same database with
        // QSqlDatabase::database(m_connection).
        QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, m_connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(m_connection).close();
        // The handle from the line above is a temporary that is already gone, so removeDatabase
        // finds the connection unused.
        QSqlDatabase::removeDatabase(m_connection);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("tokens");

        // Rules pinned by the rows: keywords match only as whole fields (any case), names keep
        // their case and blanks, empty fields are dropped, and a name without CHANGED or SAME
        // becomes a column token that only an AND or OR may consume.
        QTest::newRow("same and changed") << "AutoIPAddress,SAME,AutoTickCount,CHANGED,AND" << true
            << "same:AutoIPAddress changed:AutoTickCount and";
        QTest::newRow("keywords ignore case, names keep it")
            << "autoipaddress,same,AutoTickCount,changed,and" << true
            << "same:autoipaddress changed:AutoTickCount and";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("trailing comma") << "A,CHANGED," << true << "changed:A";
        QTest::newRow("doubled comma") << "A,,SAME" << true << "same:A";
        QTest::newRow("blanks belong to the name") << " A ,CHANGED" << true << "changed: A ";
        QTest::newRow("bare column operand") << "A,B,CHANGED,AND" << true << "column:A changed:B and";
        QTest::newRow("nested") << "A,CHANGED,B,SAME,OR,C,CHANGED,AND" << true
            << "changed:A same:B or changed:C and";
        // Unlike the empty string, text made only of commas is rejected.
        QTest::newRow("only commas") << ",,," << false << "";
        QTest::newRow("operator with one operand") << "A,CHANGED,AND" << false << "";
        QTest::newRow("two operands left") << "A,CHANGED,B,SAME" << false << "";
        QTest::newRow("bare column alone") << "A" << false << "";
        QTest::newRow("bare columns") << "A,B" << false << "";
        QTest::newRow("keyword with a blank is a column") << "A, CHANGED" << false << "";
        QTest::newRow("CHANGED first") << "CHANGED" << false << "";
        QTest::newRow("SAME after operand") << "A,CHANGED,SAME" << false << "";
        QTest::newRow("operator after bare column") << "A,CHANGED,B,AND" << false << "";
        QTest::newRow("operator alone") << "OR" << false << "";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, tokens);
        // Starts with one junk token, so a valid parse has to replace the list rather than append
        // to it; the "empty" row expects no tokens at all.
        QList<TickToken> parsed { TickToken() };
        QCOMPARE(PostfixTickDefinition::parse(text, parsed), valid);
        if (valid)
            QCOMPARE(describe(parsed), tokens);

        // A rejected definition must leave the earlier text and tokens in place, checked against
        // "X,SAME".
        PostfixTickDefinition definition;
        QVERIFY(definition.setDefinition("X,SAME"));
        QCOMPARE(definition.setDefinition(text), valid);
        QCOMPARE(definition.text(), valid ? text : QString("X,SAME"));
        QCOMPARE(describe(definition.tokens()), valid ? tokens : QString("same:X"));
    }

    void resolveColumns()
    {
        QSqlQueryModel model;
        model.setQuery("SELECT A, B FROM t", QSqlDatabase::database(m_connection));
        PostfixTickDefinition definition;
        QVERIFY(definition.setDefinition("A,SAME,B,CHANGED,AND"));
        QVERIFY(definition.resolveColumns(&model));
        // Token indices follow the query's column order, A at 0 and B at 1.
        QCOMPARE(definition.tokens().at(0).column, 0);
        QCOMPARE(definition.tokens().at(1).column, 1);

        // Name lookup is case-sensitive: "a" does not match column A.
        QVERIFY(definition.setDefinition("a,SAME"));
        QVERIFY(!definition.resolveColumns(&model));
        // A bare column's name is never looked up.
        QVERIFY(definition.setDefinition("Missing,B,CHANGED,AND"));
        QVERIFY(definition.resolveColumns(&model));
    }

    // Rows index column V in rowid order: 1, 1, '1', 1.0, NULL, NULL, 2. Values of different
    // storage class differ even when numerically equal, while two NULLs count as equal.
    void valuesDiffer_data()
    {
        QTest::addColumn<int>("rowA");
        QTest::addColumn<int>("rowB");
        QTest::addColumn<bool>("differ");
        QTest::newRow("same integer") << 0 << 1 << false;
        QTest::newRow("integer and text") << 0 << 2 << true;
        QTest::newRow("integer and real") << 0 << 3 << true;
        QTest::newRow("null and null") << 4 << 5 << false;
        QTest::newRow("integer and null") << 0 << 4 << true;
        QTest::newRow("text and null") << 2 << 4 << true;
        QTest::newRow("other integer") << 0 << 6 << true;
    }

    void valuesDiffer()
    {
        QFETCH(int, rowA);
        QFETCH(int, rowB);
        QFETCH(bool, differ);
        QSqlQueryModel model;
        model.setQuery("SELECT V FROM t ORDER BY rowid", QSqlDatabase::database(m_connection));
        QCOMPARE(PostfixTickDefinition::valuesDiffer(&model, rowA, rowB, 0), differ);
        // Repeated with the rows swapped, since the comparison must not depend on order.
        QCOMPARE(PostfixTickDefinition::valuesDiffer(&model, rowB, rowA, 0), differ);
    }

    void evaluate_data()
    {
        // Rows (A, B): 0 (1,1)  1 (2,1)  2 (1,1)  3 (2,2)  4 (1,2)
        QTest::addColumn<QString>("definition");
        QTest::addColumn<int>("rowA");
        QTest::addColumn<int>("rowB");
        QTest::addColumn<bool>("result");
        QTest::newRow("changed, differs") << "A,CHANGED" << 1 << 0 << true;
        QTest::newRow("changed, equal") << "A,CHANGED" << 2 << 0 << false;
        QTest::newRow("same, equal") << "A,SAME" << 2 << 0 << true;
        QTest::newRow("same, differs") << "A,SAME" << 1 << 0 << false;
        QTest::newRow("and, both") << "A,SAME,B,CHANGED,AND" << 4 << 0 << true;
        QTest::newRow("and, left fails") << "A,SAME,B,CHANGED,AND" << 3 << 0 << false;
        QTest::newRow("and, right fails") << "A,SAME,B,CHANGED,AND" << 2 << 0 << false;
        QTest::newRow("or, neither") << "A,CHANGED,B,CHANGED,OR" << 2 << 0 << false;
        QTest::newRow("or, left") << "A,CHANGED,B,CHANGED,OR" << 1 << 0 << true;
        QTest::newRow("or, right") << "A,CHANGED,B,CHANGED,OR" << 4 << 0 << true;
        // X is not a column of the model; it still resolves because bare column names are never
        // looked up, and as an operand it acts as false.
        QTest::newRow("bare column makes AND false") << "X,A,CHANGED,AND" << 1 << 0 << false;
        QTest::newRow("bare column adds nothing to OR") << "X,A,CHANGED,OR" << 1 << 0 << true;
        QTest::newRow("bare column alone in OR") << "X,A,CHANGED,OR" << 2 << 0 << false;
        QTest::newRow("nested, inner and") << "A,CHANGED,B,SAME,AND,B,CHANGED,OR" << 1 << 0 << true;
        QTest::newRow("nested, outer or") << "A,CHANGED,B,SAME,AND,B,CHANGED,OR" << 4 << 0 << true;
        QTest::newRow("nested, none") << "A,CHANGED,B,SAME,AND,B,CHANGED,OR" << 2 << 0 << false;
        // An empty definition never reports a tick.
        QTest::newRow("empty") << "" << 1 << 0 << false;
    }

    void evaluate()
    {
        QFETCH(QString, definition);
        QFETCH(int, rowA);
        QFETCH(int, rowB);
        QFETCH(bool, result);
        QSqlQueryModel model;
        model.setQuery("SELECT A, B FROM t ORDER BY rowid", QSqlDatabase::database(m_connection));
        PostfixTickDefinition tick;
        QVERIFY(tick.setDefinition(definition));
        QVERIFY(tick.resolveColumns(&model));
        const QString before = describe(tick.tokens());
        QCOMPARE(tick.evaluate(&model, rowA, rowB), result);
        QCOMPARE(describe(tick.tokens()), before); // evaluation works on a copy
    }

    void evaluateReadsLeftOperandOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<bool>("result");
        // Rows 3 and 0 differ in A and in B: A would decide either way if it were read.
        QTest::newRow("or, right true") << "A,CHANGED,B,CHANGED,OR" << true;
        QTest::newRow("and, right false") << "A,CHANGED,B,SAME,AND" << false;
    }

    void evaluateReadsLeftOperandOnlyWhenNeeded()
    {
        QFETCH(QString, definition);
        QFETCH(bool, result);
        CountingModel model;
        model.setQuery("SELECT A, B FROM t ORDER BY rowid", QSqlDatabase::database(m_connection));
        PostfixTickDefinition tick;
        QVERIFY(tick.setDefinition(definition));
        QVERIFY(tick.resolveColumns(&model));
        // Cleared after resolveColumns so only the reads made by evaluate are counted.
        model.readColumns.clear();
        QCOMPARE(tick.evaluate(&model, 3, 0), result);
        // The right operand (B, column 1) is always read, and since it settles OR-true and
        // AND-false here, the left operand's column A must never be touched.
        QVERIFY(model.readColumns.contains(1));
        QVERIFY(!model.readColumns.contains(0));
    }

    void findTickRow_data()
    {
        // A = 1, 1, 1, 2, 2
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expected");
        // Forward from a row gives the last row of its run of equal values; with no later run it
        // gives the model's last row. Backward gives the first row of the run. A row outside 0..4
        // gives -1, and row 5 is already one past the end.
        QTest::newRow("forward to end of tick") << 0 << true << 2;
        QTest::newRow("forward from middle") << 1 << true << 2;
        QTest::newRow("forward, no next tick") << 3 << true << 4;
        QTest::newRow("forward from last row") << 4 << true << 4;
        QTest::newRow("backward to start of tick") << 4 << false << 3;
        QTest::newRow("backward, no earlier tick") << 2 << false << 0;
        QTest::newRow("backward from row 0") << 0 << false << 0;
        QTest::newRow("forward from the end") << 5 << true << -1;
        QTest::newRow("forward from past the end") << 9 << true << -1;
        QTest::newRow("backward from before row 0") << -1 << false << -1;
        QTest::newRow("backward from far before row 0") << -3 << false << -1;
    }

    void findTickRow()
    {
        QFETCH(int, row);
        QFETCH(bool, forward);
        QFETCH(int, expected);
        QSqlQueryModel model;
        // T is aliased to A so the definition "A,CHANGED" runs over the tick column, and rowid <=
        // 5 keeps five rows.
        model.setQuery("SELECT T AS A FROM t WHERE rowid <= 5 ORDER BY rowid",
            QSqlDatabase::database(m_connection));
        PostfixTickDefinition tick;
        QVERIFY(tick.setDefinition("A,CHANGED"));
        QVERIFY(tick.resolveColumns(&model));
        QCOMPARE(tick.findTickRow(&model, row, forward), expected);
    }
};

LV_TEST_MAIN(TestTickDefinition)
#include "test_core_tickdefinition.moc"
