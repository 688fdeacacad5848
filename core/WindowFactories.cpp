#include "core/WindowFactories.h"

#include <QHash>

namespace {
struct Entry
{
    WindowFactories::Creator creator;
    WindowFactories::TitleSuffix titleSuffix;
};

QHash<int, Entry>& registry()
{
    static QHash<int, Entry> entries;
    return entries;
}
}

void WindowFactories::registerCreator(int typeId, Creator creator, TitleSuffix titleSuffix)
{
    if (!creator) {
        unregisterCreator(typeId);
        return;
    }
    registry().insert(typeId, Entry { std::move(creator), std::move(titleSuffix) });
}

void WindowFactories::unregisterCreator(int typeId) { registry().remove(typeId); }

bool WindowFactories::hasCreator(int typeId) { return registry().contains(typeId); }

ISaveableWindow* WindowFactories::create(int typeId)
{
    const auto it = registry().constFind(typeId);
    if (it == registry().constEnd())
        return nullptr;
    // A copy, so that a creator that registers others does not run from a replaced entry.
    const Creator creator = it->creator;
    return creator();
}

QString WindowFactories::titleSuffix(int typeId, ISaveableWindow* window)
{
    const auto it = registry().constFind(typeId);
    if (it == registry().constEnd() || !it->titleSuffix || !window)
        return QString();
    const TitleSuffix suffix = it->titleSuffix;
    return suffix(window);
}
