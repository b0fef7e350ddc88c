#include "Tessel/ui/framework/CfgPage.h"

#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

int CCfgPage::IntegerValue(const json::value& value) {
  if (value.is_int()) return value.get(0);
  if (!value.is_string()) return 0;
  return TextToInt(value.get(L""));
}

BOOL CCfgPage::Init(int id, int param, const wchar_t* panelId) {
  id_ = id;
  param_ = param;
  panelId_ = panelId ? panelId : L"";
  DebugPrintf(L"Init()\t[Type: %ls] [id:%d][param:%d][panelid:%ls]\n", GetCaption().c_str(), id_, param_,
              panelId_.c_str());
  return TRUE;
}

void CCfgPage::OnFrameFound(HWND frame, const wchar_t* panelId) {
  if (panelId && *panelId) SendMessageW(frame, kMsgSelectPanel, reinterpret_cast<WPARAM>(panelId), 0);
}

void CCfgPage::Update() { DebugPrintf(L"Update() [Type: %ls]\r\n ", GetCaption().c_str()); }

BOOL CCfgPage::Reload() {
  DebugPrintf(L"Reload() [Type: %ls] \n", GetCaption().c_str());
  return FALSE;
}

// The page is the content of its frame, so the frame to close is its parent.
LRESULT CCfgPage::CloseFrame() { return Tessel::Instance()->CloseFrame(GetParent(m_hWnd)); }

BOOL CCfgPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  if (CHTMLView<CCfgPage>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (wParam != HTMLCMD_BUTTON_CLICK || !record || !OnButton(record->id)) return FALSE;
      result = 0;
      return TRUE;
    }
    case UI::CloseQueryT<UI::UiData>::kType:
      Update();
      if (lParam) *reinterpret_cast<int*>(lParam) = 1;
      result = 0;
      return TRUE;
    case kMsgSelectPanel:
      panelId_ = wParam ? reinterpret_cast<const wchar_t*>(wParam) : L"";
      SelectPanel();
      result = 0;
      return TRUE;
  }
  return FALSE;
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

LRESULT CCfgPage::OnDocumentComplete() {
  Reload();
  SelectPanel();
  return 0;
}

// Without a panel, or with one the strip lacks, the page stays on the tab its file marks current.
void CCfgPage::SelectPanel() {
  if (!panelId_.empty()) htmlayout::CHTMLHelper::SelectPanel(L"config", panelId_.c_str());
}
