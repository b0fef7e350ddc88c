// The office application of this platform: LibreOffice, run headless from an argument vector for
// each piece of work, with a profile and a folder of its own, so that it never meets the user's own
// office or another run. Every process the area starts is tracked (OfficeProcesses.h) and ended only
// by the area: at the end of a run that overstayed its limit, when its owner quits, and when the
// process that started it ends.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

namespace Platform {
namespace office {

// The office program: a test may name a stand-in; empty brings back "soffice" from PATH.
void SetOfficeProgram(const std::wstring& program);
// Its path, empty when the machine has no office.
std::wstring OfficeProgram();
bool OfficeAvailable();

// The picture converter that turns printed pages into images ("gs" from PATH).
std::wstring GhostscriptProgram();

// How long one run of a program may take, on the platform clock, before it is ended: it is over
// before the client's share task stops waiting for the program's answer (102 seconds).
const DWORD kRunLimitMs = 90000;

}  // namespace office
}  // namespace Platform
