// The command waiting to be carried out once the client is online: filled from the command line at
// start-up, kept by URL commands that cannot run yet, emptied by the command task.
#pragma once

#include <string>

#include "Common/CmdLine.h"

// The object itself, for the start-up parse, which runs before any other thread uses it.
CCmdLine& GetPendingCommand();

// Everything after start-up goes through these: the command task empties the command on an engine
// worker while the window thread may be replacing it, so each holds the command's lock.
// Replaces the whole command: "cmd" and the parameters, their names in lower case.
void ReplacePendingCommand(const std::wstring& command, const CCmdLine::Params& params);
// The command as it was, leaving it empty.
CCmdLine::Params TakePendingCommand();
bool IsPendingCommandEmpty();
