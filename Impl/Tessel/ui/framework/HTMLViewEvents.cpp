// The element events of a view and the defaults of its operations: most only leave a debug line,
// so that an unhandled click or key can be traced in the debugger output.
#include "Common/LogHelper.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/ui/framework/HTMLView.h"

namespace htmlayout {

namespace {

const wchar_t* Label(HELEMENT he, std::wstring& keep) {
  keep = GetElementLabel(he);
  return keep.c_str();
}

const wchar_t* Name(HELEMENT he, std::wstring& keep) {
  keep = GetElementName(he);
  return keep.c_str();
}

}  // namespace

BOOL CHTMLViewBase::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  HELEMENT target = params.heTarget;
  switch (params.cmd) {
    case BUTTON_CLICK:
      OnButtonClick(target);
      break;
    case BUTTON_PRESS:
      OnButtonPress(target);
      break;
    case BUTTON_STATE_CHANGED:
      OnButtonStateChanged(target);
      break;
    case EDIT_VALUE_CHANGED:
      OnEditValueChanged(target, FALSE);
      break;
    case EDIT_VALUE_CHANGED | HANDLED:
      OnEditValueChanged(target, TRUE);
      break;
    case SELECT_SELECTION_CHANGED:
      OnSelectSelectionChanged(params.he, target);
      break;
    case SELECT_STATE_CHANGED:
      OnSelectStateChanged(params.he, target);
      break;
    case POPUP_REQUEST:
      OnPopupRequest(params.he, target);
      break;
    case MENU_ITEM_CLICK:
      // The engine gives the menu's owner as the target and the clicked item as the source.
      OnMenuItemClick(target, params.he);
      break;
    case ELEMENT_COLLAPSED:
      OnElementExpanded(target, FALSE);
      break;
    case ELEMENT_EXPANDED:
      OnElementExpanded(target, TRUE);
      break;
    case HYPERLINK_CLICK | SINKING:
      OnHyperlinkClick(target);
      break;
  }
  return FALSE;
}

BOOL CHTMLViewBase::handle_mouse(HELEMENT, MOUSE_PARAMS& params) {
  switch (params.cmd) {
    case MOUSE_DCLICK:
      OnDblClick(params.target, params.pos.x, params.pos.y);
      break;
    case MOUSE_CLICK:
      OnClick(params.target, params.pos.x, params.pos.y);
      break;
    case MOUSE_UP | DRAGGING:
      OnDragItem(params.dragging, params.target);
      break;
  }
  return FALSE;
}

BOOL CHTMLViewBase::handle_key(HELEMENT, KEY_PARAMS& params) {
  std::wstring name;
  DebugPrintf(L"on_key: %ls\n", Name(params.target, name));
  if (params.cmd != KEY_DOWN) return FALSE;
  return OnElementKeyDown(params.target, params.key_code);
}

BOOL CHTMLViewBase::handle_scroll(HELEMENT he, SCROLL_PARAMS& params) {
  return OnScroll(params.target ? params.target : he);
}

int CHTMLViewBase::OnButtonClick(HELEMENT target) {
  SendHtmlCommand(target, HTMLCMD_BUTTON_CLICK);
  std::wstring label;
  DebugPrintf(L"BUTTON_CLICK: %ls\n", Label(target, label));
  return 0;
}

int CHTMLViewBase::OnButtonPress(HELEMENT target) {
  SendHtmlCommand(target, HTMLCMD_BUTTON_PRESS);
  std::wstring label;
  DebugPrintf(L"BUTTON_PRESS: %ls\n", Label(target, label));
  return 0;
}

int CHTMLViewBase::OnButtonStateChanged(HELEMENT target) {
  std::wstring label;
  DebugPrintf(L"BUTTON_STATE_CHANGED: %ls\n", Label(target, label));
  return 0;
}

int CHTMLViewBase::OnEditValueChanged(HELEMENT target, BOOL) {
  std::wstring name;
  DebugPrintf(L"EDIT_VALUE_CHANGED:%ls\n", Name(target, name));
  return 0;
}

int CHTMLViewBase::OnSelectStateChanged(HELEMENT source, HELEMENT target) {
  std::wstring a, b;
  DebugPrintf(L"SELECT_STATE_CHANGED:%ls  %ls \n", Name(source, a), Name(target, b));
  return 0;
}

int CHTMLViewBase::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  std::wstring a, b;
  DebugPrintf(L"SELECT_SELECTION_CHANGED:%ls %ls\n", Name(source, a), Name(target, b));
  return 0;
}

int CHTMLViewBase::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  dom::element el(item);
  if (!RunLinkCommand(el.attribute("command"), el.attribute("url"))) SendHtmlCommand(item, HTMLCMD_MENU_ITEM);
  std::wstring a, b;
  DebugPrintf(L"MENU_ITEM_CLICK: %ls for %ls\n", Label(item, a), Label(source, b));
  return 0;
}

int CHTMLViewBase::OnHyperlinkClick(HELEMENT target) {
  std::wstring label;
  const std::wstring href = dom::element(target).attribute("href");
  DebugPrintf(L"HYPER_LINK_CLICK: %ls[%ls]\n", Label(target, label), href.c_str());
  return 0;
}

int CHTMLViewBase::OnMenuItemActive(HELEMENT source, HELEMENT item) {
  std::wstring a, b;
  DebugPrintf(L"MENU_ITEM_ACTIVE: %ls for %ls\n", Label(item, a), Label(source, b));
  return 0;
}

int CHTMLViewBase::OnElementExpanded(HELEMENT element, BOOL expanded) {
  std::wstring name;
  DebugPrintf(expanded ? L"ELEMENT_EXPANDED:%ls\n" : L"ELEMENT_COLLAPSED:%ls\n", Name(element, name));
  return 0;
}

int CHTMLViewBase::OnPopupRequest(HELEMENT, HELEMENT target) {
  SendHtmlCommand(target, HTMLCMD_POPUP_REQUEST);
  return 0;
}

int CHTMLViewBase::OnScroll(HELEMENT element) {
  std::wstring label;
  DebugPrintf(L"SCROLL: %ls\n", Label(element, label));
  return 0;
}

int CHTMLViewBase::OnDblClick(HELEMENT element, int, int) {
  std::wstring label;
  DebugPrintf(L"DBClick: %ls\n", Label(element, label));
  return 0;
}

int CHTMLViewBase::OnClick(HELEMENT element, int, int) {
  std::wstring label;
  DebugPrintf(L"CLICK: %ls\n", Label(element, label));
  return 0;
}

int CHTMLViewBase::OnDragItem(HELEMENT dragged, HELEMENT target) {
  std::wstring a, b;
  DebugPrintf(L"OnDragItem: item: %ls target: %ls\n", Name(dragged, a), Name(target, b));
  return 0;
}

int CHTMLViewBase::OnPopupLink(const wchar_t* url) {
  DebugPrintf(L"OnPopupLink: %ls\n", url ? url : L"");
  return 0;
}

int CHTMLViewBase::OnOpenLink(const wchar_t* url) {
  DebugPrintf(L"OnOpenLink: %ls\n", url ? url : L"");
  return 0;
}

int CHTMLViewBase::OnOpenApp(const wchar_t* url) {
  DebugPrintf(L"OnOpenApp: %ls\n", url ? url : L"");
  return 0;
}

LRESULT CHTMLViewBase::OnCreatePage() {
  DebugPrintf(L"OnCreatePage %p\n", static_cast<void*>(m_hWnd));
  return 0;
}

LRESULT CHTMLViewBase::OnDestoryPage() {
  DebugPrintf(L"OnDestoryPage\n");
  return 0;
}

BOOL CHTMLViewBase::OnElementKeyDown(HELEMENT, UINT) { return FALSE; }

}  // namespace htmlayout
