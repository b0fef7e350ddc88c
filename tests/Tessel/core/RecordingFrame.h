// A frame window for the tests: it registers with the core like every frame, records each record
// and event it is offered (with the thread it arrived on), claims the types it is told to and can
// run a hook while it handles an event. It outlives the core's close, so a test can watch what
// follows it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/user/AtlWindow.h"

namespace CoreTest {

struct Delivery {
  UINT type = 0;
  DWORD thread = 0;
  int value = 0;  // FriendInfoChanged: the friend id; ClientStateChanged: the state; ReloadComplete: ok;
                 // SendAck: the sequence acknowledged; NotifyMessage: the user

  int reason = 0;
  std::wstring command;  // UrlCommand: the command; NotifyMessage: the text
  std::vector<std::pair<std::wstring, std::wstring>> params;
};

class RecordingFrame : public ATL::CWindowImpl<RecordingFrame, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"RecordingFrame", 0, COLOR_WINDOW + 1)

  explicit RecordingFrame(bool registered = true);
  ~RecordingFrame() override;

  std::vector<Delivery> Of(UINT type) const;

  std::vector<Delivery> deliveries;
  std::set<UINT> claims;
  std::function<void(UINT)> onEvent;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void Record(UINT message, const void* data);
  bool registered_;
};

}  // namespace CoreTest
