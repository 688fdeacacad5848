#pragma once
#include <QString>
#include <QStringList>

// Turns the text of an SQL editor into the statements that run, one by one.
//
// Text is cut after every ";" (no quoting is understood, so a ";" inside a string literal
// cuts too). A piece holding only white space and ";" is dropped: the line break after the
// last ";" must not make a run fail. A piece holding only comments is kept, so that what the
// user wrote survives the write-back and saved layouts, but it is no statement and never runs.
//
// Statements are normalised so that they can be appended to an editor as one paragraph and
// split back out unchanged: line breaks become "\n", surrounding white space goes, and a ";"
// that sits on a line of its own (the editor's completion of a statement typed without one)
// is joined to the statement. A comment piece keeps what leads it (the blanks or the line
// break after the previous ";"), so that appending it to the text before it restores the
// text as the user wrote it; only its line breaks become "\n" and trailing white space goes.
namespace StatementSplitter {

// The normalised pieces of a text that are not blank, in order (comment pieces included).
QStringList split(const QString& text);

// True when the text has something besides white space, comments and ";".
bool isStatement(const QString& text);

// True when the text holds nothing but white space and ";".
bool isBlank(const QString& text);

QString normalise(const QString& statement);

// The form of a piece that is no statement (comments only), as described above.
QString normaliseComment(const QString& piece);

// Two statements run the same when their keys are equal: the normalised text with its final
// ";" made explicit, so "SELECT 1" and "SELECT 1\n;" are one statement.
QString comparisonKey(const QString& statement);

}
