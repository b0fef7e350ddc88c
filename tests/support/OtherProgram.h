// Another program on the test's X screen, in a process of its own: the test program ColourWindow
// (tests/Platform/user), one window of a colour with a title, placed as asked. A test that runs it
// depends on the ColourWindow target.
#pragma once

#include <string>

#include "support/LineProgram.h"

namespace TestEnv {

class OtherProgram {
 public:
  // `colour` as "rrggbb".
  OtherProgram(int x, int y, int width, int height, const std::string& colour, const std::string& title);
  ~OtherProgram();  // ends it
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Waits until it says its window is shown; false when it ended first.
  bool Shown();

 private:
  LineProgram program_;
};

}  // namespace TestEnv
