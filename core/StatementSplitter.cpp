/*
 * Cuts editor text at each ";" and classifies the pieces. split walks the text one piece at a
 * time, drops blank pieces, and passes each remaining piece to normalise or normaliseComment
 * according to isStatement. comparisonKey reuses normalise so that statements can be compared.
 */
#include "core/StatementSplitter.h"

namespace StatementSplitter {

QStringList split(const QString& text)
{
    QStringList statements;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf(QLatin1Char(';'), start);
        // The ";" stays with the piece before it. For example, "SELECT 1; -- x" gives "SELECT 1;"
        // and " -- x", and the second is kept as a comment piece.
        end = end < 0 ? text.size() : end + 1;
        const QString piece = text.mid(start, end - start);
        if (!isBlank(piece))
            statements << (isStatement(piece) ? normalise(piece) : normaliseComment(piece));
        start = end;
    }
    return statements;
}

bool isStatement(const QString& text)
{
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs to the line break, and an unclosed block comment runs to the end
            // of the text, so neither can make a piece count as a statement.
            const int lineEnd = text.indexOf(QLatin1Char('\n'), i);
            i = lineEnd < 0 ? n : lineEnd + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const int close = text.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            return true;
        }
    }
    return false;
}

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char(';'))
            return false;
    }
    return true;
}

QString normalise(const QString& statement)
{
    QString s = statement;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s = s.trimmed();
    if (s.endsWith(QLatin1Char(';'))) {
        QString body = s.left(s.size() - 1);
        while (!body.isEmpty() && body.at(body.size() - 1).isSpace())
            body.chop(1);
        // Joining the ";" to a line that ends in a "--" comment would hide it in the comment.
        const QString lastLine = body.mid(body.lastIndexOf(QLatin1Char('\n')) + 1);
        // For example, "SELECT 1\n;" becomes "SELECT 1;", but "SELECT 1 -- c\n;" keeps its line
        // break so that the ";" stays outside the comment.
        if (!lastLine.contains(QLatin1String("--")))
            s = body + QLatin1Char(';');
    }
    return s;
}

QString normaliseComment(const QString& piece)
{
    QString s = piece;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (!s.isEmpty() && s.at(s.size() - 1).isSpace())
        s.chop(1);
    return s;
}

QString comparisonKey(const QString& statement)
{
    QString key = normalise(statement);
    if (!key.endsWith(QLatin1Char(';'))) {
        // Appending "\n;" and normalising again gives the form a ";" typed on its own line would
        // take: "SELECT 1" becomes "SELECT 1;". After a trailing "--" comment, the ";" stays on
        // its own line.
        key += QLatin1String("\n;");
        key = normalise(key);
    }
    return key;
}

}
