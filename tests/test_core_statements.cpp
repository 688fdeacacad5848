/*
 * Checks StatementSplitter against fixed cases. split cuts text at each ';', turns CRLF into LF,
 * trims and drops empty pieces, and keeps comments that follow a statement as pieces of their own
 * with the whitespace before them. splitIsStableOnItsOwnOutput rebuilds text from one split and
 * checks that splitting it again gives the same pieces. comparisonKey cases show which text
 * differences are ignored when matching statements.
 */
#include "support/TestSupport.h"

#include "core/StatementSplitter.h"

class TestCoreStatements : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void splitIsStableOnItsOwnOutput();
    void comparisonKey_data();
    void comparisonKey();
};

void TestCoreStatements::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("white space only") << " \n\t\r\n" << QStringList();
    QTest::newRow("one without ;") << "SELECT 1" << QStringList { "SELECT 1" };
    QTest::newRow("line break after last ;") << "SELECT 1;\n" << QStringList { "SELECT 1;" };
    QTest::newRow("two on two lines") << "SELECT 1;\nSELECT 2;"
                                      << QStringList { "SELECT 1;", "SELECT 2;" };
    QTest::newRow("windows line breaks") << "SELECT 1;\r\nSELECT\r\n 2;\r\n"
                                         << QStringList { "SELECT 1;", "SELECT\n 2;" };
    QTest::newRow("last without ;") << "SELECT 1; SELECT 2"
                                    << QStringList { "SELECT 1;", "SELECT 2" };
    // Runs of ';' with nothing between them give no pieces, and the remaining statement keeps
    // exactly one ';'.
    QTest::newRow("empty pieces between ;") << ";;SELECT 1;;;" << QStringList { "SELECT 1;" };
    QTest::newRow("; completed on its own line") << "SELECT 1\n;\nSELECT 2\n;"
                                                 << QStringList { "SELECT 1;", "SELECT 2;" };
    // Comments are what the user wrote: they are kept as pieces of their own, with what led
    // them, so that appending each to the text before it gives the text back.
    QTest::newRow("trailing line comment") << "SELECT 1; -- done\n"
                                           << QStringList { "SELECT 1;", " -- done" };
    QTest::newRow("trailing block comment") << "SELECT 1;\r\n/* a,\r\n b */"
                                            << QStringList { "SELECT 1;", "\n/* a,\n b */" };
    QTest::newRow("comments only") << "\n-- first\n-- second\n"
                                   << QStringList { "\n-- first\n-- second" };
    QTest::newRow("comment between ;") << "SELECT 1; /* x */; SELECT 2;"
                                       << QStringList { "SELECT 1;", " /* x */;", "SELECT 2;" };
    QTest::newRow("comment before a statement is kept") << "-- why\nSELECT 1;"
                                                        << QStringList { "-- why\nSELECT 1;" };
    // A ';' on the line after a -- comment ends that statement instead of being swallowed into the
    // comment.
    QTest::newRow("; not joined into a -- comment") << "SELECT 1 -- note\n;"
                                                    << QStringList { "SELECT 1 -- note\n;" };
    // ';' inside a quoted string still splits, giving two pieces.
    QTest::newRow("quoting is not understood") << "SELECT 'a;b';"
                                               << QStringList { "SELECT 'a;", "b';" };
}

void TestCoreStatements::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(StatementSplitter::split(text), statements);
}

// What a run writes back (statements as paragraphs, a ";" paragraph after one that lacks it)
// must split into the same statements again.
void TestCoreStatements::splitIsStableOnItsOwnOutput()
{
    // Mixes a leading comment, CRLF, a space before ';', a trailing comment, a ';' on its own line
    // after a comment, an empty comment-only piece, and a last statement with no ';'.
    const QString text = "-- head\n  SELECT a\r\n FROM t ; -- why\n\nSELECT 2 -- x\n; /* y */;"
                         "SELECT 3\n";
    const QStringList first = StatementSplitter::split(text);
    // Comment pieces go on where the text before them ends.
    QStringList paragraphs;
    for (const QString& s : first) {
        // Comment pieces are glued to the end of the paragraph before them instead of starting a
        // new one.
        if (!StatementSplitter::isStatement(s) && !paragraphs.isEmpty()) {
            paragraphs.last() += s;
            continue;
        }
        paragraphs << s;
        // A statement without ';' gets a ";" paragraph after it. The final "SELECT 3" is written
        // back as "SELECT 3\n;", which is why statements are compared by key below.
        if (StatementSplitter::isStatement(s) && !s.endsWith(';'))
            paragraphs << ";";
    }
    const QStringList second = StatementSplitter::split(paragraphs.join('\n'));
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(StatementSplitter::isStatement(second.at(i)), StatementSplitter::isStatement(first.at(i)));
        // Statements may come back with different line breaks or ';' placement, so they are
        // matched by comparisonKey. Comment pieces must come back exactly.
        if (StatementSplitter::isStatement(first.at(i)))
            QCOMPARE(StatementSplitter::comparisonKey(second.at(i)), StatementSplitter::comparisonKey(first.at(i)));
        else
            QCOMPARE(second.at(i), first.at(i));
    }
}

void TestCoreStatements::comparisonKey_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("; added by the editor") << "SELECT 1" << "SELECT 1\n;" << true;
    QTest::newRow("surrounding space") << "\n SELECT 1;" << "SELECT 1;  " << true;
    QTest::newRow("different text") << "SELECT 1;" << "SELECT 2;" << false;
    // The key does not fold letter case, so keywords in different case count as different
    // statements.
    QTest::newRow("letter case matters") << "select 1;" << "SELECT 1;" << false;
}

void TestCoreStatements::comparisonKey()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(StatementSplitter::comparisonKey(a) == StatementSplitter::comparisonKey(b), same);
}

LV_TEST_MAIN(TestCoreStatements)
#include "test_core_statements.moc"
