// A process-ending library that knows one running program and counts what it is asked to end.
#include <cstring>

namespace {
int kills = 0;
}

extern "C" int findproc_by_name(const char* name) { return std::strcmp(name, "POWERPNT.EXE") == 0 ? 1 : 0; }

extern "C" int killproc_by_name(const char*) { return ++kills; }
