/*
 * Fills column combo boxes from a query model. classify splits the model's columns into numeric
 * and other names through classifyColumns. fill puts one name list into a box and selects the
 * first name the settings prefer. selectKeptText and forgetKeptOnUserChoice share a KeptValue: the
 * first hands it the saved text and the shown one, and the second makes it forget once the user
 * picks an item.
 */
#include "widgets/ColumnComboBoxes.h"

#include "core/ColumnClassifier.h"
#include "core/KeptValue.h"
#include "core/ProjectSettings.h"

#include <QComboBox>

namespace {
// Everything classifyColumns reports; only the two name lists are read here.
struct Columns
{
    QStringList allNames;
    QStringList numericNames;
    QList<int> numericColumns;
    QStringList otherNames;
    QList<int> otherColumns;
    int defaultTimeColumn = -1;
};

Columns classify(const ProjectSettings& settings, QSqlQueryModel* model)
{
    Columns c;
    classifyColumns(settings, model, c.allNames, c.numericNames, c.numericColumns, c.otherNames,
        c.otherColumns, c.defaultTimeColumn);
    return c;
}

// True when a default was made current.
bool fill(const ProjectSettings& settings, QComboBox* box, const QStringList& names,
    int listIndex)
{
    // Cleared first, so that filling the box again replaces its items instead of appending.
    box->clear();
    box->addItems(names);
    // The index of the preferred name in `names`, or -1; on -1 the box keeps whatever current item
    // addItems gave it.
    const int preferred = settings.firstMatchingColumn(names, listIndex);
    if (preferred == -1)
        return false;
    box->setCurrentIndex(preferred);
    return true;
}
}

int fillAxisColumnComboBoxes(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* x, QComboBox* y, QComboBox* z, QComboBox* time)
{
    // Classified once, so all four boxes get the same numeric list.
    const Columns columns = classify(settings, model);
    const struct
    {
        QComboBox* box;
        int list;
        // The bit set in the result when this box got a preferred item.
        int bit;
    } axes[] = {
        { x, ProjectSettings::X, 1 },
        { y, ProjectSettings::Y, 2 },
        { z, ProjectSettings::Z, 4 },
        { time, ProjectSettings::Time, 8 },
    };
    int defaults = 0;
    for (const auto& axis : axes) {
        // A null box is skipped and leaves its bit clear; for example, if only Y and time get a
        // default, the result is 2 | 8 = 10.
        if (axis.box && fill(settings, axis.box, columns.numericNames, axis.list))
            defaults |= axis.bit;
    }
    return defaults;
}

void fillNumericColumnComboBox(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* box, int listIndex)
{
    // Each of these single-box calls classifies the model again.
    if (box)
        fill(settings, box, classify(settings, model).numericNames, listIndex);
}

void fillOtherColumnComboBox(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* box, int listIndex)
{
    if (box)
        fill(settings, box, classify(settings, model).otherNames, listIndex);
}

void selectComboBoxText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    const int found = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found != -1)
        box->setCurrentIndex(found);
}

void selectKeptText(QComboBox* box, const QString& text, KeptValue& kept)
{
    if (!box)
        return;
    if (!text.isEmpty())
        selectComboBoxText(box, text);
    // An empty text leaves the selection as it is, but it still goes to keepIfUnused along with
    // the shown text.
    kept.keepIfUnused(text, box->currentText());
}

void forgetKeptOnUserChoice(QComboBox* box, KeptValue& kept)
{
    if (!box)
        return;
    // Only a choice the user makes: items chosen by the program do not emit `activated`.
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box,
        [&kept](int) { kept.forget(); });
}
