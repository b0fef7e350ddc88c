// Where the installer's steps say what they do: the status line of its dialog.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

class IStatusLine {
 public:
  virtual ~IStatusLine() = default;
  // "<label> : <text>", or the text alone when there is no label; then a pause of 200 ms.
  virtual void ShowStatusLine(const std::wstring& label, const std::wstring& text) = 0;
  // When the code is not 0: "<label> : <the system's message for it>"; a pause of 2 s either way.
  virtual void ShowSystemError(const std::wstring& label, DWORD code) = 0;
  virtual void Pause(DWORD ms) = 0;
  // How far the work is.
  virtual void ShowProgress(int done, int total) = 0;
};

// The system's message text for an error number, without its line end.
std::wstring SystemMessage(DWORD code);
