// Tests of the libraries below the programs install no build; they set what they need.
#include "support/TestSupport.h"

void TestSupport::installBuild() { }
