// The questions page's rows: one "option" of the message widget per shown question, made of
// elements whose texts are set, so a question shows exactly the characters it holds.
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetPage_Question.h"
#include "Tessel/ui/meeting/PageElements.h"

using htmlayout::dom::element;

namespace {

using PageElements::Append;

std::wstring Shown(const std::wstring& content) {
  if (content.size() <= CMeetPage_Question::kShownLength) return content;
  return content.substr(0, CMeetPage_Question::kShownLength) + L"...";
}

}  // namespace

element CMeetPage_Question::List() const { return GetRootElement().find_first("widget[type='message']"); }

void CMeetPage_Question::ShowQuestion(const std::wstring& uuid) {
  const auto found = questions_.find(uuid);
  if (found == questions_.end()) return;
  const Question& question = *found->second;
  std::wstring asker;
  std::vector<std::wstring> others;
  bool own = false;
  for (const auto& member : question.members) {
    if (member.user_id == question.asker) {
      asker = member.name;
    } else {
      others.push_back(member.name);
    }
    own = own || member.user_id == MEET::SelfUserId();
  }
  element list = List();
  if (!list.is_valid()) return;
  element row = Append(list, "option", {{"uuid", uuid}, {"creator", asker}});
  if (own) row.set_attribute("favoured", L"true");
  element box = Append(row, "div", {{"class", L"question_box"}});
  element head = Append(box, "div", {{"class", L"head"}});
  Append(head, "text", {{"class", L"name"}}, asker);
  Append(head, "text", {{"class", L"time"}}, CTools::FormatTime(CTools::VariantTimeToTime(question.stamp)));
  element textBox =
      Append(box, "div", {{"class", L"text_box"}, {"type", L"message"}, {"dir", L"ltr"}, {"title", question.text}});
  Append(textBox, "div", {{"class", L"tag_question"}});
  Append(textBox, "text", {{"dir", L"ltr"}}, Shown(question.text));
  element favours = Append(box, "div", {{"class", L"favor_box"}});
  Append(favours, "div", {{"class", L"tag_favor"}});
  std::wstring line = asker;
  for (const std::wstring& name : others) line += L"," + name;
  Append(favours, "text", {{"dir", L"ltr"}}, line);

  element buttons = Append(row, "div", {{"class", L"btn_box"}});
  element button = Append(buttons, "button",
                          {{"class", L"btn_favor"},
                           {"type", L"button"},
                           {"id", L"qfav_" + std::to_wstring(questions_.size() + 1)},
                           {"uuid", uuid}},
                          GetLanguageTable().GetText(L"BTN_TEXT_FAVOR"));
  Append(button, "div", {{"class", L"icon"}});
  SetBodyAttribute("count", static_cast<int>(list.children_count()));
  GetRootElement().update(true);
}

void CMeetPage_Question::AddFavourName(const std::wstring& uuid, const std::wstring& name) {
  const element list = List();
  if (!list.is_valid()) return;
  element row = PageElements::ChildWith(list, "uuid", uuid);
  if (!row.is_valid()) return;
  const element favours = PageElements::ChildWith(row.find_first("div.question_box"), "class", L"favor_box");
  if (!favours.is_valid()) return;
  element line = favours.find_first("text");
  if (!line.is_valid()) return;
  const std::wstring old = line.text();
  line.set_text(old.empty() ? name : old + L"," + name);
  if (HasFavoured(uuid, MEET::SelfUserId())) row.set_attribute("favoured", L"true");
  favours.update(true);
}

void CMeetPage_Question::ClearQuestions() {
  element list = List();
  if (!list.is_valid()) return;
  list.clear();
  SetBodyAttribute("count", 0);
}

void CMeetPage_Question::ShowAllQuestions() {
  ClearQuestions();
  for (const auto& entry : questions_) ShowQuestion(entry.first);
}

void CMeetPage_Question::ShowSentCount() {
  std::wstring text = GetLanguageTable().GetText(L"TEXT_QUESTIONS_LEFT");
  ReplaceAll(text, L"%COUNT%", std::to_wstring(kMostQuestions - (sent_ < kMostQuestions ? sent_ : kMostQuestions)));
  SetElementText(L"TEXT_LEFT", text.c_str());
}

LRESULT CMeetPage_Question::OnDocumentComplete() {
  CMeetPage::OnDocumentComplete();
  ShowSentCount();
  return 0;
}
