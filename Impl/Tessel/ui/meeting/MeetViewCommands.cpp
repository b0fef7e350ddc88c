// The meeting window's HTML commands: the chair, the microphone, the mode, leaving and ending the
// class, the desktop share's events, and the menus filled as they open.
#include <boost/make_shared.hpp>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Slider.h"
#include "Platform/user/User.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"

using htmlayout::dom::element;

LRESULT CMeetView::OnCmd_Consumed(const HtmlCommandRecord&, int) { return 0; }

LRESULT CMeetView::OnCmd_GiveUpChair(const HtmlCommandRecord&, int) {
  DodoSetchairman(0);
  return 0;
}

LRESULT CMeetView::OnCmd_ApplyMic(const HtmlCommandRecord&, int) {
  DoTryforMic(MEET::SelfUserId());
  return 0;
}

LRESULT CMeetView::OnCmd_GiveUpMic(const HtmlCommandRecord&, int) {
  DoGiveupMic(MEET::SelfUserId());
  return 0;
}

LRESULT CMeetView::OnCmd_Exit(const HtmlCommandRecord&, int) { return ::SendMessageW(Frame(), WM_CLOSE, 0, 0); }

// The mode changes when the meeting server's answer comes back.
LRESULT CMeetView::OnCmd_Mode(const HtmlCommandRecord&, int mode) {
  if (IsChairman()) doSetMeetmode(mode);
  return 0;
}

LRESULT CMeetView::OnCmd_TakeChair(const HtmlCommandRecord&, int) {
  if (IsStaff()) DodoSetchairman(MEET::SelfUserId());
  return 0;
}

// The chairman's leaving then ends the class for everybody.
LRESULT CMeetView::OnCmd_EndClass(const HtmlCommandRecord&, int) {
  if (!IsStaff()) return 0;
  endClass_ = true;
  ::PostMessageW(Frame(), WM_CLOSE, 0, 0);
  return 0;
}

LRESULT CMeetView::OnCmd_PostShare(const HtmlCommandRecord&, int start) {
  if (start) {
    PostData(boost::make_shared<UI::DesktopShareT<UI::UiData>>());
  } else {
    PostData(boost::make_shared<UI::StopShareT<UI::UiData>>());
  }
  return 0;
}

LRESULT CMeetView::OnCmd_DesktopResize(const HtmlCommandRecord&, int) {
  if (screenShare_.IsWindow()) screenShare_.SetAutosize(!screenShare_.Autosize());
  return 0;
}

LRESULT CMeetView::OnCmd_ChairMenu(const HtmlCommandRecord& command, int) {
  element menu(command.element);
  if (!menu.is_valid()) return 0;
  menu.clear();
  for (int applicant : applicants_) {
    const MEET::ConfMemberPtr member = members_.Find(applicant);
    const std::wstring name = member ? member->displayName : std::wstring();
    element item = element::create("li", (L"(" + std::to_wstring(applicant) + L")\t" + name).c_str());
    menu.append(item);
    item.set_attribute("id", (L"MENUITEM_APPLYER_" + std::to_wstring(applicant)).c_str());
  }
  menu.update(true);
  return 0;
}

LRESULT CMeetView::OnCmd_VolumeMenu(const HtmlCommandRecord& command, int) {
  element slider = element(command.element).find_first("[id='SLIDER_MIC']");
  if (slider.is_valid()) htmlayout::set_slider_value(slider, micLevel_, false);
  return 0;
}
