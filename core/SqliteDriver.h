#pragma once
#include <QString>

// The program opens its databases through the driver key "QSQLITELV". Behind it stands Qt's
// own SQLite driver, loaded from its plugin; a faster driver can take the key later.
namespace SqliteDriver {
extern const char* const Key;
// Registers the key once; needs the application object. Returns false when Qt's SQLite
// plugin cannot be found.
bool registerDriver();
}
