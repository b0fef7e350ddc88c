#include "Tessel/ui/meeting/VoteView.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/PageElements.h"

using htmlayout::dom::element;
using PageElements::Append;

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

std::wstring Cut(const std::wstring& text) { return text.substr(0, CMeetView_Vote::kLongestText); }

}  // namespace

LRESULT CMeetView_Vote::OnDocumentComplete() {
  BuildComposeTable();
  return 0;
}

BOOL CMeetView_Vote::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  // The window's own commands come before the frame's: "BTN_CLOSE" ends the vote, asking so,
  // rather than closing the frame with the question of a vote not sent.
  if (message == WM_HTMLCOMMAND && mapId == 0) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && OnCommand(static_cast<int>(wParam), command->id)) {
      result = 0;
      return TRUE;
    }
  }
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message == WM_HTMLCOMMAND) return FALSE;
  int* answer = reinterpret_cast<int*>(lParam);
  if (message == AnswerMessage::kType && wParam) {
    if (const auto* vote = dynamic_cast<const AnswerMessage*>(reinterpret_cast<SmartData::IData*>(wParam)))
      OnMeetData_VoteRet(*vote);
    if (answer) *answer = 1;
    result = 0;
    return TRUE;
  }
  if (!OnCloseQuery(message, wParam, lParam)) return FALSE;
  result = 0;
  return TRUE;
}

bool CMeetView_Vote::OnCommand(int code, const std::wstring& id) {
  if (code == HTMLCMD_COMMAND && id == L"CMD_EXIT") {
    EndVote();
    return true;
  }
  if (code != HTMLCMD_BUTTON_CLICK) return false;
  if (id == L"BTN_APPEND") {
    AddOptionRow();
  } else if (id == L"BTN_SEND") {
    SendVote();
  } else if (id == L"BTN_CLOSE") {
    EndVote();
  } else {
    return false;
  }
  return true;
}

void CMeetView_Vote::AppendOptionRow(element& table, int number, bool sized) {
  element row = Append(table, "tr");
  Append(row, "td", {}, std::to_wstring(number));
  Append(row, "td");
  element cell = Append(row, "td");
  if (sized) {
    Append(cell, "input", {{"type", L"text"}, {"size", L"60"}, {"name", std::to_wstring(number)}});
  } else {
    Append(cell, "input", {{"type", L"text"}, {"name", std::to_wstring(number)}});
  }
}

void CMeetView_Vote::BuildComposeTable() {
  element table = GetRootElement().find_first("table[name='options-1']");
  if (!table.is_valid()) return;
  table.clear();
  AppendHeader(table, {L"OPT_MEETVOTE_OPTIONS", nullptr, L"OPT_MEETVOTE_DESCP"});
  for (int number = 1; number <= rows_; ++number) AppendOptionRow(table, number, false);
  GetRootElement().update(true);
}

void CMeetView_Vote::AddOptionRow() {
  if (rows_ >= kMostOptions) {
    std::wstring notice = Text(L"ERROR_VOTEITEM_TOOMUCH");
    ReplaceAll(notice, L"%MAX%", std::to_wstring(kMostOptions));
    MsgrMgr::Instance()->ShowNotify(notice, 3);
    return;
  }
  element table = GetRootElement().find_first("table[name='options-1']");
  if (!table.is_valid()) return;
  AppendOptionRow(table, ++rows_, true);
  GetRootElement().update(true);
}

// Every empty row says so once; the vote goes out with the rows that are filled, under their
// row numbers.
bool CMeetView_Vote::CollectVote() {
  const element subject = GetRootElement().find_first("textarea[name='CTRL_SUBJECT']");
  if (!subject.is_valid()) return false;
  const std::wstring topic = Cut(subject.get_value().to_string());
  const auto refuse = [this] {
    CTools::ShowMessage(m_hWnd, Text(L"MSGBOX_NOTOPIC").c_str());
    return false;
  };
  if (topic.empty()) return refuse();
  record_.Reset(record_.Id(), 0, topic);
  const element table = GetRootElement().find_first("table[name='options-1']");
  if (!table.is_valid() || table.children_count() == 0) return refuse();
  int filled = 0;
  for (int number = 1; number <= rows_; ++number) {
    const element input = table.find_first("input[name='%d']", number);
    if (!input.is_valid()) continue;
    const std::wstring text = Cut(input.get_value().to_string());
    if (text.empty()) {
      refuse();
      continue;
    }
    record_.AddOption(number, text);
    ++filled;
  }
  return filled > 1 || refuse();
}

void CMeetView_Vote::SendVote() {
  MEET::CMeetClient* client = Client();
  if (!client || !CollectVote() || !Ask(L"MSGBOX_SENDVOTE")) return;
  VoteMessage vote;
  vote.creator = MEET::SelfUserId();
  vote.vote = record_.Id();
  vote.vote_extra = record_.Type();
  vote.title = record_.Subject();
  for (const auto& option : record_.GetOptions()) {
    MEET::MeetVoteItemT<SmartData::IData> item;
    item.item = option.first;
    item.text = option.second->text;
    vote.items.push_back(item);
  }
  FillMeetHeader(MEET::SelfUserId(), 0, MeetingId(), &vote);
  client->SendData(&vote);
}

// The voter is who sent the answer, whatever the answer names.
void CMeetView_Vote::OnMeetData_VoteRet(const AnswerMessage& answer) {
  MEET::CMeetClient* client = Client();
  if (!client || static_cast<uint32_t>(MEET::SelfUserId()) != client->GetConnectInfo().chairmanId) return;
  if (answer.vote != record_.Id() || record_.Closed()) return;
  const int voter = MEET::HeaderSender(answer);
  std::set<int> chosen;
  for (const auto& item : answer.items) {
    if (item.selected) chosen.insert(item.item);
  }
  record_.CountAnswer(voter, chosen);
  const MEET::ConfMemberPtr member = client->Members().Find(voter);
  std::wstring notice = Text(L"MSG_VOTERES");
  ReplaceAll(notice, L"%USERNAME%", member ? member->name : std::wstring());
  MsgrMgr::Instance()->ShowNotify(notice, 3);
  ShowResults();
}

void CMeetView_Vote::ShowResults() {
  element table = GetRootElement().find_first("table[name='options-2']");
  if (!table.is_valid()) return;
  table.clear();
  AppendHeader(table, {L"OPT_MEETVOTE_OPTIONS", L"OPT_MEETVOTE_COUNT", L"OPT_MEETVOTE_DESCP"});
  for (const auto& option : record_.GetOptions()) {
    const tagVoteItem& item = *option.second;
    element row = Append(table, "tr");
    Append(row, "td", {}, std::to_wstring(item.number));
    element count = Append(row, "td", {{"class", L"count"}},
                           std::to_wstring(item.count) + L"(" + std::to_wstring(record_.Percent(item)) + L"%)");
    element track = Append(count, "div", {{"class", L"track"}});
    element bar = Append(track, "div", {{"class", L"bar"}});
    bar.set_style_attribute("width", (std::to_wstring(record_.Percent(item)) + L"%").c_str());
    Append(row, "td", {}, item.text);
  }
  element total = Append(table, "tr", {{"class", L"total"}});
  Append(total, "td", {}, Text(L"OPT_MEETVOTE_TOTAL"));
  Append(total, "td", {}, std::to_wstring(record_.Total()));
  Append(total, "td");
  SetBodyAttribute("answered", 1);
  GetRootElement().update(true);
}

void CMeetView_Vote::EndVote() {
  if (Ask(L"MSGBOX_ENDVOTE")) CloseFrame();
}
