// The client's free utility functions: message boxes, the printer's temporary folders, web
// address templates and URL-command parameters.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/UiEvents.h"

class CTools {
 public:
  // System-modal; an empty or missing caption becomes the text of "MSGBOX_DEFAULTCAPTION".
  static int MsgBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);
  // The same with only an OK button.
  static void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* caption = nullptr);
  // Empties the folder "vaneprint" of the temporary folder and deletes the "wqpd" files beside it.
  static void ClearPrinterFolders();
  // Fills in a web address template: "%domain%" anywhere; in the query (which comes out in lower
  // case) "%uid%", "%email%", "%pwd%", "%token%", "%languageid%", "%ipaddr%" and "%spid%"; and
  // appends a "tid" tick count. A user id of 0 and an empty e-mail stand for the logged-in user.
  // "%pwd%" and "%token%" are left empty unless the address is one of the system's (SystemHosts.h).
  static void ExpandUrl(std::wstring& url, int userId = 0, const wchar_t* email = nullptr);
};

// The value of the command's first parameter of that name (any case); empty when there is none.
std::wstring GetCommandParam(const UI::UrlCommandT<UI::UiData>& command, const wchar_t* name);
