// A receiver window in the test: a top-level window (an endpoint the user's other processes find)
// of the classroom client's receiver class, or of another class with that title, that records
// every WM_COPYDATA it is sent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

struct ReceivedCopy {
  ULONG_PTR dwData;
  DWORD cbData;
  std::string bytes;  // what cbData covers
};

class ReceiverProbe {
 public:
  // A window of class `className` titled `title`.
  explicit ReceiverProbe(const wchar_t* className = L"WQ-PD Classroom", const wchar_t* title = L"");
  ~ReceiverProbe();
  ReceiverProbe(const ReceiverProbe&) = delete;
  ReceiverProbe& operator=(const ReceiverProbe&) = delete;

  HWND Window() const { return window_; }
  const std::vector<ReceivedCopy>& Received() const { return received_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::wstring className_;
  std::vector<ReceivedCopy> received_;
};

// Handles this thread's messages (a sender in another process waits for them) until `done` holds,
// bounded in real time against hangs.
bool PumpUntil(const std::function<bool()>& done, int realTimeoutMs = 60000);
