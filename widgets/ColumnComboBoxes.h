#pragma once
#include <QString>

class KeptValue;
class QComboBox;
class QSqlQueryModel;
struct ProjectSettings;

// Column combo boxes filled from a query result, with the default column taken from the
// project's preferred-name lists.

// Fills each of the non-null boxes with the numeric column names and makes the preferred X,
// Y, Z or time column current; bit 1, 2, 4 or 8 of the result tells which boxes got one.
int fillAxisColumnComboBoxes(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* x, QComboBox* y, QComboBox* z, QComboBox* time);

// Fills the box with the numeric column names, current item from list `listIndex` if any.
void fillNumericColumnComboBox(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* box, int listIndex);

// Fills the box with the non-numeric column names, current item from list `listIndex` if any.
void fillOtherColumnComboBox(const ProjectSettings& settings, QSqlQueryModel* model,
    QComboBox* box, int listIndex);

// Makes the item whose text is exactly `text` current; changes nothing when there is none.
void selectComboBoxText(QComboBox* box, const QString& text);

// Makes the item whose text is exactly `text` current, as selectComboBoxText does; a text the
// box does not offer is kept in `kept`, so that the window saves it again as it was read.
void selectKeptText(QComboBox* box, const QString& text, KeptValue& kept);

// The user's own choice of an item in the box replaces the value `kept` holds (it must live as
// long as the box).
void forgetKeptOnUserChoice(QComboBox* box, KeptValue& kept);
