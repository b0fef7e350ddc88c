// The user's application list (usersettings.xml) as the main window's task reads its local copy:
// the input is the copy, each application section is handed to a window of this target. Promise:
// an application handed on has its command, address and icon; its icon is a web address or the
// name of one of the client's own pictures, never a way to a local file or another scheme; its
// download page is a web address or none; and a copy that does not read is set aside.
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/TextUtil.h"
#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/ui/main/CTask_LoadApps.h"

namespace {

typedef Netlib::TaskImpl<CTask_LoadApps, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> LoadAppsTask;
typedef UI::AppsT<UI::UiData> Apps;
typedef UI::AppinfoT<SmartData::IData> Appinfo;

std::vector<std::vector<Appinfo>> g_lists;

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != Apps::kType) return DefWindowProcW(window, message, wParam, lParam);
  g_lists.push_back(reinterpret_cast<Apps*>(wParam)->apps);
  return 1;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The client's core (its hidden window, where tasks post) and a window that takes the lists.
HWND ListWindow() {
  static const HWND window = [] {
    const std::string settings = Fuzz::OwnFolder("applist-fuzz") + "Default.cfg";
    Fuzz::WriteFile(settings, "<Root><Section value=\"url\"/><Section value=\"im\"/></Root>");
    GetAppConfig()->AddFile(Platform::Utf8ToWide(settings).c_str(), L"", 0);
    Tessel::Instance()->Create();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ListProc;
    wc.lpszClassName = L"AppListFuzz";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, L"AppListFuzz", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }();
  return window;
}

bool IsWebAddress(const std::wstring& url) {
  const size_t colon = url.find(L"://");
  return colon != std::wstring::npos &&
         (SameTextNoCase(url.substr(0, colon), L"http") || SameTextNoCase(url.substr(0, colon), L"https"));
}

void CheckApp(const Appinfo& app) {
  FUZZ_CHECK(app.valid && !app.command.empty() && !app.url.empty() && !app.icon.empty());
  FUZZ_CHECK(IsWebAddress(app.icon) || (app.icon.find_first_of(L":/\\") == std::wstring::npos && app.icon != L".."));
  FUZZ_CHECK(app.download.empty() || IsWebAddress(app.download));
}

}  // namespace

TESSEL_FUZZ_TARGET(AppList) {
  // A copy of no bytes counts as missing: the task would fetch the list.
  if (size == 0) return 0;
  const HWND window = ListWindow();
  const std::string input = Fuzz::Bytes(data, size);
  const std::string copy = Platform::WideToUtf8(CTask_LoadApps::LocalCopyPath());
  const std::string setAside = copy + ".bad";
  std::remove(setAside.c_str());
  Fuzz::WriteFile(copy, input);
  g_lists.clear();
  LoadAppsTask task;
  task.Init(window, L"http://127.0.0.1:1/usersettings.xml");
  task.DoComplete();
  Pump();
  for (const auto& list : g_lists) {
    for (const Appinfo& app : list) CheckApp(app);
  }
  // Read, the copy stays; unread, it is set aside whole.
  FUZZ_CHECK((Fuzz::ReadFile(copy) == input) != (Fuzz::ReadFile(setAside) == input));
  FUZZ_CHECK(g_lists.empty() || Fuzz::ReadFile(copy) == input);
  return 0;
}

TESSEL_FUZZ_SEEDS(AppList) {
  return {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><settings>"
          "<section value=\"apps\"><a command=\"addpage\" url=\"http://x/config\" icon=\"i.png\"/></section>"
          "<foo value=\"APPS\">"
          "<a command=\"addpage\" hint=\"H\xC3\xA9\" url=\"http://x/page\" icon=\"http://x/i.png\" download=\"http://x/get\"/>"
          "<b command=\"openapp\" url=\"Tool\" hint=\"no icon\"/>"
          "<c command=\"openapp\" url=\"Tool\" icon=\"file:///etc/passwd\"/>"
          "<d command=\"openapp\" url=\"Tool\" icon=\"tool.png\" download=\"file:///tmp/x\"/>"
          "</foo><bar value=\"Apps\"><a command=\"popup\" url=\"http://x/p\" icon=\"..\"/></bar></settings>",
          "<r><section value=\"apps\"><a command=\"c\" url=\"u\" icon=\"https://h/{uid}/i.png?t={token}\"/></section></r>",
          "<r><section value=\"apps\">"};
}
