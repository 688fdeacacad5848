/*
 * Installs build 1018's main-window behaviour with this build's profile and stream profile,
 * constructed once.
 */
#include "builds/1012/Build1012.h"

#include "builds/1012/Profile1012.h"
#include "builds/1018/Build1018.h"
#include "builds/stream/StreamProfile.h"

namespace Build1012 {

void install()
{
    static Build1018 build(profile1012(), StreamProfile::build1012());
    Build1018::install(build);
}

}
