/*
 * Quotes a name for SQLite only when it has to. A name of ASCII letters, underscores and digits
 * that does not start with a digit and is not a keyword comes back as is. Any other name is
 * wrapped in double quotes, with the quotes inside it doubled.
 */
#include "core/SqlIdentifier.h"

#include <QSet>

namespace {

bool isSqliteKeyword(const QString& name)
{
    // Built once, on the first call; lookups use the upper-cased name, so keywords match in any
    // case.
    static const QSet<QString> keywords = []() {
        static const char* const words[] = { "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER",
            "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH", "AUTOINCREMENT", "BEFORE",
            "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE", "COLUMN",
            "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
            "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE",
            "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE",
            "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL",
            "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL", "GENERATED",
            "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX",
            "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS",
            "ISNULL", "JOIN", "KEY", "LAST", "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED",
            "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON",
            "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA",
            "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES",
            "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING",
            "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP",
            "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNION",
            "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN",
            "WHERE", "WINDOW", "WITH", "WITHOUT" };
        QSet<QString> set;
        for (const char* word : words)
            set.insert(QLatin1String(word));
        return set;
    }();
    return keywords.contains(name.toUpper());
}

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        // Only ASCII letters, digits and the underscore count; any other character, non-ASCII
        // letters included, forces quoting.
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit is allowed only after the first character: "a1" stays plain, "1a" is quoted.
        if (!letter && !(digit && i > 0))
            return false;
    }
    // A keyword such as "order" or "Select" would be read as SQL, so it is quoted too.
    return !isSqliteKeyword(name);
}

}

QString quoteSqlIdentifier(const QString& name)
{
    // An empty name is not plain and comes back as two double quotes.
    if (isPlainIdentifier(name))
        return name;
    QString quoted = name;
    // Doubling each embedded quote is SQL's escape: my"col becomes "my""col".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
