// The member list's rows: the queues of joins and leaves and their timer, the rebuild, the rows'
// microphone states and marks, and the meeting's records the list follows.
#include "Tessel/ui/meeting/MeetPage_MemberTree.h"

#include <algorithm>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetSeats.h"

using htmlayout::dom::element;

namespace {

typedef MEET::MemberJoinT<MEET::MeetData> MemberJoin;
typedef MEET::MemberJoinAckT<MEET::MeetData> MemberJoinAck;
typedef MEET::MemberLeaveT<MEET::MeetData> MemberLeave;
typedef MEET::FeedBackT<MEET::MeetData> FeedBack;
typedef MEET::SwitchOnT<MEET::MeetData> SwitchOn;
typedef MEET::MeetNotificationT<MEET::MeetData> MeetNotification;

element Div(const wchar_t* className) {
  element div = element::create("div");
  div.set_attribute("class", className);
  return div;
}

bool Holds(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

}  // namespace

CMeetPage_MemberTree::CMeetPage_MemberTree(MEET::CMeetClient& client) : CMeetPage(client) { Register(); }

CMeetPage_MemberTree::~CMeetPage_MemberTree() {
  Unregister();
  joins_.clear();
  leaves_.clear();
  ReleaseRoot();
}

LRESULT CMeetPage_MemberTree::OnCreatePage() {
  const element tree = GetRootElement().find_first("widget[type=select]");
  if (tree.is_valid()) {
    SetRoot(tree);
    SetTimer(m_hWnd, kQueueTimer, kQueueMs, nullptr);
  }
  SetRole(OwnRole());
  SetBodyAttribute("switch-value", client_.GetConnectInfo().treeOn ? L"on" : L"off");
  return CMeetPage::OnCreatePage();
}

LRESULT CMeetPage_MemberTree::OnDestoryPage() {
  KillTimer(m_hWnd, kQueueTimer);
  return CMeetPage::OnDestoryPage();
}

BOOL CMeetPage_MemberTree::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& result, DWORD mapId) {
  if (CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || window != m_hWnd) return FALSE;
  if (message == WM_TIMER && wParam == kQueueTimer) {
    ApplyQueues();
    result = 0;
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND && lParam) {
    result = 0;
    return OnHtmlCommand(static_cast<int>(wParam), *reinterpret_cast<const HtmlCommandRecord*>(lParam));
  }
  return FALSE;
}

BOOL CMeetPage_MemberTree::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  result = 0;
  switch (type) {
    case MemberJoin::kType:
      if (const auto* join = dynamic_cast<const MemberJoin*>(event)) joins_.push_back(join->member.user_id);
      return FALSE;
    case MemberJoinAck::kType:
      OnJoinAck(event);
      return FALSE;
    case MemberLeave::kType:
      if (const auto* leave = dynamic_cast<const MemberLeave*>(event)) leaves_.push_back(MEET::HeaderSender(*leave));
      return FALSE;
    case FeedBack::kType:
      OnFeedBack(event);
      if (handled) *handled = 1;
      return TRUE;
    case SwitchOn::kType:
      OnSwitchOn(event, handled);
      return handled && *handled;
    case MeetNotification::kType:
      OnNotification(event);
      return FALSE;
    case UI::MeetChangedT<UI::UiData>::kType:
      ShowEveryMicState();
      return FALSE;
    case UI::MicHolderChangedT<UI::UiData>::kType:
      if (const auto* holder = dynamic_cast<const UI::MicHolderChangedT<UI::UiData>*>(event)) {
        ShowMicState(holder->user_id);
      }
      return FALSE;
  }
  return FALSE;
}

void CMeetPage_MemberTree::OnJoinAck(SmartData::IData* event) {
  const auto* ack = dynamic_cast<const MemberJoinAck*>(event);
  if (!ack) return;
  if (GetRoot().is_valid()) GetRoot().clear();
  joins_.clear();
  leaves_.clear();
  for (const auto& member : ack->members) joins_.push_back(member.user_id);
}

// A member's mark is the member's own: a record about somebody else is dropped.
void CMeetPage_MemberTree::OnFeedBack(SmartData::IData* event) {
  const auto* feedback = dynamic_cast<const FeedBack*>(event);
  if (!feedback || feedback->user_id == 0 || MEET::HeaderSender(*feedback) != feedback->user_id) return;
  const MEET::ConfMemberPtr member = client_.Members().Find(feedback->user_id);
  if (!member) return;
  member->feedback = feedback->code;
  element row = RowOf(feedback->user_id);
  if (!row.is_valid()) return;
  row.set_attribute("feedback", std::to_wstring(feedback->code).c_str());
  Sort();
}

void CMeetPage_MemberTree::OnSwitchOn(SmartData::IData* event, int* handled) {
  const auto* record = dynamic_cast<const SwitchOn*>(event);
  if (!record || record->feature != L"TREE") return;
  if (handled) *handled = 1;
  if (!MeetSeats::IsChairman(client_, MEET::HeaderSender(*record))) return;
  client_.SetTreeSwitch(record->on);
  ShowFeedbackSwitch(record->on);
}

void CMeetPage_MemberTree::OnNotification(SmartData::IData* event) {
  const auto* notice = dynamic_cast<const MeetNotification*>(event);
  if (notice && SenderIsStaffOrChair(MEET::HeaderSender(*notice))) ShowNotice(notice->text);
}

bool CMeetPage_MemberTree::SenderIsStaffOrChair(int sender) {
  if (sender == 0) return false;
  if (MeetSeats::IsChairman(client_, sender)) return true;
  if (sender == MEET::SelfUserId()) return MeetRoles::IsStaff(OwnRole());
  const MEET::ConfMemberPtr member = client_.Members().Find(sender);
  return member && MeetRoles::IsStaff(member->role);
}

void CMeetPage_MemberTree::ApplyQueues() {
  if (joins_.empty() && leaves_.empty()) return;
  if (rows_ > kBatchedRows) {
    const DWORD now = GetTickCount();
    if (waitSince_ == 0) waitSince_ = now;
    if (joins_.size() + leaves_.size() <= kFewPending && now - waitSince_ <= kLongestWaitMs) return;
  }
  for (size_t done = 0; done < kMostJoinsPerStep && !joins_.empty(); ++done) {
    const int id = joins_.front();
    joins_.pop_front();
    if (const MEET::ConfMemberPtr member = client_.Members().Find(id)) InsertRow(*member);
    ++rows_;
  }
  for (; !leaves_.empty(); leaves_.pop_front()) {
    element row = RowOf(leaves_.front());
    if (row.is_valid()) row.destroy();
    if (rows_ > 0) --rows_;
  }
  Sort();
}

void CMeetPage_MemberTree::Rebuild(const std::wstring& filter) {
  element tree = GetRoot();
  if (!tree.is_valid()) return;
  tree.clear();
  rows_ = 0;
  for (const MEET::ConfMemberPtr& member : client_.Members().Snapshot()) {
    if (!filter.empty() && !Holds(member->account, filter) && !Holds(member->name, filter) &&
        !Holds(member->displayName, filter)) {
      continue;
    }
    InsertRow(*member);
    ++rows_;
  }
  joins_.clear();
  leaves_.clear();
  // The page says so when the filter left nobody, rather than showing an empty list.
  SetBodyAttribute("found", !filter.empty() && rows_ == 0 ? L"none" : L"some");
  Sort();
  int online = 0, total = 0;
  ht_cata_node(tree).UpdateCaption(&online, &total);
}

element CMeetPage_MemberTree::RowOf(int userId) const {
  const element tree = GetRoot();
  return tree.is_valid() ? tree.find_first("option[member_id='%d']", userId) : element();
}

void CMeetPage_MemberTree::InsertRow(const MEET::ConfMember& member) {
  element tree = GetRoot();
  if (!tree.is_valid() || RowOf(member.userId).is_valid()) return;
  const std::wstring id = std::to_wstring(member.userId);
  element row = element::create("option");
  row.set_attribute("member_id", id.c_str());
  row.set_attribute("roles", std::to_wstring(member.role).c_str());
  row.set_attribute("email", member.account.c_str());
  row.set_attribute("tp", L"member");
  row.set_attribute("online", L"true");
  row.set_attribute("fullname", member.displayName.c_str());
  row.set_attribute("feedback", std::to_wstring(member.feedback).c_str());
  row.set_attribute("status", std::to_wstring(MeetSeats::MicStateOf(client_, member.userId)).c_str());
  row.set_attribute("banned", member.banTime != 0 ? L"true" : L"false");
  tree.append(row);
  element camera = Div(L"video");
  camera.set_attribute("id", (L"camera_" + id).c_str());
  row.append(camera);
  row.append(Div(L"icon"));
  element text = Div(L"text-box");
  row.append(text);
  element name = Div(L"user_name");
  text.append(name);
  name.set_text(member.displayName);
  row.append(Div(L"feedback"));
}

void CMeetPage_MemberTree::ShowMicState(int userId) {
  element row = RowOf(userId);
  if (!row.is_valid()) return;
  row.set_attribute("status", std::to_wstring(MeetSeats::MicStateOf(client_, userId)).c_str());
  Sort();
}

// The change events name only the members the tiles took and dropped; the waiting ones, and a
// chairman no tile shows, change with the meeting itself.
void CMeetPage_MemberTree::ShowEveryMicState() {
  const element tree = GetRoot();
  if (!tree.is_valid()) return;
  for (element row : tree.find_all("option[member_id]")) {
    const int id = row.get_attribute_int("member_id", 0);
    row.set_attribute("status", std::to_wstring(MeetSeats::MicStateOf(client_, id)).c_str());
  }
  Sort();
}

void CMeetPage_MemberTree::Sort() {
  element tree = GetRoot();
  if (!tree.is_valid()) return;
  ht_cata_node::member_comparator order(true);
  tree.sort(order, 0);
  tree.update();
}

int CMeetPage_MemberTree::SelectedMemberId() {
  const element row = GetSelectedMember();
  return row.is_valid() ? row.get_attribute_int("member_id", 0) : 0;
}

int CMeetPage_MemberTree::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  const element row = GetSelectedMember();
  element field = GetRootElement().find_first("[id='CTRL_FRIEND_SELECT']");
  if (row.is_valid() && field.is_valid()) field.set_value(json::value(row.attribute("email")));
  return CMeetPage::OnSelectSelectionChanged(source, target);
}

int CMeetPage_MemberTree::OnEditValueChanged(HELEMENT target, BOOL handled) {
  const element edit(target);
  if (edit.attribute("id") == L"TEXT_FILTER") Rebuild(edit.get_value().to_string());
  return CMeetPage::OnEditValueChanged(target, handled);
}
