// Tests of lumivane-build-1018 run with its build installed, as its main does.
#include "builds/1018/Build1018.h"
#include "support/TestSupport.h"

void TestSupport::installBuild() { Build1018::install(); }
