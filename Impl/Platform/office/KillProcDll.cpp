// The process-ending library the client binds by name ("KillProcDll.dll"): it finds and ends
// running programs by executable name. Here the programs are the office area's: only processes
// the area started in this process for the user, under the name of the application whose work
// they do ("POWERPNT.EXE", OfficeProcesses.h), are found and ended; a program the user started
// himself is never touched, whatever it is called.
#include "Platform/kernel/CodePages.h"
#include "Platform/office/OfficeProcesses.h"

#define KILLPROC_EXPORT extern "C" __attribute__((visibility("default")))

// 1 when such a process runs, else 0.
KILLPROC_EXPORT int findproc_by_name(const char* name) {
  if (!name || !*name) return 0;
  return Platform::office::FindStarted(Platform::Utf8ToWide(name)).empty() ? 0 : 1;
}

// 0 when every such process was ended (also when none ran), 602 when one could not be.
KILLPROC_EXPORT int killproc_by_name(const char* name) {
  if (!name || !*name) return 0;
  return Platform::office::EndStarted(Platform::Utf8ToWide(name)) ? 0 : 602;
}
