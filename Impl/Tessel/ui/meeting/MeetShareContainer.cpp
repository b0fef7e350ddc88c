#include "Tessel/ui/meeting/MeetShareContainer.h"

#include <tinyxml.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/net/codec/SmartData.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "Tessel/ui/meeting/ShareCtrlFactory.h"

namespace {

bool IsPageElement(const TiXmlElement* element) {
  return element && SameTextNoCase(Platform::Utf8ToWide(element->Value()), L"page");
}

// The page list as every client writes it: TinyXML's printer, four blanks of indent per level.
std::string Printed(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.Str();
}

struct PageKeys {
  int type = 0;
  ULONG id = 0;
  ULONG creator = 0;
  int status = 0;
};

// False when one of the four keys is missing.
bool ReadKeys(const TiXmlElement& page, PageKeys& keys) {
  const char* type = page.Attribute("type");
  const char* id = page.Attribute("id");
  const char* creator = page.Attribute("creator");
  const char* status = page.Attribute("status");
  if (!type || !id || !creator || !status) return false;
  keys.type = static_cast<int>(std::strtoul(type, nullptr, 10));
  keys.id = static_cast<ULONG>(std::strtoul(id, nullptr, 10));
  keys.creator = static_cast<ULONG>(std::strtoul(creator, nullptr, 10));
  keys.status = static_cast<int>(std::strtol(status, nullptr, 10));
  return true;
}

std::wstring ContentUrl(const TiXmlElement& page) {
  const TiXmlElement* content = page.FirstChildElement("content");
  const char* url = content ? content->Attribute("url") : nullptr;
  return url ? Platform::Utf8ToWide(url) : std::wstring();
}

}  // namespace

CMeetShareContainer::CMeetShareContainer() : lastCacheSave_(GetTickCount()), lastSend_(lastCacheSave_) {}

CMeetShareContainer::~CMeetShareContainer() {
  for (auto& entry : pages_) delete entry.second;
}

std::string CMeetShareContainer::PageText(const TiXmlElement& page) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  page.Accept(&printer);
  return printer.Str();
}

void CMeetShareContainer::LoadPages(const std::string& xml) {
  TiXmlDocument document;
  if (!ParseUtf8Text(document, xml)) return;
  const TiXmlElement* root = document.FirstChildElement("pages");
  if (!root) return;
  const char* key = root->Attribute("key");
  const bool complete = key && std::string(key) == "true";
  const char* total = root->Attribute("total");
  total_ = total ? static_cast<int>(std::strtol(total, nullptr, 10)) : 0;
  const char* current = root->Attribute("current_page");
  if (!current) return;
  const ULONG currentId = static_cast<ULONG>(std::strtoul(current, nullptr, 10));
  SetCurrent(currentId);
  std::set<ULONG> listed;
  for (const TiXmlElement* page = root->FirstChildElement("page"); page; page = page->NextSiblingElement("page")) {
    PageKeys keys;
    // A page without its keys ends the load where it stands: nothing removed, nothing selected.
    if (!ReadKeys(*page, keys)) return;
    const std::string text = PageText(*page);
    if (!text.empty()) {
      CMeetShareBaseCtrl* control = UpdatePage(keys.id, keys.type, keys.status, keys.creator, ContentUrl(*page), text);
      if (control) control->ParsePageInfo(text.c_str(), static_cast<int>(text.size()));
    }
    if (keys.status >= 0) listed.insert(keys.id);
  }
  if (complete) {
    std::vector<ULONG> gone;
    for (const auto& entry : pages_) {
      if (!listed.count(entry.first)) gone.push_back(entry.first);
    }
    for (ULONG id : gone) RemovePage(id);
  }
  SelectPage(currentId);
}

TiXmlElement* CMeetShareContainer::CreatePagesRoot(TiXmlDocument& document) {
  document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  auto* root = new TiXmlElement("pages");
  root->SetAttribute("total", total_);
  root->SetAttribute("current_page", std::to_string(static_cast<ULONG>(currentPage_)).c_str());
  document.LinkEndChild(root);
  return root;
}

void CMeetShareContainer::SavePages(ULONG currentId, std::string& out, bool all) {
  total_ = static_cast<int>(pages_.size());
  SetCurrent(currentId);
  TiXmlDocument document;
  TiXmlElement* root = CreatePagesRoot(document);
  root->SetAttribute("key", all ? "true" : "false");
  for (const auto& entry : pages_) {
    if (!all && entry.first != currentId) continue;
    CMeetShareBaseCtrl* control = entry.second;
    // A page still on its way is left out; the total still counts it.
    if (!control->IsReady()) continue;
    TiXmlDocument page;
    if (control->GetPageXml(page)) root->InsertEndChild(*page.RootElement());
  }
  out = Printed(document);
}

void CMeetShareContainer::WrapPage(ULONG id, const std::string& pageText, std::string& out) {
  if (!pages_.count(id)) return;
  total_ = static_cast<int>(pages_.size());
  SetCurrent(id);
  TiXmlDocument document;
  TiXmlElement* root = CreatePagesRoot(document);
  root->SetAttribute("key", "false");
  TiXmlDocument page;
  if (!ParseUtf8Text(page, pageText)) return;
  if (IsPageElement(page.RootElement())) root->InsertEndChild(*page.RootElement());
  out = Printed(document);
}

int CMeetShareContainer::GetPages(PageMap& out) {
  out = pages_;
  return static_cast<int>(pages_.size());
}

CMeetShareBaseCtrl* CMeetShareContainer::CreatePageCtrl(const ShareCtrlParams& params) {
  if (CMeetShareBaseCtrl* known = FindPageCtrl(params.pageId)) return known;
  CMeetShareBaseCtrl* control = CreateShareCtrl(params.shareType, this);
  if (!control) return nullptr;
  control->Configure(params);
  pages_[params.pageId] = control;
  return control;
}

CMeetShareBaseCtrl* CMeetShareContainer::FindPageCtrl(ULONG id) const {
  const auto found = pages_.find(id);
  return found == pages_.end() ? nullptr : found->second;
}

// The control stays in the map while its window goes: its plug-in's last word about the page (a
// presenter's closed page) still finds it and reaches the meeting.
void CMeetShareContainer::CloseControl(ULONG id) {
  CMeetShareBaseCtrl* control = FindPageCtrl(id);
  if (!control) return;
  control->StopTasks(0);
  if (control->m_hWnd && IsWindow(control->m_hWnd)) control->DestroyWindow();
  pages_.erase(id);
  delete control;
}

void CMeetShareContainer::ClosePageCtrl(HWND window) {
  if (!window) return;
  for (const auto& entry : pages_) {
    if (entry.second->m_hWnd != window) continue;
    CloseControl(entry.first);
    return;
  }
}

void CMeetShareContainer::RemovePageCtrl(ULONG id) { CloseControl(id); }

void CMeetShareContainer::CloseAllPageCtrls() {
  while (!pages_.empty()) CloseControl(pages_.begin()->first);
}

LRESULT CMeetShareContainer::DispatchUiData(SmartData::IData* data, int* handled) {
  if (!data) return 0;
  const UINT message = static_cast<UINT>(data->GetType());
  // A control may close pages while it handles the event: each is looked up again by its id.
  std::vector<ULONG> ids;
  for (const auto& entry : pages_) ids.push_back(entry.first);
  for (ULONG id : ids) {
    CMeetShareBaseCtrl* control = FindPageCtrl(id);
    if (!control || !control->m_hWnd) continue;
    int mark = 0;
    const LRESULT answer = SendMessageW(control->m_hWnd, message, reinterpret_cast<WPARAM>(data),
                                        reinterpret_cast<LPARAM>(&mark));
    if (mark == 0) continue;
    if (handled) *handled = mark;
    return answer;
  }
  return 0;
}

void CMeetShareContainer::ForwardPageInfo(ULONG id, const std::string& pageText) {
  std::string out;
  WrapPage(id, pageText, out);
  if (!out.empty()) SendPages(0, out);
}

void CMeetShareContainer::SendPageList(ULONG targetUser, ULONG currentId, bool all) {
  std::string out;
  SavePages(currentId, out, all);
  if (!out.empty()) SendPages(targetUser, out);
}

void CMeetShareContainer::SetHostAll(ULONG userId) {
  for (const auto& entry : pages_) entry.second->SetHost(userId);
}
