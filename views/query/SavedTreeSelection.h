#pragma once
#include <QList>
#include <QObject>

#include "views/query/DatabaseTree.h"

class QTreeWidget;

// The tree selection an SQL query tool read from a file. When some of its items cannot be
// selected (their database is not loaded, or the tree no longer has them), the selection as
// read is what the tool saves until the user changes the selection.
class SavedTreeSelection : public QObject
{
public:
    explicit SavedTreeSelection(QTreeWidget* tree);

    // Selects the items that the tree has; keeps `paths` when some are missing.
    void apply(const QList<DatabaseTree::SelectedPath>& paths);
    // What the tool saves: the kept selection, or else the tree's.
    QList<DatabaseTree::SelectedPath> paths() const;
    // Runs a change of the tree that the program makes (a rebuild), which is no choice of the
    // user's and keeps what was read.
    template<typename Change> void quietly(Change change)
    {
        const bool wasQuiet = m_quiet;
        m_quiet = true;
        change();
        m_quiet = wasQuiet;
    }
    // The user cleared the selection some other way than through the tree's own signals.
    void forget() { m_kept.clear(); }

private:
    QTreeWidget* m_tree;
    QList<DatabaseTree::SelectedPath> m_kept;
    bool m_quiet = false;
};
