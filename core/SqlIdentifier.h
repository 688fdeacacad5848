#pragma once
#include <QString>

// Names read from a database file (tables, columns) go into generated SQL only through this.
// A plain name (a letter or "_", then letters, digits and "_") that is no SQLite keyword is
// written as it is, so ordinary statements read as a user would type them; any other name is
// quoted, so that a name with blanks, quotes or a keyword stays one identifier and cannot
// change what the statement does.
QString quoteSqlIdentifier(const QString& name);
