// What a test sees of an open chat or group chat window through its windows: its view, its
// conversation control, the messages the control shows, and what the local database stored.
// Shared by the chat window tests and the second client they drive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Tessel/ui/chat/ChatView.h"

namespace ChatTest {

// One message item of a conversation control.
struct Item {
  int member;
  std::wstring name;
  std::wstring text;
  bool own;  // shown on the user's side
};

HWND ViewWindow(HWND frame);
CChatView& View(HWND frame);
HWND ControlWindow(HWND frame);
NVChatCtrl& Control(HWND frame);
htmlayout::dom::element ViewRoot(HWND frame);
std::vector<Item> Items(HWND frame);
// The texts of the notices (lines) the control shows.
std::vector<std::wstring> Lines(HWND frame);
// Clicks of a page element as the page reports them (HTML command of `kind`); false without it.
bool Command(HWND frame, const char* id, int kind);
// The same for an element of the page in `page` (a view window of its own, as a panel's).
bool PageCommand(HWND page, const char* id, int kind);
// Types the text into the control's send box, as keys.
void Type(HWND frame, const std::wstring& text);
// The messages of a conversation stored for the peer (type 3, one-to-one) or the group (type 4):
// their senders in stored order.
std::vector<int> StoredSenders(int peer, int type = 3);
// The pop-up notices shown since RecordNotices replaced the client's pop-up opener, in order.
void RecordNotices();
std::vector<std::wstring>& Notices();
// The file history: (file type, path) per row.
std::vector<std::pair<int, std::wstring>> FileHistory();

}  // namespace ChatTest
