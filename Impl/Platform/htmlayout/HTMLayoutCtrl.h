// The HTML-layout window wrapper every HTML window loads its page through. Each load first tells
// the engine the media type to render for, so that page style sheets can give a high-contrast
// look: "contrast-screen" while the system's high-contrast mode is on, "screen" otherwise. The
// setting is read afresh on every load; a page already shown keeps its look until reloaded.
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"

namespace WTL {

// "contrast-screen" or "screen", from the system's high-contrast setting now.
const wchar_t* DisplayMediaType();
// Sets the display media type on `window`, then loads; see CHTMLayoutCtrlT.
bool LoadPageFile(HWND window, const wchar_t* fileOrUrl);
bool LoadPageHtml(HWND window, const BYTE* html, UINT size, const wchar_t* baseUrl);
// The resource library ("ResDll.dll") the client's pages come from; null when it did not load.
HMODULE PageLibrary();
// A page, or a file a page refers to, from the resource library by its file name ("notify.htm" is
// the resource "notify" of type "htm"; a folder part is dropped); false when it is missing.
bool FindPageResource(const std::wstring& file, const BYTE*& bytes, DWORD& size);
// The page of that file name from the resource library, loaded as LoadPageHtml does.
bool LoadPageResource(HWND window, const std::wstring& file);

template <class TBase = ATL::CWindow>
class CHTMLayoutCtrlT : public TBase {
 public:
  // True only when the engine loaded the page (a missing file is false).
  bool LoadFile(const wchar_t* fileOrUrl) { return LoadPageFile(this->m_hWnd, fileOrUrl); }
  // Without a base URL relative references resolve against the engine's default.
  bool LoadHtml(const BYTE* html, UINT size, const wchar_t* baseUrl = nullptr) {
    return LoadPageHtml(this->m_hWnd, html, size, baseUrl);
  }
};

typedef CHTMLayoutCtrlT<> CHTMLayoutCtrl;

}  // namespace WTL
