// A notification area of the test's own on its X screen, as a panel's tray is: a window that owns
// the tray selection and embeds the icons that ask to dock, side by side from its left edge.
// Used from one thread; Read() handles what the X server told it.
#pragma once

#include <vector>

// Last: its macros (None, Bool, Status) would rename what the including file's headers declare.
#include <X11/Xlib.h>

class TestTray {
 public:
  // Where the area shows on the screen, and an icon's size.
  static const int kAreaX = 40, kAreaY = 40, kIconSize = 32;

  ~TestTray();
  bool Open();
  void Read();

  Window area() const { return window_; }
  // The first icon docked, whether it shows and whether it went.
  Window docked() const { return icons_.empty() ? 0 : icons_.front(); }
  bool shown() const { return shown_; }
  bool gone() const { return gone_; }
  // How many icons docked; the centre of the n-th on the screen as it now stands (an icon may
  // keep a size of its own).
  int Docked() const { return static_cast<int>(icons_.size()); }
  bool IconCenter(int n, int* x, int* y) const;

 private:
  ::Display* display_ = nullptr;
  Window window_ = 0;
  Atom opcode_ = 0;
  std::vector<Window> icons_;
  Atom info_ = 0;
  bool shown_ = false;
  bool gone_ = false;

  bool MappedByItsInfo() const;
  void Embed(Window icon);
};
