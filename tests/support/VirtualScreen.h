// An X screen of the test process's own (Xvfb on a display number it picks itself), for the tests
// that show windows through GTK. GTK ends a program whose X server goes away, so one screen serves
// the whole process: it starts at the first call, before GTK first looks for a display, and stops
// when the process exits.
#pragma once

#include <string>

namespace TestEnv {

// Points DISPLAY at the process's screen, starting it at the first call with that geometry
// (width x height x depth); false with the reason when none can be had.
bool UseVirtualScreen(std::string* why, const char* geometry = "800x600x24");

}  // namespace TestEnv
