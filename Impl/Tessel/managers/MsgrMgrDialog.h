// The messenger manager's modal pages: a page of the resource library shown as a dialog.
#pragma once

#include "Platform/htmlayout/Dom.h"

namespace MsgrDialog {

// The dialog's end code (1 is OK, and then `values` holds what the form says); 0 when the page
// cannot be loaded and no dialog was shown.
unsigned Show(const wchar_t* page, HWND owner, htmlayout::named_values& values);

// The form value as text; empty when missing.
std::wstring Text(const htmlayout::named_values& values, const wchar_t* name);
// The form value as a flag: true, a non-zero number or a text other than "", "0" and "false".
bool Flag(const htmlayout::named_values& values, const wchar_t* name);

}  // namespace MsgrDialog
