/*
 * Keeps one process-wide table from a window type id to a creator and an optional title-suffix
 * function. The register calls fill it, and create and titleSuffix look an id up and call what it
 * holds. A null creator unregisters the id instead of being stored. The seedless overload wraps
 * its creator in a seeded one that ignores the seed, so every entry holds a seeded creator.
 * Lookups copy the function before calling it.
 */
#include "core/WindowFactories.h"

#include <QHash>

namespace {
struct Entry
{
    WindowFactories::SeededCreator creator;
    WindowFactories::TitleSuffix titleSuffix;
};

QHash<int, Entry>& registry()
{
    // A function-local static is built on first use, so a registration made while other files are
    // still being statically initialised finds the table ready.
    static QHash<int, Entry> entries;
    return entries;
}
}

QString WindowSeed::titleBaseOf(const QString& savedTitle)
{
    const int colon = savedTitle.indexOf(QLatin1Char(':'));
    // "Query:3 main.db" gives "Query"; a title without ':' is kept whole; either is then cut to
    // maxTitleBaseLength characters.
    return shownNameOf(colon < 0 ? savedTitle : savedTitle.left(colon));
}

QString WindowSeed::shownNameOf(const QString& savedName)
{
    return savedName.left(maxTitleBaseLength);
}

void WindowFactories::registerCreator(int typeId, Creator creator, TitleSuffix titleSuffix)
{
    if (!creator) {
        unregisterCreator(typeId);
        return;
    }
    registerCreator(
        typeId, [creator](const WindowSeed&) { return creator(); }, std::move(titleSuffix));
}

void WindowFactories::registerCreator(int typeId, SeededCreator creator, TitleSuffix titleSuffix)
{
    if (!creator) {
        unregisterCreator(typeId);
        return;
    }
    // insert replaces an entry already under the id, suffix function included, even when the new
    // suffix is empty.
    registry().insert(typeId, Entry { std::move(creator), std::move(titleSuffix) });
}

void WindowFactories::unregisterCreator(int typeId) { registry().remove(typeId); }

bool WindowFactories::hasCreator(int typeId) { return registry().contains(typeId); }

ISaveableWindow* WindowFactories::create(int typeId, const WindowSeed& seed)
{
    const auto it = registry().constFind(typeId);
    if (it == registry().constEnd())
        return nullptr;
    // A copy, so that a creator that registers others does not run from a replaced entry.
    const SeededCreator creator = it->creator;
    return creator(seed);
}

QString WindowFactories::titleSuffix(int typeId, ISaveableWindow* window)
{
    const auto it = registry().constFind(typeId);
    if (it == registry().constEnd() || !it->titleSuffix || !window)
        return QString();
    const TitleSuffix suffix = it->titleSuffix;
    return suffix(window);
}
