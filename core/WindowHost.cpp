/*
 * Stores the current host; a destroyed host clears the pointer only while it is still the one set.
 */
#include "core/WindowHost.h"

namespace {
WindowHost* s_host = nullptr;
}

WindowHost::~WindowHost()
{
    if (s_host == this)
        s_host = nullptr;
}

WindowHost* WindowHost::instance()
{
    return s_host;
}

void WindowHost::setInstance(WindowHost* host)
{
    s_host = host;
}
