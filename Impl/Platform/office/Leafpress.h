// The document-printing tool "Leafpress -word|-ppt|-html <document>", this platform's stand-in for
// the outside program that prints a document to the virtual printer: the document is printed into
// one multi-page TIFF file in the printer's folder (the local application data's
// "Temp/vaneprint"), the file's path is handed to the classroom client as the print processor
// hands it over (WM_COPYDATA 0 with the ANSI path to "WQ-PD Classroom", then to "WQ-PD
// Assistant", each found by class, else by title), and the tool waits, a bounded time, for the
// client to release it through the named event "Global\EVENT_Leafpress".
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Platform {
namespace office {

enum LeafpressExit { kPrintedAndReleased = 0, kNotPrinted = 1, kBadCommandLine = 2, kNoReceiver = 3, kNotReleased = 4 };

// The tool's whole run with its arguments (after the program's name); the exit code. Usage goes to
// standard output for --help, to standard error for a command line it does not take.
int RunLeafpress(const std::vector<std::wstring>& arguments);

// The printer's folder, made when missing; trailing '/'.
std::wstring PrinterFolder();
// Waits for the release at most `limitMs` on the platform clock.
bool AwaitRelease(HANDLE release, DWORD limitMs);

// How long the tool waits for its release (two minutes).
const DWORD kReleaseLimitMs = 120000;

}  // namespace office
}  // namespace Platform
