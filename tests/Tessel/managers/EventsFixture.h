// A running core with the test's own database and a logged-in user id, for the messenger manager's
// event and reply handlers; records reach the manager the way the core offers every record that no
// window took.
#pragma once

#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace EventsTest {

constexpr int kSelf = 77;

// A frame that stands for a conversation window: found by its kind and key, it keeps the bodies
// of the chat and group messages it is given, in arrival order.
class ConversationFrame : public ATL::CWindowImpl<ConversationFrame, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"ConversationFrame", 0, COLOR_WINDOW + 1)
  ConversationFrame(int kind, int key);
  ~ConversationFrame() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  std::vector<std::wstring> bodies;

 private:
  int kind_;
  int key_;
};

class EventsFixture : public ModuleFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Offered by the core while the client is in `state`; the caller's handled flag.
  int Deliver(SmartData::IData& record, int state = Tessel::kOnline);
  static int Count(const std::string& sql) { return Scalar(sql); }

  MsgrMgr* mgr_ = MsgrMgr::Instance();
};

}  // namespace EventsTest
