// Opening query results as a view: the SQL query tool knows only the kinds; a kind becomes
// available when the build registers an opener for it.
#include "app/Lumivane.h"

void Lumivane::setResultViewOpener(ResultView view, ResultViewOpener opener)
{
    if (opener)
        m_resultViewOpeners.insert(view, std::move(opener));
    else
        m_resultViewOpeners.remove(view);
}

bool Lumivane::hasResultView(ResultView view) const
{
    return m_resultViewOpeners.contains(view);
}

QWidget* Lumivane::openResultView(ResultView view, const QStringList& queries,
    const QStringList& databases, QString& databaseName)
{
    databaseName.clear();
    const auto it = m_resultViewOpeners.constFind(view);
    if (it == m_resultViewOpeners.constEnd())
        return nullptr;
    // A copy: the opener may register views itself.
    const ResultViewOpener opener = it.value();
    // A window must never pair a query with a database past the end of the other list.
    const int pairs = qMin(queries.size(), databases.size());
    return opener(queries.mid(0, pairs), databases.mid(0, pairs), databaseName);
}
