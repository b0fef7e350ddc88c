// The questions page's records: what it sends (a question, a favour) and what it takes from the
// meeting.
#include "Tessel/ui/meeting/MeetPage_Question.h"

#include <cwctype>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetCore.h"

using htmlayout::dom::element;

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CMeetPage_Question::CMeetPage_Question(MEET::CMeetClient& client) : CMeetPage(client) { Register(); }

CMeetPage_Question::~CMeetPage_Question() { Unregister(); }

bool CMeetPage_Question::IsGuidText(const std::wstring& text) {
  static const size_t kGroups[] = {8, 4, 4, 4, 12};
  size_t at = 0;
  for (size_t group = 0; group < 5; ++group) {
    if (group > 0 && (at >= text.size() || text[at++] != L'-')) return false;
    for (size_t i = 0; i < kGroups[group]; ++i, ++at) {
      if (at >= text.size() || !std::iswxdigit(static_cast<wint_t>(text[at]))) return false;
    }
  }
  return at == text.size();
}

BOOL CMeetPage_Question::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId) {
  if (message == WM_HTMLCOMMAND && mapId == 0 && wParam == HTMLCMD_BUTTON_CLICK) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && std::wstring(command->id) == L"BTN_SEND") {
      SendQuestion();
      result = 0;
      return TRUE;
    }
  }
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

BOOL CMeetPage_Question::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  result = 0;
  if (const auto* question = dynamic_cast<const QuestionRecord*>(event)) {
    OnMeetData_Question(*question);
  } else if (const auto* questions = dynamic_cast<const QuestionsRecord*>(event)) {
    OnMeetData_Questions(*questions);
  } else if (const auto* favour = dynamic_cast<const FavourRecord*>(event)) {
    OnMeetData_AppendTag(*favour);
    if (handled) *handled = 1;
    return TRUE;
  } else {
    return FALSE;
  }
  // The other pages see questions too.
  (void)type;
  if (handled) *handled = 0;
  return TRUE;
}

MEET::MeetMember2T<SmartData::IData> CMeetPage_Question::Self() const {
  MEET::MeetMember2T<SmartData::IData> self;
  self.user_id = MEET::SelfUserId();
  self.account = Tessel::Instance()->GetEmail();
  self.name = MEET::OwnProfile().displayName;
  return self;
}

void CMeetPage_Question::SendAndDeliver(MEET::MeetData& record) {
  FillMeetHeader(MEET::SelfUserId(), 0, static_cast<int>(client_.GetConnectInfo().meetId), &record);
  client_.SendData(&record);
  Tessel::Instance()->PerformDataTo(client_.GetNotifyWindow(), &record);
}

// The input is emptied before the question is confirmed: a cancelled question is gone.
void CMeetPage_Question::SendQuestion() {
  if (sent_ >= kMostQuestions) {
    MsgrMgr::Instance()->ShowNotify(Text(L"ERR_QUESTION_TOOMORE"), 3);
    return;
  }
  if (!FindById(L"CTRL_MESSAGE").is_valid()) return;
  const std::wstring text = GetElementValue(L"CTRL_MESSAGE");
  if (text.empty()) return;
  SetElementValue(L"CTRL_MESSAGE", L"");
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_SENDQUESTION").c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  QuestionRecord question;
  question.question = CTools::CreateGuidString();
  question.asker = MEET::SelfUserId();
  question.text = text;
  question.members.push_back(Self());
  SendAndDeliver(question);
  ++sent_;
  ShowSentCount();
}

// The asker is a member of the own question and every favourer of the one favoured, so nobody
// favours a question twice, nor the own one.
void CMeetPage_Question::Favour(const element& button) {
  int number = 0;
  if (std::swscanf(button.attribute("id").c_str(), L"qfav_%d", &number) != 1 || number <= 0) return;
  const std::wstring uuid = button.attribute("uuid");
  if (HasFavoured(uuid, MEET::SelfUserId())) return;
  FavourRecord favour;
  favour.question = uuid;
  favour.member = Self();
  favour.stamp = 0.0;
  SendAndDeliver(favour);
}

int CMeetPage_Question::OnButtonClick(HELEMENT target) {
  const element button(target);
  if (button.is_valid() && button.test("button.btn_favor")) Favour(button);
  return CMeetPage::OnButtonClick(target);
}

bool CMeetPage_Question::HasFavoured(const std::wstring& uuid, int userId) {
  EnterCriticalSection(lock_.Get());
  bool favoured = false;
  const auto found = questions_.find(uuid);
  if (found != questions_.end()) {
    for (const auto& member : found->second->members) favoured = favoured || member.user_id == userId;
  }
  LeaveCriticalSection(lock_.Get());
  return favoured;
}

void CMeetPage_Question::Insert(const Question& question) {
  questions_.emplace(question.question, std::make_shared<Question>(question));
}

// A key listed already keeps its question, and shows it in one more row.
void CMeetPage_Question::OnMeetData_Question(const QuestionRecord& record) {
  if (static_cast<uint32_t>(MEET::HeaderMeeting(record)) != client_.GetConnectInfo().meetId) return;
  if (!IsGuidText(record.question)) return;
  Question question;
  question.question = record.question;
  question.text = record.text;
  question.asker = record.asker;
  question.stamp = record.stamp;
  question.members = record.members;
  Insert(question);
  ShowQuestion(record.question);
}

void CMeetPage_Question::OnMeetData_Questions(const QuestionsRecord& record) {
  if (static_cast<uint32_t>(MEET::HeaderMeeting(record)) != client_.GetConnectInfo().meetId) return;
  if (record.questions.empty()) return;
  questions_.clear();
  for (const Question& question : record.questions) {
    if (IsGuidText(question.question)) Insert(question);
  }
  ShowAllQuestions();
}

// A favour names its member; the same member favours a question once. The name joins the row
// even when its question is not listed (it then finds no row).
void CMeetPage_Question::OnMeetData_AppendTag(const FavourRecord& record) {
  const auto found = questions_.find(record.question);
  if (found != questions_.end()) {
    for (const auto& member : found->second->members) {
      if (member.user_id == record.member.user_id) return;
    }
    found->second->members.push_back(record.member);
  }
  AddFavourName(record.question, record.member.name);
}
