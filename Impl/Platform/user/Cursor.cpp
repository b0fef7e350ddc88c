#include "Platform/user/Cursor.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Platform/user/Display.h"
#include "Platform/user/IconData.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowIcon.h"
#include "Platform/user/WindowTable.h"

namespace {

const WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644,
                               32645, 32646, 32648, 32649, 32650, 32651};

std::mutex& CursorLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The system cursors, made once and kept for the process's life. With CursorLock() held.
HCURSOR SystemCursorLocked(WORD id) {
  static auto* cursors = new std::map<WORD, HCURSOR>;
  auto found = cursors->find(id);
  if (found != cursors->end()) return found->second;
  if (std::find(std::begin(kSystemCursors), std::end(kSystemCursors), id) == std::end(kSystemCursors)) return nullptr;
  auto* cursor = new HICON__;
  cursor->systemId = id;
  cursor->shared = true;
  return (*cursors)[id] = cursor;
}

HCURSOR SystemCursor(WORD id) {
  std::lock_guard<std::mutex> guard(CursorLock());
  return SystemCursorLocked(id);
}

// With CursorLock() held. Like the other window systems, a program starts with the arrow.
HCURSOR& Current() {
  static HCURSOR current = SystemCursorLocked(32512);
  return current;
}

WORD Le16(const unsigned char* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
DWORD Le32(const unsigned char* at) { return static_cast<DWORD>(Le16(at) | Le16(at + 2) << 16); }

// A cursor file: a 6-byte header (0, type 2, count), then 16-byte entries whose fields 4 and 6
// hold the hot spot and 8 and 12 the image's size and offset. The first image is taken.
HCURSOR CursorFromFile(const unsigned char* file, DWORD size) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
  if (size < 22 || Le16(file) != 0 || Le16(file + 2) != 2 || Le16(file + 4) == 0) return nullptr;
  const unsigned char* entry = file + 6;
  const DWORD length = Le32(entry + 8);
  const DWORD offset = Le32(entry + 12);
  if (offset > size || length > size - offset || length < sizeof kPng) return nullptr;
  if (std::memcmp(file + offset, kPng, sizeof kPng) != 0) return nullptr;
  auto* cursor = new HICON__;
  cursor->bytes.assign(reinterpret_cast<const char*>(file + offset), length);
  cursor->hotSpot = POINT{Le16(entry + 4), Le16(entry + 6)};
  return cursor;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
  if (!name) return nullptr;
  if (!module && IS_INTRESOURCE(name)) return SystemCursor(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
  if (IS_INTRESOURCE(name)) return nullptr;
  static auto* loaded = new std::map<std::pair<HINSTANCE, std::wstring>, HCURSOR>;
  const auto key = std::make_pair(module, Platform::user::FoldName(name));
  {
    std::lock_guard<std::mutex> guard(CursorLock());
    auto found = loaded->find(key);
    if (found != loaded->end()) return found->second;
  }
  HCURSOR cursor = Platform::LoadCursorResource(module, name);
  if (!cursor) return nullptr;
  cursor->shared = true;
  std::lock_guard<std::mutex> guard(CursorLock());
  // Two threads may have loaded it at once: the first one kept wins.
  auto kept = loaded->emplace(key, cursor);
  if (!kept.second) delete cursor;
  return kept.first->second;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(CursorLock());
    previous = Current();
    Current() = cursor;
  }
  if (previous != cursor) Platform::user::ShowDisplayCursor();
  return previous;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> guard(CursorLock());
  return Current();
}

namespace Platform {

HCURSOR LoadCursorResource(HMODULE module, LPCWSTR name) {
  if (!module || !name || IS_INTRESOURCE(name)) return nullptr;
  HRSRC found = FindResourceW(module, name, L"cur");
  if (!found) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  return bytes ? CursorFromFile(bytes, SizeofResource(module, found)) : nullptr;
}

bool CursorHotSpot(HCURSOR cursor, POINT* hotSpot) {
  if (!cursor || !hotSpot) return false;
  *hotSpot = cursor->hotSpot;
  return true;
}

WORD SystemCursorId(HCURSOR cursor) { return cursor ? cursor->systemId : 0; }

namespace user {

void* ForgetCursor(HICON icon) {
  bool wasCurrent = false;
  void* shown = nullptr;
  {
    std::lock_guard<std::mutex> guard(CursorLock());
    wasCurrent = Current() == icon;
    if (wasCurrent) Current() = nullptr;
    shown = icon->shown;
    icon->shown = nullptr;
  }
  if (wasCurrent) Platform::user::ShowDisplayCursor();
  return shown;
}

void* CurrentDisplayCursor() {
  std::lock_guard<std::mutex> guard(CursorLock());
  HCURSOR cursor = Current();
  if (!cursor) return MakeDisplayCursor(0, std::string(), POINT{});
  if (!cursor->shown) cursor->shown = MakeDisplayCursor(cursor->systemId, cursor->bytes, cursor->hotSpot);
  return RefDisplayCursor(cursor->shown);
}

LRESULT DefaultSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND parent = nullptr;
  HCURSOR classCursor = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    Window* w = FindLocked(window);
    if (!w) return FALSE;
    parent = w->parent;
    classCursor = w->windowClass->info.hCursor;
  }
  // A parent may choose the cursor for its children.
  if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  static const struct {
    int hit;
    LPCWSTR cursor;
  } kBorders[] = {{HTLEFT, IDC_SIZEWE},         {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},
                  {HTBOTTOM, IDC_SIZENS},       {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE},
                  {HTTOPRIGHT, IDC_SIZENESW},   {HTBOTTOMLEFT, IDC_SIZENESW}};
  const int hit = static_cast<SHORT>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    // A class without a cursor leaves the cursor to the window.
    if (classCursor) SetCursor(classCursor);
    return FALSE;
  }
  LPCWSTR shown = IDC_ARROW;
  for (const auto& border : kBorders) {
    if (border.hit == hit) shown = border.cursor;
  }
  SetCursor(LoadCursorW(nullptr, shown));
  return FALSE;
}

}  // namespace user
}  // namespace Platform
