// The texts CTools makes: GUIDs for message ids, printed XML documents and their CDATA texts.
#include <tinyxml.h>

#include <cwchar>

#include "Platform/kernel/OleAuto.h"
#include "Tessel/ui/framework/Tools.h"

std::wstring CTools::CreateGuidString() {
  // Shared by every caller, as the last GUID is what a failed creation hands out again.
  static wchar_t text[40] = L"";
  GUID guid{};
  if (CoCreateGuid(&guid) == S_OK) {
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  }
  return text;
}

std::string CTools::XmlToString(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.Str();
}

void CTools::AppendCData(TiXmlElement& element, const std::string& text) {
  size_t start = 0;
  for (size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 1)) {
    auto* piece = new TiXmlText(text.substr(start, at + 2 - start).c_str());
    piece->SetCDATA(true);
    element.LinkEndChild(piece);
    start = at + 2;
  }
  auto* rest = new TiXmlText(text.substr(start).c_str());
  rest->SetCDATA(true);
  element.LinkEndChild(rest);
}

std::string CTools::ElementText(const TiXmlElement& element) {
  std::string text;
  for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlText* piece = child->ToText()) text += piece->Value();
  }
  return text;
}
