#include "Tessel/kivoshare_draw/SharePluginPage.h"

#include <cstring>

#include "Platform/user/User.h"

bool ReadPageInfo(const std::string& text, PageInfoReading* reading) {
  reading->document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (reading->document.Error()) return false;
  const TiXmlElement* page = reading->document.FirstChildElement("page");
  if (!page || page->QueryIntAttribute("id", &reading->id) != TIXML_SUCCESS ||
      page->QueryIntAttribute("type", &reading->type) != TIXML_SUCCESS ||
      page->QueryIntAttribute("creator", &reading->creator) != TIXML_SUCCESS ||
      page->QueryIntAttribute("status", &reading->status) != TIXML_SUCCESS) {
    return false;
  }
  reading->page = page;
  reading->content = page->FirstChildElement("content");
  return true;
}

std::string PrintCompact(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  printer.SetIndent("");
  printer.SetLineBreak("");
  document.Accept(&printer);
  return printer.CStr();
}

UINT CopyPageInfo(const std::string& printed, char** text) {
  char* copy = new char[printed.size() + 1];
  std::memcpy(copy, printed.c_str(), printed.size() + 1);
  *text = copy;
  return static_cast<UINT>(printed.size() + 1);
}

void FreePageInfoText(char* text) { delete[] text; }

std::unique_ptr<TiXmlDocument> NewPageInfo(const CBasePage& page, const char* order) {
  auto document = std::make_unique<TiXmlDocument>();
  auto* root = new TiXmlElement("page");
  // Ids are written as the signed numbers the readers take them for.
  for (const char* key = order; *key; ++key) {
    switch (*key) {
      case 'i': root->SetAttribute("id", static_cast<int>(page.GetPageId())); break;
      case 't': root->SetAttribute("type", page.GetPageType()); break;
      case 'c': root->SetAttribute("creator", static_cast<int>(page.GetCreator())); break;
      case 's': root->SetAttribute("status", page.GetStatus()); break;
      default: break;
    }
  }
  document->LinkEndChild(root);
  return document;
}

void CoverClientArea(HWND parent, HWND child) {
  RECT client{};
  ::GetClientRect(parent, &client);
  ::MoveWindow(child, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
}

std::string CSharePluginPage::PrintPageInfo() {
  std::unique_ptr<TiXmlDocument> document(BuildPageInfo());
  return document ? PrintCompact(*document) : std::string();
}

int CSharePluginPage::SendPageInfo() {
  const std::string text = PrintPageInfo();
  if (text.empty()) return 0;
  if (HasHandler()) HandPageInfo(text.c_str(), static_cast<int>(text.size()));
  return static_cast<int>(text.size());
}

bool CSharePluginPage::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgContentChanged && message != kMsgClosing) return false;
  if (!HasHandler()) return true;
  if (message == kMsgContentChanged) {
    NotifyChanged(lParam);
  } else {
    NotifyClosing();
  }
  if (wParam == 1) SendPageInfo();
  return true;
}
