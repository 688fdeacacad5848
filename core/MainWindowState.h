#pragma once
#include <QByteArray>

class QMainWindow;
class QWidget;

// QMainWindow::restoreState() trusts its input: a damaged dock area number indexes past an
// array and a damaged count loops for billions of rounds. Saved state comes from files, so it
// is checked against the layout QMainWindow::saveState() writes (Qt 5) before it is restored.
namespace MainWindowState {

// True when `state` is empty (restoreState then does nothing) or is laid out exactly as
// QMainWindow::saveState() writes it, with every area number and marker in range.
bool isWellFormed(const QByteArray& state);

// restoreState() on a well-formed state; false, leaving the window alone, otherwise.
bool restore(QMainWindow* window, const QByteArray& state, int version = 0);

// QWidget::restoreGeometry() clamps sizes that exceed the screen but not negative or
// overflowing ones, which end in a crash when the window is painted. True when `geometry` has
// the layout QWidget::saveGeometry() writes and every rectangle in it is plausible: no larger
// than twice the desktop and not absurdly far from it.
bool isWellFormedGeometry(const QByteArray& geometry);

// restoreGeometry() on a well-formed geometry; false, leaving the widget alone, otherwise.
bool restoreGeometry(QWidget* widget, const QByteArray& geometry);

}
