#include "Platform/user/ForeignWindows.h"

#include <memory>
#include <mutex>

#include "Platform/user/WindowTable.h"
#include "Platform/user/XScreen.h"

namespace Platform {
namespace user {

HWND ForeignHandle(unsigned long xWindow) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (auto& entry : WindowsLocked()) {
    if (entry.second->foreign == xWindow) return entry.second->handle;
  }
  auto window = std::make_shared<Window>();
  window->remote = true;
  window->foreign = xWindow;
  window->windowClass = std::make_shared<WindowClass>();
  return AddWindowLocked(window).handle;
}

unsigned long ForeignWindowOf(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w ? w->foreign : 0;
}

unsigned long LiveForeignWindow(HWND window) {
  const unsigned long xWindow = ForeignWindowOf(window);
  if (!xWindow || XWindowAlive(xWindow)) return xWindow;
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (w && w->foreign == xWindow) RemoveWindowLocked(window);
  return 0;
}

}  // namespace user
}  // namespace Platform
