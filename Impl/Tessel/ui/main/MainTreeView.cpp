#include "Tessel/ui/main/MainTreeView.h"

#include "Common/ConfigMgr.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/PageBrowsers.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

BOOL CMainTreeView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (CHTMLView<CMainTreeView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (message < kFirstUiEvent || message > kLastUiEvent) return FALSE;
  htmlayout::CHTMLViewBase* trees[] = {&friends_, &groups_, &recent_, &departments_};
  for (htmlayout::CHTMLViewBase* tree : trees) {
    if (tree->ProcessWindowMessage(tree->m_hWnd, message, wParam, lParam, result, 0)) return TRUE;
  }
  return FALSE;
}

HWND CMainTreeView::CreateTree(htmlayout::CHTMLViewBase& tree, HWND parent) {
  RECT rect{0, 0, 0, 0};
  return tree.Create(parent, rect, nullptr, htmlayout::CHTMLViewBase::kViewStyle, 0, 0);
}

LRESULT CMainTreeView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = element(request->helement).attribute("id");
  HWND parent = request->inHwndParent;
  std::wstring url;
  if (id == L"CTRL_FRIEND_LIST") {
    request->outControlHwnd = CreateTree(friends_, parent);
  } else if (id == L"CTRL_RECENTFRIENDS_LIST") {
    request->outControlHwnd = CreateTree(recent_, parent);
    if (request->outControlHwnd) SetFocus(request->outControlHwnd);
  } else if (id == L"CTRL_GROUP_LIST") {
    request->outControlHwnd = CreateTree(groups_, parent);
  } else if (id == L"CTRL_DEPARTMENT_LIST") {
    request->outControlHwnd = CreateTree(departments_, parent);
  } else if (id == L"CTRL_MYCLASSES") {
    if (ShowClassesTab(url) && !url.empty()) request->outControlHwnd = PageBrowsers::Create(classes_, parent, url.c_str());
  } else if (id == L"CTRL_MYRECOMMANDS") {
    if (ShowRecommendsTab(url) && !url.empty()) {
      request->outControlHwnd = PageBrowsers::Create(recommends_, parent, url.c_str());
    }
  }
  return 0;
}

LRESULT CMainTreeView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  htmlayout::CHTMLViewBase* trees[] = {&friends_, &groups_, &recent_, &departments_};
  for (htmlayout::CHTMLViewBase* tree : trees) {
    if (window && tree->m_hWnd == window) {
      notice->inoutControlHwnd = nullptr;
      ::DestroyWindow(window);
      return 0;
    }
  }
  PageBrowsers::DestroyControl(notice, {&classes_, &recommends_});
  return 0;
}

bool CMainTreeView::ShowClassesTab(std::wstring& url) { return ShowTab(L"TAB_MYCLASSES", L"user_course", url); }

bool CMainTreeView::ShowRecommendsTab(std::wstring& url) {
  return ShowTab(L"TAB_RECOMMENDS", L"user_recommends", url);
}

bool CMainTreeView::ShowTab(const wchar_t* tabId, const wchar_t* key, std::wstring& url) {
  element tab = FindById(tabId);
  if (!tab.is_valid()) return false;
  url = GetAppConfig()->GetString(L"im", key);
  const bool shown = !url.empty();
  if (shown) CTools::ExpandUrl(url);
  tab.set_style_attribute("display", shown ? L"block" : L"none");
  GetRootElement().update();
  return shown;
}
