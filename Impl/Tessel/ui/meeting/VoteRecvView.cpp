#include "Tessel/ui/meeting/VoteRecvView.h"

#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/PageElements.h"

using htmlayout::dom::element;
using PageElements::Append;

BOOL CMeetView_VoteRecv::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!command || wParam != HTMLCMD_BUTTON_CLICK || !OnCommand(command->id)) return FALSE;
    result = 0;
    return TRUE;
  }
  int* answer = reinterpret_cast<int*>(lParam);
  if (message == VoteMessage::kType && wParam) {
    const auto* vote = dynamic_cast<const VoteMessage*>(reinterpret_cast<SmartData::IData*>(wParam));
    const bool shown = vote && OnMeetData_Vote(*vote);
    if (answer) *answer = shown ? 1 : 0;
    result = 0;
    return TRUE;
  }
  if (!OnCloseQuery(message, wParam, lParam)) return FALSE;
  result = 0;
  return TRUE;
}

bool CMeetView_VoteRecv::OnCommand(const std::wstring& id) {
  if (id == L"BTN_SEND") {
    SendAnswer();
  } else if (id == L"BTN_CANCEL") {
    CancelAnswer();
  } else {
    return false;
  }
  return true;
}

bool CMeetView_VoteRecv::OnMeetData_Vote(const VoteMessage& vote) {
  const MEET::CMeetClient* client = Client();
  if (!client || static_cast<uint32_t>(vote.creator) != client->GetConnectInfo().chairmanId) return false;
  record_.Reset(vote.vote, vote.vote_extra, vote.title);
  for (const auto& item : vote.items) record_.AddOption(item.item, item.text);
  ShowVote();
  return true;
}

void CMeetView_VoteRecv::ShowVote() {
  element subject = GetRootElement().find_first("div[name='CTRL_SUBJECT']");
  if (!subject.is_valid()) return;
  subject.set_text(record_.Subject());
  element table = GetRootElement().find_first("table[name='options']");
  if (!table.is_valid()) return;
  table.clear();
  AppendHeader(table, {L"OPT_MEETVOTE_OPTIONS", L"OPT_MEETVOTE_CHECK", L"OPT_MEETVOTE_DESCP"});
  for (const auto& option : record_.GetOptions()) {
    element row = Append(table, "tr");
    Append(row, "td", {}, std::to_wstring(option.first));
    element cell = Append(row, "td");
    Append(cell, "button", {{"type", L"checkbox"}, {"name", std::to_wstring(option.first)}});
    Append(row, "td", {}, option.second->text);
  }
  GetRootElement().update(true);
}

// A box that reads as no number counts as ticked; an option without its box keeps its tick.
bool CMeetView_VoteRecv::CollectAnswer() {
  const element table = GetRootElement().find_first("table[name='options']");
  if (!table.is_valid()) return false;
  for (const auto& option : record_.GetOptions()) {
    const element box = table.find_first("button[name='%d']", option.first);
    if (!box.is_valid()) continue;
    const json::value value = box.get_value();
    option.second->chosen = (value.is_int() || value.is_bool()) ? value.get(0) != 0 : true;
  }
  return true;
}

void CMeetView_VoteRecv::SendAnswer() {
  MEET::CMeetClient* client = Client();
  if (!client || !CollectAnswer() || !Ask(L"MSGBOX_SENDVOTE")) return;
  AnswerMessage answer;
  answer.voter = MEET::SelfUserId();
  answer.vote = record_.Id();
  for (const auto& option : record_.GetOptions()) {
    MEET::MeetVoteItemT<SmartData::IData> item;
    item.item = option.first;
    item.selected = option.second->chosen;
    answer.items.push_back(item);
  }
  FillMeetHeader(MEET::SelfUserId(), static_cast<int>(client->GetConnectInfo().chairmanId), MeetingId(), &answer);
  client->SendData(&answer);
  CloseFrame();
}

void CMeetView_VoteRecv::CancelAnswer() {
  if (Ask(L"MSGBOX_CANCELVOTE")) CloseFrame();
}
