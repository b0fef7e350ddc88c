// The main page's own-profile header (name, caption, status, personal message, avatar, unread
// notices, the command bar by role) and its applications box.
#include <cwchar>

#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LogHelper.h"
#include "Tessel/core/UserInfoChange.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/main/CTask_LoadApp.h"
#include "Tessel/ui/main/CTask_LoadApps.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/PageImage.h"

using htmlayout::dom::element;

namespace {

typedef Netlib::TaskImpl<CTask_LoadApps, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> LoadAppsTask;
typedef Netlib::TaskImpl<CTask_LoadApp, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> LoadAppTask;

const wchar_t* RoleView(int role) {
  switch (role) {
    case 1:
      return L"admin";
    case 2:
      return L"teacher";
    case 3:
      return L"vip";
  }
  return L"user";
}

void ShowIf(element parent, const char* id, bool shown) {
  element el = parent.find_first("[id='%s']", id);
  if (el.is_valid()) el.set_style_attribute("display", shown ? L"block" : L"none");
}

bool Configured(const wchar_t* section, const wchar_t* key) {
  return !GetAppConfig()->GetString(section, key).empty();
}

}  // namespace

void CMainView::OnUiData_PersonInfoChanged() {
  element root = GetRootElement();
  if (!root.is_valid()) return;
  Tessel* core = Tessel::Instance();
  element name = Find("TEXT_FULLNAME");
  if (name.is_valid()) name.set_text(core->GetFullname());
  element caption = root.find_first("[id='window-caption']");
  if (caption.is_valid()) caption.set_text(GetCaption());
  SetBodyAttribute("status", core->GetMyStatus());
  root.update();
  EditPersonalMessage(core->GetPersonmsg());
  ShowAvatar();
  ShowInfoCount();
  ShowCommandBar();
}

void CMainView::ShowCommandBar() {
  element bar = Find("BAR_COMMAND");
  if (!bar.is_valid()) return;
  Tessel* core = Tessel::Instance();
  bar.set_attribute("view", RoleView(core->GetRoles()));
  ShowIf(bar, "CMD_UCENTER", Configured(L"im", L"user_center"));
  ShowIf(bar, "CMD_HOME", Configured(L"im", L"home"));
  ShowIf(bar, "CMD_SEARCHFRIEND", Configured(L"im", L"search"));
  ShowIf(bar, "CMD_NEWS", Configured(L"im", L"popup"));
  const auto& more = core->GetMoreInfo();
  const auto room = more.find(L"ROOM");
  ShowIf(bar, "CMD_CLASSROOM", room != more.end() && !room->second.empty());
  ShowIf(bar, "CMD_OPTIONS", true);
  GetRootElement().update();
}

void CMainView::EditPersonalMessage(const std::wstring& text) {
  SetText("TEXT_PERSONMSG", text);
  Tessel* core = Tessel::Instance();
  if (wcscasecmp(text.c_str(), core->GetPersonmsg().c_str()) == 0) return;
  // The friend-authentication value goes back as the core holds it.
  if (SendUserInfoChange(text, core->GetFlags())) core->ChangeMyInfo(nullptr, text.c_str(), nullptr, -1, -1);
}

void CMainView::OnEditOk() {
  element box = Find("BOX_PERSONMSG");
  element edit = box.is_valid() ? box.find_first("[id='TEXT_PERSONMSG']") : element();
  const std::wstring text = edit.is_valid() ? edit.get_value().to_string() : std::wstring();
  if (!text.empty()) EditPersonalMessage(text);
  element root = GetRootElement();
  if (root.is_valid()) root.set_state(STATE_FOCUS, 0, true);
}

void CMainView::ShowAvatar() {
  element avatar = Find("CTRL_AVATAR");
  if (!avatar.is_valid()) return;
  // Without the user's database (nobody logged in) there is no stored picture.
  const std::wstring stored = CommonMgr::Instance()->funcDB_GetPhotoFile(Tessel::Instance()->GetUserId());
  avatar.set_style_attribute("background-image", CssUrl(stored.empty() ? L"user_logo.png" : L"file://" + stored).c_str());
  avatar.update();
}

void CMainView::ShowInfoCount() {
  element info = Find("CMD_INFO");
  element text = info.is_valid() ? info.find_first("div[class=text]") : element();
  if (!text.is_valid()) return;
  const size_t unread = CommonMgr::Instance()->funcDB_GetInfo(0, false).size();
  if (unread == 0) return;
  text.set_text(std::to_wstring(unread));
  info.update();
}

int CMainView::OnUiData_Apps(const UI::AppsT<UI::UiData>& list) {
  apps_.clear();
  for (const AppInfo& app : list.apps) apps_.emplace(app.url, std::make_shared<AppInfo>(app));
  element box = Find("BOX_APPS");
  if (!box.is_valid()) return 0;
  box.clear();
  int index = 0;
  for (const AppInfo& app : list.apps) {
    element item = element::create("div");
    box.append(item);
    item.set_attribute("class", L"item iconcmd");
    item.set_attribute("title", app.hint.c_str());
    item.set_attribute("command", app.command.c_str());
    item.set_attribute("url", app.url.c_str());
    item.set_attribute("id", (L"command_" + std::to_wstring(index++)).c_str());
    element icon = element::create("div");
    item.append(icon);
    icon.set_attribute("class", L"icon");
    if (IsPageImageAddress(app.icon)) icon.set_style_attribute("foreground-image", CssUrl(app.icon).c_str());
    element text = element::create("div", app.hint.c_str());
    item.append(text);
    text.set_attribute("class", L"text");
    CLogHelper::Log(8, L"OnUiData_Apps()", L"Load app : %ls", app.url.c_str());
  }
  box.update();
  return 0;
}

int CMainView::OnOpenApp(const wchar_t* url) {
  const auto it = apps_.find(url ? url : L"");
  if (it == apps_.end()) return 0;
  Tessel* core = Tessel::Instance();
  auto command = boost::make_shared<CTask_LoadApp::Command>();
  command->command = L"dologin";
  const std::pair<const wchar_t*, std::wstring> params[] = {
      {L"user", core->GetAccount()}, {L"password", core->GetPassword()}, {L"domain", GetDomainList()->GetDefault()}};
  for (const auto& p : params) {
    UI::UrlCommandParamT<SmartData::IData> param;
    param.name = p.first;
    param.value = p.second;
    command->params.push_back(param);
  }
  auto* task = new LoadAppTask();
  task->Init(it->second->url.c_str(), it->second->download.c_str(), command);
  task->Execute(0);
  return 0;
}

void CMainView::LoadApps() {
  auto* task = new LoadAppsTask();
  task->Init(m_hWnd, GetAppConfig()->GetString(L"url", L"apps").c_str());
  task->Execute(3);
}
