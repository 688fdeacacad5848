/*
 * Keeps the current build in one file-level pointer and gives the two optional hooks defaults that
 * leave the main window's own behaviour in place.
 */
#include "app/MainWindowBuild.h"

#include <QWidget>

namespace {
MainWindowBuild* s_current = nullptr;
}

MainWindowBuild::~MainWindowBuild() = default;

MainWindowBuild* MainWindowBuild::current() { return s_current; }

void MainWindowBuild::setCurrent(MainWindowBuild* build) { s_current = build; }

QWidget* MainWindowBuild::makeSQLQueryTool(Lumivane&) { return nullptr; }

bool MainWindowBuild::tellQueryError(Lumivane&, QWidget*, const QString&) { return false; }
