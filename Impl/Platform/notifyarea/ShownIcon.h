// An icon of the notification area as a display shows it: docked in the X notification area or
// a status notifier item. Display's thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/notifyarea/NotifyIcon.h"

namespace Platform {
namespace notifyarea {

struct IconOwner {
  HWND window;
  UINT id;
  UINT callbackMessage;
};

class ShownIcon {
 public:
  virtual ~ShownIcon() = default;
  virtual void Update(HICON icon, const std::wstring& tip) = 0;
};

// Whether icons of this thread go to a display (opening it for a program that was given one).
bool ShowsOnDisplay();
// The icon in the first area that takes it; null (and `area` kNone) where there is none.
std::unique_ptr<ShownIcon> ShowIcon(const IconOwner& owner, HICON icon, const std::wstring& tip, NotifyArea* area);

// Each area's own.
bool HasStatusNotifierWatcher();
std::unique_ptr<ShownIcon> ShowStatusNotifier(const IconOwner& owner, HICON icon, const std::wstring& tip);
bool HasXEmbedTray();
std::unique_ptr<ShownIcon> ShowXEmbed(const IconOwner& owner, HICON icon, const std::wstring& tip);

// The icon's picture for GTK (a new reference), null when it has none that GDK reads.
void* IconPixbuf(HICON icon);
// The tip as one UTF-8 text, its lines parted by line feeds.
std::string TipText(const std::wstring& tip);

}  // namespace notifyarea
}  // namespace Platform
