// The invitation panel of the chat window as the inviting user sees it, for a voice and a video
// call, and as the invited user sees it, for a voice call, a video call and a whiteboard (while its
// meeting is checked, and once the directory said whose it is).
#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Gallery.h"
#include "SamplePeer.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/ui/chat/InviteEvents.h"

namespace {

using htmlayout::dom::element;

HWND OpenChat() {
  if (!Gallery::SamplePeer()) return nullptr;
  Tessel::Instance()->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, -1);
  HWND frame = CChatFrame::OpenFrame(nullptr, Gallery::SamplePeer(), 0, nullptr, SW_SHOW);
  Gallery::Settle();
  return frame;
}

// The page asks for the panel through the core's queue, which the gallery does not run: the
// change is handed to the window as the queue would.
void ShowPanel(HWND frame) {
  UI::ChatStateChangedT<UI::UiData> change;
  change.new_state = 2;
  change.old_state = 1;
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &change, &answer);
  Gallery::Settle();
}

HWND Received(int type) {
  HWND frame = OpenChat();
  if (!frame) return nullptr;
  MSGR::InviteReqT<MSGR::MsgrData> request;
  request.sender = Gallery::SamplePeer();
  request.type = type;
  request.id = 800 + type;
  request.svrid = 1;
  FillMsgrHeader(MSGR::kMsgrReliable, Gallery::SamplePeer(), Tessel::Instance()->GetUserId(), &request);
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &request, &answer);
  Gallery::Settle();
  ShowPanel(frame);
  return frame;
}

CChatView& ViewOf(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  return dynamic_cast<CChatFrame*>(object)->GetView();
}

// The directory's answer about the meeting, handed to the page as its queue would.
HWND CheckedWhiteboard() {
  HWND frame = Received(4);
  if (!frame) return nullptr;
  UI::MeetingCheckedT<UI::UiData> checked;
  checked.meet_id = 804;
  checked.found = 1;
  checked.kind = CChatPage_Invite::kPrivateMeeting;
  checked.name = L"Fractions, lesson 3";
  checked.creator = std::to_wstring(Gallery::SamplePeer());
  int answer = 0;
  Tessel::Instance()->PerformData(ViewOf(frame).InvitePage().m_hWnd, &checked, &answer);
  Gallery::Settle();
  return frame;
}

// Nothing leaves the gallery, and the page drops an invitation it could not send: its panel is
// filled here as the page fills it for one that was sent.
HWND Sent(int type) {
  HWND frame = OpenChat();
  if (!frame) return nullptr;
  ShowPanel(frame);
  CChatView& view = ViewOf(frame);
  element root = element::root_element(view.InvitePage().m_hWnd);
  element panel = root ? root.find_first("[id='panel_invite']") : element();
  element image = root ? root.find_first("[id='invite_img']") : element();
  element text = root ? root.find_first("[id='invite_text']") : element();
  if (!panel || !image || !text) return frame;
  panel.set_attribute("direct", L"user1");
  image.set_attribute("tp", type == 2 ? L"video" : L"voip");
  std::wstring line = GetLanguageTable().GetText(L"TEXT_INVITE_SENT");
  ReplaceAll(line, L"%NAME%", view.GetShowName() + L"(" + view.GetDeviceName() + L")");
  ReplaceAll(line, L"%TYPE%", GetLanguageTable().GetText(type == 2 ? L"NAME_P2PVIDEO" : L"NAME_P2PVOIP"));
  text.set_text(line.c_str());
  root.update();
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"invite", {
    Gallery::Shown("voice-sent", [] { return Sent(1); }),
    Gallery::Shown("video-sent", [] { return Sent(2); }),
    Gallery::Shown("voice-received", [] { return Received(1); }),
    Gallery::Shown("video-received", [] { return Received(2); }),
    Gallery::Shown("whiteboard-received", [] { return Received(4); }),
    Gallery::Shown("whiteboard-checked", [] { return CheckedWhiteboard(); }),
}});

}  // namespace
