#include "Platform/user/Clipboard.h"

#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <mutex>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Display.h"
#include "Platform/user/DisplayClipboard.h"

namespace {

struct Clipboard {
  std::mutex lock;
  DWORD openThread = 0;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

void Free(UINT format, HANDLE data) {
  if (format == CF_BITMAP) DeleteObject(reinterpret_cast<HGDIOBJ>(data));
  if (format == CF_UNICODETEXT || format == CF_TEXT) GlobalFree(data);
}

// With the lock held: whether the calling thread has it open, the last error set when not.
bool OpenHereLocked(const Clipboard& c) {
  if (c.openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// What goes to the desktop's clipboard with the data: the text of a text block.
std::wstring TextOf(HANDLE block) {
  const auto* chars = static_cast<const wchar_t*>(GlobalLock(block));
  if (!chars) return std::wstring();
  std::wstring text(chars, wcsnlen(chars, GlobalSize(block) / sizeof(wchar_t)));
  GlobalUnlock(block);
  return text;
}

HANDLE TextBlock(const std::wstring& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* chars = block ? static_cast<wchar_t*>(GlobalLock(block)) : nullptr;
  if (!chars) return nullptr;
  std::memcpy(chars, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  return block;
}

// With a display, the desktop's clipboard (another program's, or ours through it) is the one to
// read: its content replaces the process's copy of that format. Null when it has none.
HANDLE FromDesktop(UINT format) {
  if (!Platform::IsDisplayThread()) return nullptr;
  if (format == CF_UNICODETEXT) {
    std::wstring text;
    return Platform::user::ReadClipboardText(&text) ? TextBlock(text) : nullptr;
  }
  return format == CF_BITMAP ? reinterpret_cast<HANDLE>(Platform::user::ReadClipboardBitmap()) : nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.openThread != 0 && c.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.openThread = GetCurrentThreadId();
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!OpenHereLocked(c)) return FALSE;
  c.openThread = 0;
  c.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = TheClipboard();
  std::map<UINT, HANDLE> old;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenHereLocked(c)) return FALSE;
    old.swap(c.data);
    c.owner = c.opener;
  }
  for (const auto& entry : old) Free(entry.first, entry.second);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if ((format != CF_BITMAP && format != CF_UNICODETEXT) || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Clipboard& c = TheClipboard();
  HANDLE replaced = nullptr;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenHereLocked(c)) return nullptr;
    HANDLE& slot = c.data[format];
    replaced = slot != data ? slot : nullptr;
    slot = data;
  }
  if (replaced) Free(format, replaced);
  if (format == CF_UNICODETEXT) Platform::user::OfferClipboardText(TextOf(data));
  if (format == CF_BITMAP) Platform::user::OfferClipboardBitmap(reinterpret_cast<HBITMAP>(data));
  return data;
}

namespace {

// The wide text in the ANSI code page, kept beside it until the clipboard changes.
HANDLE AnsiText() {
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  if (!wide) return nullptr;
  const std::string text = Platform::WideToUtf8(TextOf(wide));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  auto* chars = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (!chars) return nullptr;
  std::memcpy(chars, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  Clipboard& c = TheClipboard();
  HANDLE replaced = nullptr;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    HANDLE& slot = c.data[CF_TEXT];
    replaced = slot;
    slot = block;
  }
  if (replaced) Free(CF_TEXT, replaced);
  return block;
}

}  // namespace

HANDLE GetClipboardData(UINT format) {
  if (format == CF_TEXT) return AnsiText();
  Clipboard& c = TheClipboard();
  {
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenHereLocked(c)) return nullptr;
  }
  HANDLE desktop = FromDesktop(format);
  HANDLE replaced = nullptr;
  std::lock_guard<std::mutex> guard(c.lock);
  if (desktop) {
    HANDLE& slot = c.data[format];
    replaced = slot;
    slot = desktop;
  }
  if (replaced) Free(format, replaced);
  const auto found = c.data.find(format);
  return found == c.data.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (Platform::IsDisplayThread()) {
    if ((format == CF_UNICODETEXT || format == CF_TEXT) && Platform::user::DesktopHasText()) return TRUE;
    if (format == CF_BITMAP && Platform::user::DesktopHasBitmap()) return TRUE;
  }
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.data.count(format == CF_TEXT ? CF_UNICODETEXT : format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.owner;
}
