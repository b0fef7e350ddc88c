// The texts CTools makes: GUIDs for message ids, the client id, printed XML documents and their
// CDATA texts.
#include <tinyxml.h>

#include <algorithm>
#include <cwchar>

#include "Common/Adapters.h"
#include "Platform/kernel/OleAuto.h"
#include "Platform/kernel/OsVersion.h"
#include "Tessel/core/Tools.h"

// Each call its own text: callers on several threads make message ids at the same time.
std::wstring CTools::CreateGuidString() {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) return std::wstring();
  wchar_t text[40];
  std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1,
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

std::wstring CTools::MakeClientId(BYTE clientType) {
  BYTE id[8] = {1, 0, 0, clientType, 0, 0, 0, 0};
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExW(&version)) {
    id[1] = static_cast<BYTE>(version.dwMajorVersion);
    id[2] = static_cast<BYTE>(version.dwMinorVersion);
  }
  BYTE address[8] = {0};
  if (GetEthernetMacAddress(address)) std::copy(address, address + 4, id + 4);
  wchar_t text[17];
  std::swprintf(text, 17, L"%02x%02x%02x%02x%02x%02x%02x%02x", id[0], id[1], id[2], id[3], id[4], id[5], id[6], id[7]);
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
