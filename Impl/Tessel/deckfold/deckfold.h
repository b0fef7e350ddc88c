// The slide-deck converter's application: with a source and a target on its command line it
// converts the source, waits for the conversion (a bounded time) and ends with 0, showing
// nothing; with fewer arguments it shows its dialog until the user closes it.
#pragma once

#include <string>
#include <vector>

class CdeckfoldApp {
 public:
  // The process's arguments, the program's own name first; the exit code.
  int InitInstance(const std::vector<std::wstring>& arguments);
};
