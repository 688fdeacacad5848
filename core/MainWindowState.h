#pragma once
#include <QByteArray>

class QMainWindow;

// QMainWindow::restoreState() trusts its input: a damaged dock area number indexes past an
// array and a damaged count loops for billions of rounds. Saved state comes from files, so it
// is checked against the layout QMainWindow::saveState() writes (Qt 5) before it is restored.
namespace MainWindowState {

// True when `state` is empty (restoreState then does nothing) or is laid out exactly as
// QMainWindow::saveState() writes it, with every area number and marker in range.
bool isWellFormed(const QByteArray& state);

// restoreState() on a well-formed state; false, leaving the window alone, otherwise.
bool restore(QMainWindow* window, const QByteArray& state, int version = 0);

}
