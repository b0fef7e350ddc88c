// Starting the updater program "Updrift.exe", which lives in the folder beside the client's own
// program folder, named as that folder with "Tessel" replaced by "Updrift".
#pragma once

#include <string>

#include "Common/Version.h"

// The updater's path for a client installed in `programFolder` (with its trailing separator):
// only the program folder's own name changes, the folders above it stay as they are.
std::wstring UpdaterPath(const std::wstring& programFolder);

// Starts the updater with "#^#type=<type>#^#server=<[update] server, expanded>#^#" (type 1: the
// update is required and the client quits; 2: offered while the client runs). False when the
// updater is missing or did not start.
bool Load_Updrift(int type, const UrlExpander& expandUrl = UrlExpander());
