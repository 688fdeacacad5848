// Tests of the newest program run with its build installed, as its main does.
#include "builds/newest/NewestBuild.h"
#include "support/TestSupport.h"

void TestSupport::installBuild() { NewestBuild::install(); }
