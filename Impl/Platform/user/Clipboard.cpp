#include "Platform/user/Clipboard.h"

#include <map>
#include <mutex>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Threads.h"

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
  if (format == CF_UNICODETEXT) GlobalFree(data);
}

// With the lock held: whether the calling thread has it open, the last error set when not.
bool OpenHereLocked(const Clipboard& c) {
  if (c.openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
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
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!OpenHereLocked(c)) return nullptr;
  const auto found = c.data.find(format);
  return found == c.data.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.owner;
}
