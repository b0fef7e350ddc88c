// Pictures that the client's pages take from outside data (an institution's banner or logo, an
// application's icon): set as one style property, never spliced into markup or style text.
#pragma once

#include <string>

// A CSS url() whose content cannot end the value early: quoted, with quotes, backslashes and line
// breaks escaped.
std::wstring CssUrl(const std::wstring& address);

// http(s) addresses and resource names ("banner.png") only: a downloaded list names no local file.
bool IsPageImageAddress(const std::wstring& address);
