// Joining a meeting and cleaning up after one.
#include <boost/make_shared.hpp>

#include <cwctype>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/ibpp/Ibpp.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/CTask_StoreMeet.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetClient.h"

namespace {

const int kPrivateMeeting = 17;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

bool IsTrue(std::wstring value) {
  for (wchar_t& c : value) c = static_cast<wchar_t>(std::towlower(c));
  return value == L"true";
}

// Tells the peer's chat window that the private meeting ended and how long it lasted.
void NotifyPeer(const MeetMgr::MeetClosed& closed) {
  HWND chat = FrameOpeners::Open(FrameType::kChat, nullptr, closed.peer_id, 0, nullptr, SW_SHOW);
  if (!chat) return;
  auto notice = boost::make_shared<UI::NotifyMessageT<UI::UiData>>();
  notice->user_id = closed.peer_id;
  std::wstring text = Text(L"MSG_BINSTATE_CLOSED");
  const size_t at = text.find(L"%TIME%");
  const DWORD seconds = closed.duration < 0 ? 0 : static_cast<DWORD>(closed.duration);
  if (at != std::wstring::npos) text.replace(at, 6, CTools::FormatDuration(seconds));
  notice->text = text;
  Tessel::Instance()->PostDataToSelf(notice);
  ::PostMessageW(chat, 4016, 0, 0);
  ::PostMessageW(chat, 4015, 0, 0);
}

}  // namespace

std::wstring MeetMgr::EvaluationUrl(int meetingId) {
  std::wstring url = GetAppConfig()->GetString(L"conf", L"price");
  if (url.empty()) return url;
  CTools::ExpandUrl(url);
  // A parameter of the address, not the markup text "&amp;".
  url += url.find(L'?') == std::wstring::npos ? L"?confid=" : L"&confid=";
  return url + std::to_wstring(meetingId);
}

// The meeting's information is complete before the recent list is written, so a database that
// cannot record the meeting does not keep the user out of it.
bool MeetMgr::InitForJoin(MeetInfo& info) {
  try {
    return funcMeet_InitMeetInfo(info);
  } catch (const IBPP::Exception& e) {
    CLogHelper::Log(1, L"MeetMgr::JoinMeeting()", L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
    return true;
  }
}

void MeetMgr::JoinMeeting(int meetingId) {
  Tessel* core = Tessel::Instance();
  if (core->QueryFrame(FrameKind::kMeeting, 0, 0, nullptr)) {
    MsgrMgr::Instance()->ShowNotify(Text(L"ERROR_MEETOBTAIN"), 3);
    return;
  }
  // The meeting window is opened hidden, behind a splash, and shows itself once it has joined. It
  // loads the meeting's information as it is made, so a meeting that cannot be joined gets no
  // window.
  FrameOpeners::Open(FrameType::kMeeting, nullptr, meetingId, 0, nullptr, SW_HIDE);
}

LRESULT MeetMgr::OnUiData_MeetClosed(const MeetClosed& closed) {
  Tessel* core = Tessel::Instance();
  const std::wstring cache = MEET::CMeetClient::CacheFolderOf(closed.meet_id);
  if (!cache.empty()) DeleteFolderContents(cache.c_str(), nullptr, 1);
  const std::wstring evaluation = EvaluationUrl(closed.meet_id);
  if (!evaluation.empty()) CTools::OpenUrl(evaluation.c_str());
  if (IsTrue(GetAppConfig()->GetString(L"config", L"conference_mode"))) {
    ::PostMessageW(core->GetHwnd(), 1128, 1001, 0);
  }
  const bool isPrivate = closed.kind == kPrivateMeeting;
  if (isPrivate && closed.peer_id > 0 && closed.peer_id != core->GetUserId()) NotifyPeer(closed);
  MsgrMgr::Instance()->ShowNotify(Text(isPrivate ? L"MSG_MEET_CLOSE_PRIVATE" : L"MSG_MEET_CLOSE"), 3);
  if (closed.store_context) CTask_StoreMeet::Start(closed.meet_id, 3);
  return 0;
}
