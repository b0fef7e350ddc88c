// The X screen as a person uses it, for the desktop tests: programs' windows found by their
// process, the display's query for where a page lays an element out (TESSEL_DISPLAY_QUERY),
// clicks and key presses through xdotool, and what the screen shows read back through xwd.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Desktop {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;  // the element's text
  int CenterX() const { return x + width / 2; }
  int CenterY() const { return y + height / 2; }
};

// What the screen showed: 0xRRGGBB pixels, row by row.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Whether the two show the same pixels inside the box.
  bool SameIn(const Shot& other, const Box& box) const;
  bool WritePng(const std::string& path) const;
};

class Screen {
 public:
  Screen();
  ~Screen();
  bool Open() const { return display_ != nullptr; }

  // The shown windows of a process (of every process for 0).
  std::vector<unsigned long> WindowsOf(pid_t pid) const;
  // The first shown element matching the selector in one of the process's shown windows; false
  // when none shows one. `window` receives the window that shows it.
  bool Find(pid_t pid, const std::string& selector, Box* box, unsigned long* window = nullptr) const;
  // Waits (a bounded real time) until Find succeeds.
  bool AwaitShown(pid_t pid, const std::string& selector, Box* box, unsigned long* window = nullptr) const;
  bool AwaitGone(pid_t pid, const std::string& selector) const;
  // Waits until the element's text holds `text`.
  bool AwaitText(pid_t pid, const std::string& selector, const std::string& text) const;

  // Raises the window that shows the element (the windows of two programs can cover each other)
  // and clicks it; false when none shows it.
  bool ClickOn(pid_t pid, const std::string& selector, int count = 1) const;
  // Raises the window and gives it the keyboard.
  static void Raise(unsigned long window);
  // The window's name (its title) as the X server holds it.
  static std::string WindowName(unsigned long window);
  static void Click(int x, int y, int count = 1);
  static void Click(const Box& box, int count = 1) { Click(box.CenterX(), box.CenterY(), count); }
  // Presses the main button on the box's centre, moves the pointer by (dx, dy) and lets go.
  static void Drag(const Box& from, int dx, int dy);
  static void Type(const std::string& text);
  static void Key(const std::string& name);
  // What the screen shows (empty when it cannot be read).
  static Shot Capture();

 private:
  bool Query(unsigned long window, const std::string& selector, Box* box) const;
  void* display_ = nullptr;
};

// Runs a program (no shell) and waits for it; its exit status. Its output: TestEnv::Output.
int Run(const std::vector<std::string>& argv);

}  // namespace Desktop
