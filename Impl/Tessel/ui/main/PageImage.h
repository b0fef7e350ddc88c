// Pictures that the client's pages take from outside data (an institution's banner or logo, an
// application's icon): set as one style property, never spliced into markup or style text.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLHelper.h"

// A CSS url() whose content cannot end the value early (the framework's, for the chat too).
using htmlayout::CssUrl;

// http(s) addresses and resource names ("banner.png") only: a downloaded list names no local file.
bool IsPageImageAddress(const std::wstring& address);
