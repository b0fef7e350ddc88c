// What the chat window tests share: a core logged in as "lin" against the directory and messenger
// test servers (ContactsFixture.h), "ann" stored as an online friend, message saving on, a work
// area of 1920 x 1040, and access to an open chat window's view, control and message list.
#pragma once

#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "ChatProbe.h"
#include "Tessel/managers/ContactsFixture.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"

namespace ChatTest {

using ContactsTest::kAnn;
using ContactsTest::kBob;
using ContactsTest::kLin;

typedef MSGR::ChatMessageT<MSGR::MsgrData> Chat;


// Keeps the type of every event that reaches a window, then hands it on to the window's own
// procedure.
class EventTap {
 public:
  explicit EventTap(HWND window);
  ~EventTap();
  int Count(UINT type) const;
  // The invitation commands that reached the window, in order.
  std::vector<UI::CmdInviteT<UI::UiData>> invites;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_;
  WNDPROC previous_;
  std::vector<UINT> seen_;
};

class ChatFixture : public ContactsTest::ContactsCore {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The chat frame for the peer, its page loaded.
  HWND Open(int peer = kAnn);
  // Offered as the core offers an event: the handled flag.
  int Deliver(HWND frame, SmartData::IData& data);
  // A chat message as the messenger server relays it.
  static Chat Message(int headerSender, int headerTarget, int bodySender, const std::wstring& text, double sent = 0);
  static int StoredMessages(int peer) { return static_cast<int>(StoredSenders(peer).size()); }
  void SetOnline(int peer, bool online);
};

}  // namespace ChatTest
