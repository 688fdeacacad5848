#pragma once
#include <QString>

// Names read from a database file (tables, columns) go into generated SQL only through this,
// so that a name with blanks, quotes or keywords stays one identifier and cannot change what
// the statement does.
QString quoteSqlIdentifier(const QString& name);
