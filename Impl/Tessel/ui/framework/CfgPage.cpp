#include "Tessel/ui/framework/CfgPage.h"

#include "Common/LogHelper.h"
#include "Platform/htmlayout/Behavior.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

namespace {

// A file of the resource library by its name ("cfgInfo.htm": name and type); false when missing.
bool FindFile(const std::wstring& file, LPCBYTE& bytes, DWORD& size) {
  static HMODULE resources = LoadLibraryW(L"ResDll.dll");
  const size_t dot = file.rfind(L'.');
  if (!resources || dot == std::wstring::npos) return false;
  HRSRC found = FindResourceW(resources, file.substr(0, dot).c_str(), file.substr(dot + 1).c_str());
  if (!found) return false;
  bytes = static_cast<LPCBYTE>(LockResource(LoadResource(resources, found)));
  size = SizeofResource(resources, found);
  return true;
}

}  // namespace

CCfgPage::CCfgPage() : htmlayout::event_handler(HANDLE_BEHAVIOR_EVENT) {}

BOOL CCfgPage::Init(int id, int param, const wchar_t* panelId) {
  id_ = id;
  param_ = param;
  panelId_ = panelId ? panelId : L"";
  DebugPrintf(L"Init()\t[Type: %ls] [id:%d][param:%d][panelid:%ls]\n", GetCaption().c_str(), id_, param_,
              panelId_.c_str());
  return TRUE;
}

void CCfgPage::Update() { DebugPrintf(L"Update() [Type: %ls]\r\n ", GetCaption().c_str()); }

int CCfgPage::Reload() {
  DebugPrintf(L"Reload() [Type: %ls] \n", GetCaption().c_str());
  return 0;
}

// The page runs in its frame's window, so the frame to close is that window.
LRESULT CCfgPage::CloseFrame() { return Tessel::Instance()->CloseFrame(window_); }

BOOL CCfgPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL engineHandled = FALSE;
  result = HTMLayoutProcND(window, message, wParam, lParam, &engineHandled);
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return FALSE;  // the frame's own handling of the creation goes on
    case WM_DESTROY:
      detach_window(window);
      return FALSE;
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (wParam != HTMLCMD_BUTTON_CLICK || !record || !OnButton(record->id)) return engineHandled;
      result = 0;
      return TRUE;
    }
    case UI::CloseQueryT<UI::UiData>::kType:
      Update();
      if (lParam) *reinterpret_cast<int*>(lParam) = 1;
      result = 0;
      return TRUE;
  }
  return engineHandled;
}

void CCfgPage::OnCreate(HWND window) {
  window_ = window;
  setup_callback(window);
  attach_window(window);
  LPCBYTE bytes = nullptr;
  DWORD size = 0;
  if (FindFile(GetHtmlFile(), bytes, size)) HTMLayoutLoadHtml(window, bytes, size);
}

// Style sheets and pictures of the page come from the resource library too, by their file name.
LRESULT CCfgPage::on_load_data(LPNMHL_LOAD_DATA request) {
  const std::wstring uri = request->uri ? request->uri : L"";
  const size_t slash = uri.find_last_of(L"/\\");
  LPCBYTE bytes = nullptr;
  DWORD size = 0;
  if (FindFile(slash == std::wstring::npos ? uri : uri.substr(slash + 1), bytes, size)) {
    HTMLayoutDataReady(window_, request->uri, const_cast<LPBYTE>(bytes), size);
  }
  return LOAD_OK;
}

bool CCfgPage::OnButton(const std::wstring& id) {
  if (id == L"BTN_OK") {
    Update();
    CloseFrame();
  } else if (id == L"BTN_CANCEL") {
    CloseFrame();
  } else if (id == L"BTN_APPLY") {
    Update();
  } else if (id == L"BTN_REFRESH") {
    Reload();
  } else {
    return false;
  }
  return true;
}

// A click on a button of the page reaches the message map as its command record.
BOOL CCfgPage::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd == BUTTON_CLICK) SendHtmlCommandRecord(params.heTarget, HTMLCMD_BUTTON_CLICK);
  return FALSE;
}

LRESULT CCfgPage::on_document_complete() {
  Reload();
  SelectPanel();
  return 0;
}

// Without a panel, or with one the strip lacks, the page stays on the tab its file marks current.
void CCfgPage::SelectPanel() {
  if (panelId_.empty()) return;
  htmlayout::dom::element root = htmlayout::dom::element::root_element(window_);
  htmlayout::dom::element strip = root.is_valid() ? root.find_first("[id='config']") : htmlayout::dom::element();
  if (!strip.is_valid()) return;
  htmlayout::dom::element tab = strip.find_first(":root>.strip>[panel=\"%S\"]", panelId_.c_str());
  if (tab.is_valid()) htmlayout::select_tab(strip, tab);
}
