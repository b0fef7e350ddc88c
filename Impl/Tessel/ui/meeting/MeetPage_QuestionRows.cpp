// The questions page's rows: one "option" of the message widget per shown question, made of
// elements whose texts are set, so a question shows exactly the characters it holds.
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetPage_Question.h"

using htmlayout::dom::element;

namespace {

element Child(element& parent, const char* tag, const char* cssClass = nullptr, const wchar_t* text = nullptr) {
  element child = element::create(tag, text);
  if (cssClass) child.set_attribute("class", Platform::Utf8ToWide(cssClass).c_str());
  parent.append(child);
  return child;
}

element TextChild(element& parent, const std::wstring& text) {
  element child = Child(parent, "text", nullptr, text.c_str());
  child.set_attribute("dir", L"ltr");
  return child;
}

std::wstring Shown(const std::wstring& content) {
  if (content.size() <= CMeetPage_Question::kShownLength) return content;
  return content.substr(0, CMeetPage_Question::kShownLength) + L"...";
}

// The first row of the question, found by its attribute.
element RowOf(const element& list, const std::wstring& uuid) {
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.test("option") && row.attribute("uuid") == uuid) return row;
  }
  return element();
}

element ChildOfClass(const element& parent, const wchar_t* cssClass) {
  for (unsigned i = 0; i < parent.children_count(); ++i) {
    const element child = parent.child(i);
    if (child.attribute("class") == cssClass) return child;
  }
  return element();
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
  element row = element::create("option");
  row.set_attribute("uuid", uuid.c_str());
  row.set_attribute("creator", asker.c_str());
  if (own) row.set_attribute("favoured", L"true");
  list.append(row);

  element box = Child(row, "div", "question_box");
  element head = Child(box, "div", "head");
  Child(head, "text", "name", asker.c_str());
  Child(head, "text", "time", CTools::FormatTime(CTools::VariantTimeToTime(question.stamp)).c_str());
  element textBox = Child(box, "div", "text_box");
  textBox.set_attribute("type", L"message");
  textBox.set_attribute("dir", L"ltr");
  textBox.set_attribute("title", question.text.c_str());
  Child(textBox, "div", "tag_question");
  TextChild(textBox, Shown(question.text));
  element favours = Child(box, "div", "favor_box");
  Child(favours, "div", "tag_favor");
  std::wstring line = asker;
  for (const std::wstring& name : others) line += L"," + name;
  TextChild(favours, line);

  element buttons = Child(row, "div", "btn_box");
  element button = Child(buttons, "button", "btn_favor", GetLanguageTable().GetText(L"BTN_TEXT_FAVOR").c_str());
  button.set_attribute("type", L"button");
  button.set_attribute("id", (L"qfav_" + std::to_wstring(questions_.size() + 1)).c_str());
  button.set_attribute("uuid", uuid.c_str());
  Child(button, "div", "icon");
  SetBodyAttribute("count", static_cast<int>(list.children_count()));
  GetRootElement().update(true);
}

void CMeetPage_Question::AddFavourName(const std::wstring& uuid, const std::wstring& name) {
  const element list = List();
  if (!list.is_valid()) return;
  element row = RowOf(list, uuid);
  if (!row.is_valid()) return;
  const element favours = ChildOfClass(row.find_first("div.question_box"), L"favor_box");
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
