/*
 * Holds a tick condition written as comma-separated postfix text, such as
 * "price,CHANGED,volume,SAME,AND". It parses the text into tokens, binds the column names to model
 * columns and evaluates the condition for a pair of rows. parse checks the postfix form with a
 * depth count. resolveColumns must run before evaluate, which reads each token's column.
 * findTickRow walks away from a row until the condition holds against it. save and load keep only
 * the text.
 */
#include "core/PostfixTickDefinition.h"

#include "core/SqliteColumnView.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "core/StateReader.h"
#include "core/StateWriter.h"

#include <QStringList>

bool PostfixTickDefinition::parse(const QString& text, QList<TickToken>& tokens)
{
    tokens.clear();
    if (text.isEmpty())
        return true;
    // Blanks are not trimmed: they belong to the column name or make a keyword a column.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;

    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString keyword = part.toUpper();
        if (keyword == QLatin1String("AND") || keyword == QLatin1String("OR")) {
            // AND or OR directly after a bare column name is refused.
            if (!tokens.isEmpty() && tokens.last().type == TokenColumn)
                return false;
            TickToken token;
            token.type = keyword == QLatin1String("AND") ? TokenAnd : TokenOr;
            tokens.append(token);
        } else if (keyword == QLatin1String("CHANGED") || keyword == QLatin1String("SAME")) {
            if (tokens.isEmpty() || tokens.last().type != TokenColumn)
                return false;
            // The keyword turns the preceding column token into a CHANGED or SAME token that keeps
            // the column's name.
            TickToken token = tokens.takeLast();
            token.type = keyword == QLatin1String("CHANGED") ? TokenChanged : TokenSame;
            tokens.append(token);
        } else {
            // A column name as the last part has no keyword after it and is refused.
            if (i == parts.size() - 1)
                return false;
            TickToken token;
            token.type = TokenColumn;
            token.text = part;
            tokens.append(token);
        }
    }

    // Each operand adds one to the depth and each operator takes two and leaves one. For
    // "a,CHANGED,b,SAME,AND" the depth goes 1, 2, 1, so one result remains and the text is valid.
    int depth = 0;
    for (const TickToken& token : tokens) {
        if (token.type == TokenAnd || token.type == TokenOr) {
            if (depth < 2)
                return false;
            --depth;
        } else {
            ++depth;
        }
    }
    return depth == 1;
}

bool PostfixTickDefinition::setDefinition(const QString& text)
{
    QList<TickToken> tokens;
    if (!parse(text, tokens))
        return false;
    // Nothing changes on a failed parse; the previous definition stays.
    m_text = text;
    m_tokens = tokens;
    return true;
}

bool PostfixTickDefinition::resolveColumns(QSqlQueryModel* model)
{
    for (TickToken& token : m_tokens) {
        if (token.type != TokenChanged && token.type != TokenSame)
            continue;
        // An unknown name gives -1 and stops the binding. Tokens bound before it keep their new
        // columns.
        token.column = findColumnIndex(model, token.text);
        if (token.column == -1)
            return false;
    }
    return true;
}

bool PostfixTickDefinition::valuesDiffer(QSqlQueryModel* model, int rowA, int rowB, int column)
{
    // A tick compares stored values: type, null flag and value.
    return !ColumnView(model, column).sameCell(rowA, rowB);
}

bool PostfixTickDefinition::evaluate(QSqlQueryModel* model, int rowA, int rowB) const
{
    QHash<int, ColumnView> views;
    return evaluate(model, rowA, rowB, views);
}

bool PostfixTickDefinition::evaluate(QSqlQueryModel* model, int rowA, int rowB,
    QHash<int, ColumnView>& views) const
{
    // Works on a copy in which evaluated tokens become TokenTrue or TokenFalse, so the definition
    // itself stays unchanged.
    QList<TickToken> work = m_tokens;
    auto differ = [&](int column) {
        auto view = views.find(column);
        if (view == views.end())
            view = views.insert(column, ColumnView(model, column));
        return !view->sameCell(rowA, rowB);
    };
    auto evaluateUnary = [&](int index) {
        TickToken& token = work[index];
        if (token.type == TokenChanged) {
            token.type = differ(token.column) ? TokenTrue : TokenFalse;
        } else if (token.type == TokenSame) {
            token.type = differ(token.column) ? TokenFalse : TokenTrue;
        }
    };

    // j scans for the next operator, whose two operands sit just before it. After a reduction, j
    // steps back to the merged token.
    int j = 0;
    while (work.size() > 1) {
        if (j >= work.size())
            return false;
        const TickTokenType type = work.at(j).type;
        if (type == TokenAnd || type == TokenOr) {
            if (j < 2)
                return false;
            // The right operand goes first; the left one is read only when it can still
            // change the outcome.
            if (type == TokenAnd) {
                // A False operand already decides AND, so nothing is read. Otherwise the right
                // operand is read first, and the left one only when the right is true.
                if (work.at(j - 1).type != TokenFalse && work.at(j - 2).type != TokenFalse) {
                    evaluateUnary(j - 1);
                    if (work.at(j - 1).type == TokenTrue)
                        evaluateUnary(j - 2);
                }
            } else {
                // For OR, a True operand decides the result. The left operand is read only when
                // the right one turns out not true.
                if (work.at(j - 1).type != TokenTrue && work.at(j - 2).type != TokenTrue) {
                    evaluateUnary(j - 1);
                    if (work.at(j - 1).type != TokenTrue)
                        evaluateUnary(j - 2);
                }
            }
            const bool right = work.at(j - 1).type == TokenTrue;
            const bool left = work.at(j - 2).type == TokenTrue;
            const bool result = type == TokenAnd ? (left && right) : (left || right);
            work.removeAt(j);
            work.removeAt(j - 1);
            // The operator and its two operands collapse into one result token at j - 2.
            work[j - 2].type = result ? TokenTrue : TokenFalse;
            j -= 2;
        } else {
            ++j;
        }
    }
    // A lone operand such as "a,CHANGED" has no operator and is evaluated here.
    if (work.size() == 1)
        evaluateUnary(0);
    return work.size() == 1 && work.first().type == TokenTrue;
}

int PostfixTickDefinition::findTickRow(QSqlQueryModel* model, int row, bool forward) const
{
    const int step = forward ? 1 : -1;
    const int count = rowCountFetchAll(model);
    // A start row outside the result has no tick: answering with it would hand the timeline a
    // row past the end (or before row 0).
    if (row < 0 || row >= count)
        return -1;
    const int end = forward ? count : -1;
    // The column views are made once for the whole walk.
    QHash<int, ColumnView> views;
    // Walks until a row differs from the start row by the condition and returns the row before it.
    // Starting at row 5 forward with row 8 the first match, it returns 7. With no match it returns
    // the last or first row.
    int e = row + step;
    while (e != end && !evaluate(model, e, row, views))
        e += step;
    return e - step;
}

void PostfixTickDefinition::save(StateWriter& document) const
{
    document.writeString("queryString", m_text);
}

void PostfixTickDefinition::load(StateReader& document)
{
    QString text;
    // A missing key reads as empty text, which parses to no tokens.
    document.readString("queryString", text, QString());
    // Text that fails to parse is dropped, and the previous definition stays.
    setDefinition(text);
}
