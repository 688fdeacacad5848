/*
 * A read value is kept only when it is non-empty and differs from what is shown; forget drops it.
 */
#include "core/KeptValue.h"

void KeptValue::keepIfUnused(const QString& read, const QString& shown)
{
    m_kept = !read.isEmpty() && read != shown;
    m_value = m_kept ? read : QString();
}

void KeptValue::forget()
{
    m_kept = false;
    m_value.clear();
}
