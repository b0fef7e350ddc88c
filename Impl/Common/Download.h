// Downloads that replace a local copy (the domain list, the institution list, the user's
// settings): only a complete answer with status 200 and a body (that `accept` takes, when given)
// replaces the file, written beside it and renamed into place; an error page, an empty answer or
// a broken transfer leave the last good copy as it was.
#pragma once

#include <functional>

#include "Platform/kernel/WinTypes.h"

typedef std::function<bool(const char* body, DWORD length)> DownloadCheck;

bool DownloadToFile(const wchar_t* url, const wchar_t* path, const DownloadCheck& accept = DownloadCheck());
