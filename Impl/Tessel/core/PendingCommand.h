// The command waiting to be carried out once the client is online: filled from the command line at
// start-up and by URL commands for another user, emptied by the command task.
#pragma once

#include "Common/CmdLine.h"

CCmdLine& GetPendingCommand();
