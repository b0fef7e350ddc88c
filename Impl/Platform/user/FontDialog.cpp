#include "Platform/user/FontDialog.h"

#include <mutex>

namespace {

std::mutex g_lock;
Platform::FontDialogHook g_hook;

}  // namespace

BOOL ChooseFontW(CHOOSEFONTW* dialog) {
  if (!dialog || !dialog->lpLogFont) return FALSE;
  Platform::FontDialogHook hook;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    hook = g_hook;
  }
  // The hook works on a copy, so a cancelled dialog leaves the caller's font as it was.
  LOGFONTW font = *dialog->lpLogFont;
  CHOOSEFONTW asked = *dialog;
  asked.lpLogFont = &font;
  // Without a hook, a display's font chooser asks the user.
  const bool chosen = hook ? hook(asked) : Platform::user::ChooseDisplayFont(asked);
  if (!chosen) return FALSE;
  *dialog->lpLogFont = font;
  dialog->iPointSize = asked.iPointSize;
  dialog->rgbColors = asked.rgbColors;
  return TRUE;
}

namespace Platform {

ScopedFontDialogHook::ScopedFontDialogHook(FontDialogHook hook) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_hook = std::move(hook);
}

ScopedFontDialogHook::~ScopedFontDialogHook() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_hook = nullptr;
}

}  // namespace Platform
