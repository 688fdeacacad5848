/*
 * Holds a pointer to the program's profile and falls back to a static empty profile when no
 * profile is set. It picks startup tips by a wrapping index and resolves icon names.
 */
#include "core/BuildProfile.h"

namespace {
const BuildProfile* s_current = nullptr;
}

QString BuildProfile::startupTip(int index, const QString& manualAddress) const
{
    if (startupTips.isEmpty())
        return QString();
    const int count = startupTips.size();
    // Negative indices wrap as well. With index -1 and 3 tips, (-1 % 3 + 3) % 3 = 2, which is the
    // last tip.
    const QString tip = startupTips.at(((index % count) + count) % count);
    // Tips without "%1" are returned unchanged, with no arg() call.
    return tip.contains(QLatin1String("%1")) ? tip.arg(manualAddress) : tip;
}

const BuildProfile& BuildProfile::current()
{
    static const BuildProfile empty;
    return s_current ? *s_current : empty;
}

void BuildProfile::setCurrent(const BuildProfile* profile) { s_current = profile; }

QIcon profileIcon(const char* newestName)
{
    return QIcon(BuildProfile::current().icon(QString::fromLatin1(newestName)));
}
