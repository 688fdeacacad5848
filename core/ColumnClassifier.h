#pragma once
#include <QList>
#include <QStringList>

class QSqlQueryModel;
class QVariant;
struct ProjectSettings;

// Sorting the columns of a query result into numeric and other columns, by the value of each
// column in the first row, and picking default columns from the preferred-name lists.

// The main window's preferred column names; the built-in ones when there is no main window.
const ProjectSettings& columnSettings();

// Bool, Int, UInt, LongLong, ULongLong and Double values are numeric; everything else,
// including the invalid value of a result without rows, is not.
bool isNumericColumnValue(const QVariant& value);

// Index into columnNames of the first preferred name (in preference order) found there,
// ignoring case; -1 when none is.
int firstMatchingColumn(const QStringList& preferredNames, const QStringList& columnNames);

// Appends each column's name once to allNames and to numericNames or otherNames, with its
// column number to numericColumns or otherColumns (a repeated name keeps its first column).
// defaultTimeColumn is the index into numericNames of the preferred time column, or -1.
void classifyColumns(const ProjectSettings& settings, QSqlQueryModel* model,
    QStringList& allNames, QStringList& numericNames, QList<int>& numericColumns,
    QStringList& otherNames, QList<int>& otherColumns, int& defaultTimeColumn);
