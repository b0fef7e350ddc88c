// Watches the process's virtual X screen for the first top-level window a started program maps:
// the moment a person sees its first window.
#pragma once

#include <string>

// Xlib's connection, declared here so its macros stay out of the benchmark code.
struct _XDisplay;

namespace Bench {

class FirstWindow {
 public:
  // Connects to the screen DISPLAY names and listens for windows mapped on its root.
  FirstWindow();
  ~FirstWindow();
  FirstWindow(const FirstWindow&) = delete;
  FirstWindow& operator=(const FirstWindow&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // Forgets what was mapped so far (windows of an earlier program).
  void Clear();
  // Waits until a top-level window that is no pop-up is mapped (at most `ms`).
  bool Wait(int ms = 20000);

 private:
  _XDisplay* display_ = nullptr;
};

// Points DISPLAY at the process's virtual screen; false with the reason in `why`.
bool UseScreen(std::string* why);
// Takes DISPLAY away again, so the programs the other measures start show nothing.
void LeaveScreen();

}  // namespace Bench
