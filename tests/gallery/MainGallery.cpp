// The main window in its frame, made by its own class and told what the core would: online with
// applications, busy and away, each role's command bar, each menu open, the three themes, and the
// login box with an error while nobody is logged in.
#include <algorithm>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Gallery.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/MainView.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

void Deliver(HWND frame, SmartData::IData& event) {
  int answer = 0;
  SendMessageW(frame, static_cast<UINT>(event.GetType()), reinterpret_cast<WPARAM>(&event),
               reinterpret_cast<LPARAM>(&answer));
}

void Announce(HWND frame, int state) {
  UI::ClientStateChangedT<UI::UiData> changed;
  changed.state = state;
  Deliver(frame, changed);
}

void SampleApps(HWND frame) {
  UI::AppsT<UI::UiData> list;
  const wchar_t* const apps[][2] = {{L"Notes", L"notes"}, {L"Board", L"board"}, {L"Library", L"library"},
                                    {L"Grades", L"grades"}};
  for (const auto& app : apps) {
    UI::AppinfoT<SmartData::IData> info;
    info.command = L"openapp";
    info.hint = app[0];
    info.url = app[1];
    info.icon = L"KIVO_48.png";
    list.apps.push_back(info);
  }
  Deliver(frame, list);
}

element Find(HWND frame, const char* id) {
  return element::root_element(GetWindow(frame, GW_CHILD)).find_first("[id='%s']", id);
}

// The main window of a logged-in Ann with `status`; `role` is the command bar's view.
HWND Online(int status, const wchar_t* role = L"user") {
  Tessel* core = Tessel::Instance();
  core->SetClientState(Tessel::kOnline);
  core->ChangeMyInfo(L"Ann Example", L"In class until 3 pm", nullptr, status, -1);
  HWND frame = CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  Announce(frame, Tessel::kOnline);
  SampleApps(frame);
  element bar = Find(frame, "BAR_COMMAND");
  bar.set_attribute("view", role);
  for (const char* id : {"CMD_UCENTER", "CMD_HOME", "CMD_NEWS", "CMD_CLASSROOM"}) {
    Find(frame, id).set_style_attribute("display", L"block");
  }
  element counter = Find(frame, "CMD_INFO").find_first("div[class=text]");
  counter.set_text(L"3");
  bar.update();
  Gallery::Settle();
  return frame;
}

// Opens the menus by clicks on their anchor, then on each submenu item of `path`; the meeting and
// friend items are enabled in the configuration; `atBottom` stands the window at the bottom of the
// work area, where a menu from the bottom bar opens upwards over the tab strip. The picture is of
// the screen around the window and its menus, which show in windows of their own.
HWND WithMenu(const char* anchor, const std::vector<const char*>& path = {}, bool atBottom = false) {
  CConfigMgr* config = GetAppConfig();
  config->SetString(L"config", L"enablemeetentry", L"1");
  config->SetString(L"config", L"enablecontact", L"1");
  config->SetString(L"config", L"enablecata", L"1");
  config->SetString(L"im", L"search", L"http://127.0.0.1:9/search");
  HWND frame = Online(0);
  if (!frame) return nullptr;
  RECT area{};
  GetWindowRect(frame, &area);
  if (atBottom) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(frame, nullptr, area.left, work.bottom - (area.bottom - area.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(frame, &area);
  }
  Driver::Click(Find(frame, anchor));
  for (const char* item : path) Driver::Click(Find(frame, item));
  Gallery::Settle();
  std::vector<HWND> windows{frame};
  for (HWND popup : Platform::Html::EngineOf(GetWindow(frame, GW_CHILD))->PopupWindows()) {
    RECT rect{};
    GetWindowRect(popup, &rect);
    area = RECT{std::min(area.left, rect.left), std::min(area.top, rect.top), std::max(area.right, rect.right),
                std::max(area.bottom, rect.bottom)};
    windows.push_back(popup);
  }
  area = RECT{area.left - 8, area.top - 8, area.right + 8, area.bottom + 8};
  HWND shown = Gallery::OpenScreenArea(area, windows);
  DestroyWindow(frame);
  return shown;
}

HWND Themed(int theme) {
  HWND frame = Online(0);
  if (!frame) return nullptr;
  BOOL handled = FALSE;
  const std::string item = "MENUITEM_THEME_" + std::to_string(theme);
  HTMLayoutSendEvent(Find(frame, "MAIN_MENU_OPTIONS"), MENU_ITEM_CLICK, Find(frame, item.c_str()), 0, &handled);
  Gallery::Settle();
  return frame;
}

// Nobody logged in: the page shows its login box; a login without an account names the error.
HWND LoginBox() {
  Tessel::Instance()->SetClientState(Tessel::kOffline);
  HWND frame = CMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  UI::PersonInfoChangedT<UI::UiData> changed;
  Deliver(frame, changed);
  Find(frame, "CTRL_USERPWD").set_value(json::value(L"secret"));
  Driver::Click(Find(frame, "BTN_LOGIN"));
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"main", {
    Gallery::Shown("online", [] { return Online(0); }),
    Gallery::Shown("busy", [] { return Online(1); }),
    Gallery::Shown("away", [] { return Online(2); }),
    Gallery::Shown("admin", [] { return Online(0, L"admin"); }),
    Gallery::Shown("teacher", [] { return Online(0, L"teacher"); }),
    Gallery::Shown("vip", [] { return Online(0, L"vip"); }),
    Gallery::Shown("menu-status", [] { return WithMenu("BTN_STATUS"); }),
    Gallery::Shown("menu-options", [] { return WithMenu("CMD_MAIN"); }),
    Gallery::Shown("menu-options-over-tabs", [] { return WithMenu("CMD_MAIN", {}, true); }),
    Gallery::Shown("menu-theme", [] { return WithMenu("CMD_MAIN", {"MENUITEM_THEME"}); }),
    Gallery::Shown("menu-meetings", [] { return WithMenu("BTN_MEETINGS", {"MENUITEM_RECENTCONF"}); }),
    Gallery::Shown("menu-contacts", [] { return WithMenu("BTN_CONTACTS"); }),
    Gallery::Shown("menu-help", [] { return WithMenu("BTN_HELP"); }),
    Gallery::Shown("menu-language", [] { return WithMenu("BTN_HELP", {"MENUITEM_LNG"}); }),
    Gallery::Shown("theme-2", [] { return Themed(2); }),
    Gallery::Shown("theme-3", [] { return Themed(3); }),
    Gallery::Shown("login-error", [] { return LoginBox(); }),
}});

}  // namespace
