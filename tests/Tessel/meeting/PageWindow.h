// A meeting page for the tests: a window that records the events it is sent (with the thread they
// arrive on) and the packets it is offered, and claims what it is told to.
#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Tessel/meeting/ConfProcessor.h"

class PageWindow : public ATL::CWindowImpl<PageWindow, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>>,
                   public MEET::IConfProcessor {
 public:
  DECLARE_WND_CLASS_EX(L"TestMeetingPage", 0, COLOR_WINDOW + 1)

  struct Event {
    UINT message;
    const void* data;
    std::thread::id thread;
  };

  PageWindow() { Create(nullptr, RECT{0, 0, 10, 10}); }
  ~PageWindow() override {
    if (IsWindow()) DestroyWindow();
  }

  void OnAudioPacket(const char* packet, int, int* handled) override {
    audio.push_back(packet);
    if (claimPackets) *handled = 1;
  }
  void OnVideoPacket(const char* packet, int, int* handled) override {
    video.push_back(packet);
    if (claimPackets) *handled = 1;
  }
  HWND GetHwnd() override { return m_hWnd; }

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message < 7000 || message > 8800) return FALSE;
    events.push_back({message, reinterpret_cast<const void*>(wParam), std::this_thread::get_id()});
    if (onEvent) onEvent();
    if (auto* handled = reinterpret_cast<int*>(lParam)) *handled = claimEvents ? 1 : 0;
    result = answer;
    return TRUE;
  }

  std::vector<const char*> audio, video;
  std::vector<Event> events;
  bool claimPackets = false;
  bool claimEvents = false;
  LRESULT answer = 0;
  std::function<void()> onEvent;
};
