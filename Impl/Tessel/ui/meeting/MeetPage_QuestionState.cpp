// The questions page's state for a member who joins late: the list as XML, written by the
// chairman's page and read back by the newcomer's.
//
//   <Questions><item uuid="..." content="..." time="2026/03/02 09:30" creator="7">
//     <m uid="7" email="..." name="..."/>...</item>...</Questions>
#include <tinyxml.h>

#include <cstdlib>

#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/meeting/MeetPage_Question.h"

namespace {

std::string Utf8(const std::wstring& text) { return Platform::WideToUtf8(text); }
std::wstring Wide(const char* text) { return Platform::Utf8ToWide(text ? text : ""); }

// A decimal number as the list writes it; 0 for anything else.
uint32_t Unsigned(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 10)); }

bool HasAll(const TiXmlElement& element, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!element.Attribute(name)) return false;
  }
  return true;
}

}  // namespace

int CMeetPage_Question::SavePageState(std::string& out) {
  if (questions_.empty()) return 0;
  TiXmlElement root("Questions");
  for (const auto& entry : questions_) {
    const Question& question = *entry.second;
    TiXmlElement item("item");
    item.SetAttribute("uuid", Utf8(question.question).c_str());
    item.SetAttribute("content", Utf8(question.text).c_str());
    item.SetAttribute("time", Utf8(CTools::FormatTime(CTools::VariantTimeToTime(question.stamp))).c_str());
    item.SetAttribute("creator", std::to_string(static_cast<uint32_t>(question.asker)).c_str());
    for (const auto& member : question.members) {
      TiXmlElement m("m");
      m.SetAttribute("uid", std::to_string(static_cast<uint32_t>(member.user_id)).c_str());
      m.SetAttribute("email", Utf8(member.account).c_str());
      m.SetAttribute("name", Utf8(member.name).c_str());
      item.InsertEndChild(m);
    }
    root.InsertEndChild(item);
  }
  out = CTools::XmlToString(root);
  return static_cast<int>(out.size());
}

void CMeetPage_Question::LoadPageState(std::string text) {
  questions_.clear();
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Questions");
  for (const TiXmlElement* item = root ? root->FirstChildElement("item") : nullptr; item;
       item = item->NextSiblingElement("item")) {
    if (!HasAll(*item, {"uuid", "content", "creator", "time"})) continue;
    Question question;
    question.question = Wide(item->Attribute("uuid"));
    if (!IsGuidText(question.question)) continue;
    question.text = Wide(item->Attribute("content"));
    question.stamp = CTools::ParseDate(Wide(item->Attribute("time")).c_str());
    question.asker = static_cast<int32_t>(Unsigned(item->Attribute("creator")));
    for (const TiXmlElement* m = item->FirstChildElement("m"); m; m = m->NextSiblingElement("m")) {
      if (!HasAll(*m, {"uid", "email", "name"})) continue;
      MEET::MeetMember2T<SmartData::IData> member;
      member.user_id = static_cast<int32_t>(Unsigned(m->Attribute("uid")));
      member.account = Wide(m->Attribute("email"));
      member.name = Wide(m->Attribute("name"));
      question.members.push_back(member);
    }
    Insert(question);
  }
  ShowAllQuestions();
}
