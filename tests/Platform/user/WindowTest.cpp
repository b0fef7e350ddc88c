#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "TestWindow.h"

using UserTest::CreateTestWindow;
using UserTest::Default;

namespace {

// Records the life-cycle messages of the windows it handles, by name.
struct LifeLog {
  std::vector<std::wstring> entries;

  UserTest::Handler For(const std::wstring& name, std::function<void(HWND)> onCreate = nullptr,
                        std::function<void()> onDestroy = nullptr) {
    return [this, name, onCreate, onDestroy](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_CREATE) {
        entries.push_back(name + L" create");
        if (onCreate) onCreate(w);
        entries.push_back(name + L" created");
      }
      if (m == WM_DESTROY) {
        entries.push_back(name + L" destroy");
        if (onDestroy) onDestroy();
      }
      if (m == WM_NCDESTROY) entries.push_back(name + L" ncdestroy");
      return Default(w, m, wp, lp);
    };
  }
};

TEST(UserWindows, CreateAndDestroyDeliverInOrderWithChildrenAndOwnedWindows) {
  LifeLog log;
  HWND child = nullptr, grandchild = nullptr;
  bool childrenAliveDuringParentDestroy = false;
  HWND parent = CreateTestWindow(log.For(
      L"parent", [&](HWND self) { child = CreateTestWindow(log.For(L"child"), self, WS_CHILD | WS_VISIBLE); },
      [&] { childrenAliveDuringParentDestroy = IsWindow(child) && IsWindow(grandchild); }));
  ASSERT_TRUE(parent && child);
  HWND owned = CreateTestWindow(log.For(L"owned"), parent, WS_POPUP);
  grandchild = CreateTestWindow(log.For(L"grandchild"), child, WS_CHILD);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetParent(owned), parent);  // the owner of a top-level window
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), parent);
  EXPECT_TRUE(IsChild(parent, grandchild));
  log.entries.push_back(L"--");
  EXPECT_TRUE(DestroyWindow(parent));
  const std::vector<std::wstring> expected = {
      L"parent create",      L"child create",         L"child created",   L"parent created",
      L"owned create",       L"owned created",        L"grandchild create", L"grandchild created",
      L"--",                 L"owned destroy",        L"owned ncdestroy", L"parent destroy",
      L"child destroy",      L"grandchild destroy",   L"grandchild ncdestroy", L"child ncdestroy",
      L"parent ncdestroy"};
  EXPECT_EQ(log.entries, expected);
  EXPECT_TRUE(childrenAliveDuringParentDestroy);
  for (HWND w : {parent, child, owned, grandchild}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(UserWindows, CreationFailuresGiveNoWindow) {
  std::vector<UINT> seen;
  HWND refused = CreateTestWindow([&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    seen.push_back(m);
    return m == WM_CREATE ? -1 : Default(w, m, wp, lp);
  });
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(seen.front(), WM_NCCREATE);
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_DESTROY), seen.end());
  EXPECT_EQ(seen.back(), WM_NCDESTROY);

  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST(UserWindows, HandlesRiseAndAreNeverReused) {
  HWND previous = nullptr;
  for (int i = 0; i < 5; ++i) {
    HWND w = CreateTestWindow(Default);
    ASSERT_TRUE(w);
    EXPECT_GT(reinterpret_cast<uintptr_t>(w), reinterpret_cast<uintptr_t>(previous));
    DestroyWindow(w);
    previous = w;
  }
}

TEST(UserWindows, ClassesAreFoundByNameWithoutCaseAndByAtom) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"WQ-PD Classroom";
  const ATOM atom = RegisterClassExW(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND byName = CreateWindowExW(0, L"wq-pd CLASSROOM", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), L"t", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(byName && byAtom);
  wchar_t name[64];
  EXPECT_EQ(GetClassNameW(byAtom, name, 64), 15);
  EXPECT_STREQ(name, L"WQ-PD Classroom");
  EXPECT_FALSE(UnregisterClassW(L"WQ-PD Classroom", nullptr));  // windows still use it
  DestroyWindow(byName);
  DestroyWindow(byAtom);
  EXPECT_TRUE(UnregisterClassW(L"WQ-PD Classroom", nullptr));
}

TEST(UserWindows, AttributesAreKept) {
  std::vector<std::wstring> texts;
  HWND w = CreateTestWindow(
      [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_SETTEXT) texts.push_back(reinterpret_cast<LPCWSTR>(lp));
        return Default(h, m, wp, lp);
      },
      nullptr, 0x06CF0000, L"first", L"UserTestWindow", 0x40100);
  HWND child = CreateWindowExW(0, L"UserTestWindow", nullptr, WS_CHILD, 0, 0, 5, 5, w,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(1202)), nullptr, nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), 0x06CF0000u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE)), 0x40100u);
  EXPECT_EQ(GetDlgCtrlID(child), 1202);
  EXPECT_EQ(GetDlgItem(w, 1202), child);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 77), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 77);
  EXPECT_EQ(SetWindowLongPtrW(w, sizeof(LONG_PTR), 5), 0);  // the class's extra bytes
  EXPECT_EQ(GetWindowLongPtrW(w, sizeof(LONG_PTR)), 5);
  EXPECT_EQ(GetWindowLongPtrW(w, 64), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_TRUE(SetPropW(w, L"p", reinterpret_cast<HANDLE>(9)));
  EXPECT_EQ(GetPropW(w, L"p"), reinterpret_cast<HANDLE>(9));
  EXPECT_EQ(RemovePropW(w, L"p"), reinterpret_cast<HANDLE>(9));
  EXPECT_EQ(GetPropW(w, L"p"), nullptr);

  wchar_t text[8];
  EXPECT_EQ(GetWindowTextW(w, text, 8), 5);
  EXPECT_STREQ(text, L"first");
  EXPECT_TRUE(SetWindowTextW(w, L"__Tessel__"));
  EXPECT_EQ(texts, std::vector<std::wstring>{L"__Tessel__"});
  EXPECT_EQ(GetWindowTextLengthW(w), 10);
  EXPECT_EQ(GetWindowTextW(w, text, 8), 7);  // cut to the buffer
  EXPECT_STREQ(text, L"__Tesse");
  DestroyWindow(w);
}

TEST(UserWindows, GeometryAndShowStateAreKeptAndAnnounced) {
  std::vector<UINT> seen;
  HWND w = CreateTestWindow([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SIZE || m == WM_MOVE || m == WM_SHOWWINDOW) seen.push_back(m);
    return Default(h, m, wp, lp);
  });
  HWND child = CreateTestWindow(Default, w, WS_CHILD | WS_VISIBLE);
  seen.clear();
  RECT r;
  ASSERT_TRUE(MoveWindow(w, 100, 50, 262, 582, TRUE));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SIZE, WM_MOVE}));
  seen.clear();
  MoveWindow(w, 100, 50, 262, 582, TRUE);
  EXPECT_TRUE(seen.empty());  // nothing changed
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 632);
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 262);
  EXPECT_EQ(r.bottom, 582);
  GetWindowRect(child, &r);  // placed at (10, 20) inside its parent
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  POINT p{115, 75};
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  SetWindowPos(w, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 110);

  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(w, SW_SHOWMINIMIZED));
  EXPECT_TRUE(IsIconic(w));
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_TRUE(IsZoomed(w));  // hidden, but still maximized
  DestroyWindow(w);
}

TEST(UserWindows, APlacementSetBackIsThePlacementThatWasRead) {
  HWND w = CreateTestWindow(Default);
  MoveWindow(w, 30, 40, 200, 100, TRUE);
  WINDOWPLACEMENT saved{};
  saved.length = sizeof saved;
  ASSERT_TRUE(GetWindowPlacement(w, &saved));
  WINDOWPLACEMENT large = saved;
  large.rcNormalPosition = RECT{-4, -30, 804, 604};
  ASSERT_TRUE(SetWindowPlacement(w, &large));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.bottom, 604);
  EXPECT_TRUE(IsWindowVisible(w)) << "shown normal";
  ShowWindow(w, SW_HIDE);
  ASSERT_TRUE(SetWindowPlacement(w, &saved));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.right, 230);
  EXPECT_FALSE(SetWindowPlacement(w, nullptr));
  DestroyWindow(w);
  EXPECT_FALSE(SetWindowPlacement(w, &saved));
}

TEST(UserWindows, FocusCaptureAndEnabledStateAnnounceTheirChanges) {
  std::vector<std::pair<char, UINT>> seen;
  auto recorder = [&](char name) {
    return [&seen, name](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_CAPTURECHANGED || m == WM_ENABLE) seen.emplace_back(name, m);
      return Default(h, m, wp, lp);
    };
  };
  HWND a = CreateTestWindow(recorder('a'));
  HWND b = CreateTestWindow(recorder('b'));
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  SetCapture(a);
  SetCapture(b);
  ReleaseCapture();
  EXPECT_FALSE(EnableWindow(a, FALSE));
  EXPECT_TRUE(EnableWindow(a, FALSE));  // was already disabled: no second message
  EXPECT_FALSE(IsWindowEnabled(a));
  const std::vector<std::pair<char, UINT>> expected = {{'a', WM_SETFOCUS}, {'a', WM_KILLFOCUS}, {'b', WM_SETFOCUS},
                                                       {'a', WM_CAPTURECHANGED}, {'b', WM_CAPTURECHANGED},
                                                       {'a', WM_ENABLE}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_EQ(GetForegroundWindow(), a);
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(a);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST(UserWindows, OnlyTheOwnerThreadDestroysAWindow) {
  HWND w = CreateTestWindow(Default);
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread([&] {
    destroyed = DestroyWindow(w);
    error = GetLastError();
  }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(DestroyWindow(w));
}

TEST(UserWindows, FindWindowMatchesTopLevelWindowsByClassAndTitle) {
  HWND tessel = CreateTestWindow(Default, nullptr, 0, L"__Tessel__", L"__Tessel__");
  HWND other = CreateTestWindow(Default, nullptr, 0, L"Other", L"__Tessel__");
  HWND child = CreateTestWindow(Default, tessel, WS_CHILD, L"Inner", L"__Tessel__");
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__Tessel__"), tessel);
  EXPECT_EQ(FindWindowW(L"__tessel__", nullptr), tessel);
  EXPECT_EQ(FindWindowW(nullptr, L"Other"), other);
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"Inner"), nullptr);  // children are not found
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__tessel__"), nullptr);
  DestroyWindow(tessel);
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__Tessel__"), nullptr);
  EXPECT_FALSE(IsWindow(child));
  DestroyWindow(other);
}

TEST(UserSettings, WorkAreaIsASetting) {
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_GT(area.right, area.left);
  const RECT wanted{0, 0, 1920, 1040};
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&wanted), 0));
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_EQ(area.right, 1920);
  EXPECT_EQ(area.bottom, 1040);
}

}  // namespace
