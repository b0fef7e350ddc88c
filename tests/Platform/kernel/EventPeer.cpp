// The other process of the named-event tests:
//   EventPeer set <name>                 opens the event and sets it (exit 2: not found)
//   EventPeer wait <name> <ms> <marker>  creates it, writes the marker, waits (exit 0: set, 1: time-out)
//   EventPeer hold <name> <marker>       creates it set (manual reset), writes the marker, waits to be killed
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Platform/kernel/Kernel.h"

namespace {

void Mark(const char* path) {
  const std::string tmp = std::string(path) + ".part";
  std::ofstream(tmp) << GetLastError();
  rename(tmp.c_str(), path);
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc < 3) return 9;
  const std::string mode = argv[1];
  const std::wstring name = Platform::Utf8ToWide(argv[2]);
  if (mode == "set") {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (!event) return 2;
    SetEvent(event);
    CloseHandle(event);
    return 0;
  }
  if (mode == "wait" && argc > 4) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
    Mark(argv[4]);
    return WaitForSingleObject(event, static_cast<DWORD>(atoi(argv[3]))) == WAIT_OBJECT_0 ? 0 : 1;
  }
  if (mode == "hold" && argc > 3) {
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, name.c_str());
    Mark(argv[3]);
    if (!event) return 1;
    for (;;) pause();
  }
  return 9;
}
