#include "core/ColumnClassifier.h"

#include "core/ProjectSettings.h"
#include "core/WindowHost.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>

// The defaults are built once, on the first call without a host. Later host-less calls share that
// copy.
const ProjectSettings& columnSettings()
{
    if (WindowHost* host = WindowHost::instance())
        return host->settings();
    static const ProjectSettings defaults = []() {
        ProjectSettings settings;
        settings.setDefaults();
        return settings;
    }();
    return defaults;
}

bool isNumericColumnValue(const QVariant& value)
{
    // Only these exact stored types count. A number held as text, such as a string column, is not
    // numeric.
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Column names are lowered once. Preference order wins over column order: with preferred
// {"Time","t"} and columns {"T","time"}, "time" matches first and gives 1. Of several equal
// lowered columns, the first is taken.
int firstMatchingColumn(const QStringList& preferredNames, const QStringList& columnNames)
{
    QStringList lowerColumns;
    lowerColumns.reserve(columnNames.size());
    for (const QString& name : columnNames)
        lowerColumns.append(name.toLower());
    for (const QString& preferred : preferredNames) {
        const int found = lowerColumns.indexOf(preferred.toLower());
        if (found != -1)
            return found;
    }
    return -1;
}

int ProjectSettings::firstMatchingColumn(const QStringList& columnNames, int listIndex) const
{
    // An unknown list index finds nothing instead of reading past columnLists.
    if (listIndex < 0 || listIndex >= ColumnListCount)
        return -1;
    return ::firstMatchingColumn(columnLists[listIndex], columnNames);
}

void classifyColumns(const ProjectSettings& settings, QSqlQueryModel* model,
    QStringList& allNames, QStringList& numericNames, QList<int>& numericColumns,
    QStringList& otherNames, QList<int>& otherColumns, int& defaultTimeColumn)
{
    // The time column is reset even on the early return. The name lists are only appended to, and
    // their existing entries count as already seen.
    defaultTimeColumn = -1;
    if (!model || model->columnCount() == 0)
        return;

    const QSqlRecord record = model->record();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString name = record.fieldName(column);
        // Only row 0 decides the type. A result with no rows gives invalid values, so every column
        // lands in the other lists.
        const QVariant value = model->data(model->index(0, column), Qt::DisplayRole);
        if (isNumericColumnValue(value)) {
            if (!numericNames.contains(name)) {
                numericNames.append(name);
                numericColumns.append(column);
            }
        } else if (!otherNames.contains(name)) {
            otherNames.append(name);
            otherColumns.append(column);
        }
        if (!allNames.contains(name))
            allNames.append(name);
    }
    // The result indexes numericNames, not the model's columns; numericColumns at that index gives
    // the column.
    defaultTimeColumn = settings.firstMatchingColumn(numericNames, ProjectSettings::Time);
}
