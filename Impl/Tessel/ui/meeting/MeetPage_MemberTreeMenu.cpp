// What a person does on the member list: the member menu and its rights, the camera buttons of
// the rows, the filter, the feedback marks and switch, and the notice. The list only asks; the
// meeting server decides every right.
#include <algorithm>
#include <iterator>
#include <string>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/meeting/ElementIds.h"
#include "Tessel/ui/meeting/MeetPage_MemberTree.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetSeats.h"

using htmlayout::dom::element;

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

// What the menu's items depend on, for the selected member.
struct MenuRights {
  bool ownStaff, ownChair, memberStaff, self, memberChair, holdsMic, banned;
};

struct MenuRule {
  const char* item;
  bool (*enabled)(const MenuRights&);
};

const MenuRule kMenuRules[] = {
    {"MENUITEM_SENDMESSAGE", [](const MenuRights& r) { return (r.ownStaff || r.ownChair) && !r.self; }},
    {"MENUITEM_GRANTCHAIRMAN", [](const MenuRights& r) { return (r.ownStaff || r.ownChair) && !r.memberChair; }},
    {"MENUITEM_GRANTMIC",
     [](const MenuRights& r) { return (r.ownStaff || r.ownChair) && !r.holdsMic && !r.memberChair; }},
    {"MENUITEM_REMOVEMIC", [](const MenuRights& r) { return (r.ownStaff || r.ownChair) && r.holdsMic; }},
    {"MENUITEM_BAN", [](const MenuRights& r) { return r.ownStaff && !r.memberStaff && !r.banned && !r.self; }},
    // Lifting a ban is as much staff's or the chairman's as imposing one: a member who is staff
    // elsewhere gives the viewer no right.
    {"MENUITEM_CANCELBAN", [](const MenuRights& r) { return (r.ownStaff || r.ownChair) && r.banned && !r.self; }},
    {"MENUITEM_FORCELEAVE", [](const MenuRights& r) { return r.ownStaff && !r.self && !r.memberStaff; }},
};

}  // namespace

BOOL CMeetPage_MemberTree::OnHtmlCommand(int code, const HtmlCommandRecord& command) {
  const std::wstring id = command.id;
  switch (code) {
    case HTMLCMD_POPUP_REQUEST:
      if (id != L"m-option") return FALSE;
      PrepareMenu(element(command.element));
      return TRUE;
    case HTMLCMD_MENU_ITEM:
      return OnMenuItem(id);
    case HTMLCMD_BUTTON_CLICK: {
      if (id == L"BTN_CLEAR") {
        SetElementValue(L"TEXT_FILTER", L"");
        Rebuild(std::wstring());
        return TRUE;
      }
      const int member = ElementIds::PositiveAfter(id, L"camera_");
      if (member == 0) return FALSE;
      OnCameraButton(member);
      return TRUE;
    }
    case HTMLCMD_COMMAND:
      if (id == L"CMD_FEEDBACK_CLEAR") {
        ClearFeedback();
      } else if (id == L"CMD_SWITCH") {
        ToggleFeedbackSwitch();
      } else if (id == L"CMD_NOTIFY") {
        AskNotice();
      } else {
        OnFeedbackCommand(id);
      }
      return TRUE;
  }
  return FALSE;
}

BOOL CMeetPage_MemberTree::OnMenuItem(const std::wstring& id) {
  int mark = 0;
  if (ElementIds::NumberAfter(id, L"MENUITEM_FEEDBACK_", mark)) {
    if (mark > 0) client_.doFeedBack(mark);
    return TRUE;
  }
  static const wchar_t* const kMemberItems[] = {L"MENUITEM_SENDMESSAGE", L"MENUITEM_GRANTCHAIRMAN", L"MENUITEM_GRANTMIC",
                                                L"MENUITEM_REMOVEMIC",   L"MENUITEM_FORCELEAVE",    L"MENUITEM_BAN",
                                                L"MENUITEM_CANCELBAN"};
  if (std::find(std::begin(kMemberItems), std::end(kMemberItems), id) == std::end(kMemberItems)) return FALSE;
  const int member = SelectedMemberId();
  if (member <= 0) return TRUE;
  if (id == L"MENUITEM_SENDMESSAGE") {
    MsgrMgr::Instance()->OpenChatById(member, nullptr);
  } else if (id == L"MENUITEM_GRANTCHAIRMAN") {
    if (!MeetSeats::IsChairman(client_, member)) client_.DodoSetchairman(member);
  } else if (id == L"MENUITEM_GRANTMIC") {
    client_.DoTryforMic(member);
  } else if (id == L"MENUITEM_REMOVEMIC") {
    client_.DoGiveupMic(member);
  } else if (id == L"MENUITEM_FORCELEAVE") {
    client_.DoForceLeave(member, L"Tick");
  } else {
    const bool ban = id == L"MENUITEM_BAN";
    client_.Ban2Post(member, ban ? kBanSeconds : 0, ban ? L"band" : L"cancel");
    element row = RowOf(member);
    const MEET::ConfMemberPtr entry = client_.Members().Find(member);
    if (row.is_valid() && entry) row.set_attribute("banned", entry->banTime != 0 ? L"true" : L"false");
  }
  return TRUE;
}

bool CMeetPage_MemberTree::OwnStaffOrChair() const {
  return MeetRoles::IsStaff(OwnRole()) || MeetSeats::IsChairman(client_, MEET::SelfUserId());
}

void CMeetPage_MemberTree::OnCameraButton(int userId) {
  if (!OwnStaffOrChair()) return;
  if (MeetSeats::MicStateOf(client_, userId) == MeetSeats::kHoldsMic) {
    client_.DoGiveupMic(userId);
  } else if (!MeetSeats::IsChairman(client_, userId)) {
    client_.DoTryforMic(userId);
  }
}

void CMeetPage_MemberTree::PrepareMenu(element menu) {
  const int member = SelectedMemberId();
  if (member <= 0 || !menu.is_valid()) return;
  const int self = MEET::SelfUserId();
  const MEET::ConfMemberPtr entry = client_.Members().Find(member);
  MenuRights rights{};
  rights.ownStaff = MeetRoles::IsStaff(OwnRole());
  rights.ownChair = MeetSeats::IsChairman(client_, self);
  rights.memberStaff = entry && MeetRoles::IsStaff(entry->role);
  rights.self = member == self;
  rights.memberChair = MeetSeats::IsChairman(client_, member);
  rights.holdsMic = MeetSeats::MicStateOf(client_, member) == MeetSeats::kHoldsMic;
  rights.banned = entry && entry->banTime != 0;
  for (const MenuRule& rule : kMenuRules) {
    element item = menu.find_first("[id='%s']", rule.item);
    if (!item.is_valid()) continue;
    if (rule.enabled(rights)) {
      item.set_state(0, STATE_DISABLED, false);
    } else {
      item.set_state(STATE_DISABLED, 0, false);
    }
  }
  menu.update();
}

void CMeetPage_MemberTree::OnFeedbackCommand(const std::wstring& id) {
  if (!client_.GetConnectInfo().treeOn) return;
  int mark = 0;
  if (!ElementIds::NumberAfter(id, L"CMD_FEEDBACK_", mark)) mark = 0;
  if (mark >= 0) client_.doFeedBack(mark);
}

void CMeetPage_MemberTree::ToggleFeedbackSwitch() {
  if (!MeetRoles::IsStaff(OwnRole())) return;
  const bool on = !client_.GetConnectInfo().treeOn;
  client_.SendTreeSwitch(0, on);
  ShowFeedbackSwitch(on);
}

void CMeetPage_MemberTree::SetFeedbackSwitch(bool on) {
  client_.SetTreeSwitch(on);
  ShowFeedbackSwitch(on);
}

void CMeetPage_MemberTree::ShowFeedbackSwitch(bool on) {
  SetBodyAttribute("switch-value", on ? L"on" : L"off");
  ShowAlert(on ? std::wstring() : Text(L"MSG_FEEDBACK_OFF"));
}

// Local only: every member's mark goes back to none on this list.
void CMeetPage_MemberTree::ClearFeedback() {
  for (const MEET::ConfMemberPtr& member : client_.Members().Snapshot()) member->feedback = 0;
  const element tree = GetRoot();
  if (!tree.is_valid()) return;
  for (element row = tree.find_first("option"); row.is_valid(); row = row.next_sibling()) {
    row.set_attribute("feedback", L"0");
  }
  tree.update();
}

void CMeetPage_MemberTree::AskNotice() {
  if (!MeetRoles::IsStaff(OwnRole())) return;
  htmlayout::CHTMLDialog dialog(m_hWnd);
  htmlayout::named_values values;
  if (dialog.DoModal(std::wstring(L"dlgnotification.htm"), values) != 1) return;
  std::wstring text = values[L"message"].to_string();
  if (text.size() > kLongestNotice) text.resize(kLongestNotice);
  client_.SendNotification(0, text.c_str());
}

void CMeetPage_MemberTree::ShowNotice(const std::wstring& text) {
  if (text.empty()) return;
  client_.SetNotice(text);
  ShowAlert(Replaced(Text(L"MSG_MEET_NOTIFICATION"), L"%CONTENT%", text));
}

void CMeetPage_MemberTree::ShowAlert(const std::wstring& text) {
  element box = GetRootElement().find_first("[id='box-alert']");
  if (!box.is_valid()) return;
  box.set_style_attribute("display", text.empty() ? L"none" : L"block");
  box.set_text(text);
  // The page makes room for the box.
  SetBodyAttribute("alert", text.empty() ? L"false" : L"true");
}
