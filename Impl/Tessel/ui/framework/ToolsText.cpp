// The texts CTools makes: GUIDs for message ids and printed XML documents.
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
