// The texts of the result codes of meeting operations.
#pragma once

#include <string>

// Stores the text of a known code in `text`; any other code leaves `text` as it was.
void GetResultText(int code, std::wstring& text);
