#pragma once
#include <QHash>
#include <QList>
#include <QString>

class QSqlQueryModel;
class ColumnView;
class StateReader;
class StateWriter;

enum TickTokenType {
    TokenChanged = 0, // operand: the column differs between the two rows
    TokenSame = 1,    // operand: the column is equal in the two rows
    TokenAnd = 2,
    TokenOr = 3,
    TokenTrue = 4,    // an operand already evaluated
    TokenFalse = 5,
    TokenColumn = 6   // a column name not followed by CHANGED or SAME
};

struct TickToken
{
    TickTokenType type = TokenColumn;
    QString text; // column name of an operand; empty for operators
    int column = -1; // resolved index of a TokenChanged / TokenSame column
};

// A postfix expression over column names that says where one tick of the data ends, for
// instance "AutoIPAddress,SAME,AutoTickCount,CHANGED,AND". An empty definition is valid and
// has no tokens.
class PostfixTickDefinition
{
public:
    // Clears `tokens`, fills them from `text`; true when the text is a valid definition.
    static bool parse(const QString& text, QList<TickToken>& tokens);

    // Replaces text and tokens when `text` parses; otherwise changes nothing.
    bool setDefinition(const QString& text);

    // Looks up the column of every CHANGED / SAME operand; false when one is missing.
    bool resolveColumns(QSqlQueryModel* model);

    // True unless both cells hold the same type, null state and value.
    static bool valuesDiffer(QSqlQueryModel* model, int rowA, int rowB, int column);

    // The truth of the definition between two rows; operands are read only when needed.
    bool evaluate(QSqlQueryModel* model, int rowA, int rowB) const;
    // The same with the column views kept between calls.
    bool evaluate(QSqlQueryModel* model, int rowA, int rowB, QHash<int, ColumnView>& views) const;

    // The last row, walking from `row` in the given direction, that still belongs to its tick.
    int findTickRow(QSqlQueryModel* model, int row, bool forward) const;

    // The text under the key "queryString" (in the XML document: of its current element).
    // Loading a text that does not parse keeps the definition in force.
    void save(StateWriter& document) const;
    void load(StateReader& document);

    const QString& text() const { return m_text; }
    const QList<TickToken>& tokens() const { return m_tokens; }

private:
    QString m_text;
    QList<TickToken> m_tokens;
};
