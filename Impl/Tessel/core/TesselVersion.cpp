// The check of the server's version file before the client starts.
#include "Tessel/core/Tessel.h"

// The version file and the updater come with the updater start; until then every version may run.
BOOL Tessel::CheckUpdate() { return TRUE; }
