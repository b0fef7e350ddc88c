// What the main window's commands open: the settings frames and the search window (each with no
// owner, the own user id and SW_SHOW, an open one returned as it is), pages in the default
// browser or in the web window, and meetings.

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/framework/CfgAV.h"
#include "Tessel/ui/framework/CfgInfo.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/WebLinks.h"

namespace {

struct FrameCommand {
  const wchar_t* id;
  FrameType type;
  const wchar_t* panel;
};
const FrameCommand kFrameCommands[] = {
    {L"MENUITEM_OPT_SYS", FrameType::kCfgSys, nullptr},
    {L"MENUITEM_ABOUT", FrameType::kCfgSys, L"panel-id8"},
    {L"MENUITEM_FRIENDMGR", FrameType::kFriendMgr, nullptr},
    {L"BTN_ADDFRIEND", FrameType::kSearch, nullptr},
    {L"CMD_ADDFRIEND", FrameType::kSearch, nullptr},
    {L"MENUITEM_SEARCHFRIEND", FrameType::kSearch, nullptr},
};

// Pages of the configuration opened in the default browser.
struct BrowserCommand {
  const wchar_t* id;
  const wchar_t* section;
  const wchar_t* key;
};
const BrowserCommand kBrowserCommands[] = {
    {L"MENUITEM_FAQ", L"im", L"help"},          {L"MENUITEM_HOMEPAGE", L"im", L"home"},
    {L"CMD_HOME", L"im", L"home"},              {L"MENUITEM_OPT_PWD", L"im", L"user_pwd"},
};

const int kNoticeSeconds = 3;

std::wstring Setting(const wchar_t* section, const wchar_t* key) { return GetAppConfig()->GetString(section, key); }

std::wstring MoreInfo(const wchar_t* name) {
  const auto& info = Tessel::Instance()->GetMoreInfo();
  auto found = info.find(name);
  return found == info.end() ? std::wstring() : found->second;
}

}  // namespace

BOOL CMainView::OnOpenCommand(const std::wstring& id) {
  const int me = Tessel::Instance()->GetUserId();
  for (const FrameCommand& c : kFrameCommands) {
    if (id != c.id) continue;
    FrameOpeners::Open(c.type, nullptr, me, 0, c.panel, SW_SHOW);
    return TRUE;
  }
  for (const BrowserCommand& c : kBrowserCommands) {
    if (id != c.id) continue;
    CTools::OpenUrl(Setting(c.section, c.key).c_str());
    return TRUE;
  }
  if (id == L"CMD_INFO") {
    CCfgInfoFrame::OpenFrame(nullptr, me, 0, nullptr, SW_SHOW);
  } else if (id == L"MENUITEM_OPT_AV") {
    CCfgAV::OpenForUser();
  } else if (id == L"CMD_UCENTER") {
    // The user's own space, else the configured one; the browser expands the address again.
    std::wstring space = MoreInfo(L"URL");
    if (space.empty()) space = Setting(L"im", L"user_space");
    CTools::ExpandUrl(space);
    CTools::OpenUrl(space.c_str());
  } else if (id == L"CMD_COURSE") {
    WebLinks::OpenInWebWindow(Setting(L"im", L"user_course"));
  } else if (id == L"MENUITEM_INSTANT_CONF") {
    StartInstantMeeting();
  } else if (id == L"MENUITEM_JOINCONF") {
    ShowJoinMeetingDialog();
  } else if (id == L"CMD_CLASSROOM") {
    OnClassroom();
  } else {
    return FALSE;
  }
  return TRUE;
}

int CMainView::OnOpenLink(const wchar_t* url) {
  WebLinks::FollowInBrowser(url);
  return 0;
}

int CMainView::OnPopupLink(const wchar_t* url) {
  WebLinks::FollowInWebWindow(url);
  return 0;
}

LRESULT CMainView::StartInstantMeeting() {
  Tessel* core = Tessel::Instance();
  const std::wstring name = GetFilledText(L"CAPTION_INSTANTMEET", L"%USERNAME%", core->GetFullname());
  const int meeting = MeetMgr::Instance()->funcRoot_NewMeeting(name.c_str(), 1, core->GetAccount().c_str(), 3, 10);
  if (meeting != 0) {
    MeetMgr::Instance()->JoinMeeting(meeting);
  } else {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"MSG_MEET_JOINFAILED"), kNoticeSeconds);
  }
  return 0;
}

LRESULT CMainView::ShowJoinMeetingDialog() {
  htmlayout::named_values values;
  htmlayout::CHTMLDialog dialog(m_hWnd);
  if (dialog.DoModal(L"dlgjoinmeet.htm", values) != 1) return 0;
  auto meetid = values.find(L"meetid");
  const int meeting = meetid == values.end() ? 0 : TextToInt(meetid->second.to_string());
  if (meeting > 0) MeetMgr::Instance()->JoinMeeting(meeting);
  return 0;
}

LRESULT CMainView::OnClassroom() {
  const int room = TextToInt(MoreInfo(L"ROOM"));
  if (room < 1) return ShowJoinMeetingDialog();
  MeetMgr::Instance()->JoinMeeting(room);
  return 0;
}
