// Temporary empty bodies; each is removed here when its real one is written.
#include "app/Lumivane.h"

