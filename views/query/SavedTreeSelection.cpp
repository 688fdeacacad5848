/*
 * Keeps a selection read from a file while the tree cannot show all of it. Any selection change
 * the program does not make drops the kept copy, so saving then uses the tree's own selection.
 */
#include "views/query/SavedTreeSelection.h"

#include <QTreeWidget>

SavedTreeSelection::SavedTreeSelection(QTreeWidget* tree)
    : QObject(tree)
    , m_tree(tree)
{
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this]() {
        if (!m_quiet)
            forget();
    });
}

void SavedTreeSelection::apply(const QList<DatabaseTree::SelectedPath>& paths)
{
    m_kept.clear();
    // Run quietly so the tree's own signals do not clear what is about to be kept.
    quietly([this, &paths]() {
        DatabaseTree::deselectAll(m_tree);
        if (!DatabaseTree::selectPaths(m_tree, paths))
            m_kept = paths;
    });
}

QList<DatabaseTree::SelectedPath> SavedTreeSelection::paths() const
{
    return m_kept.isEmpty() ? DatabaseTree::selectedPaths(m_tree) : m_kept;
}
