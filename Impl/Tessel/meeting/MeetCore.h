// What the meeting code needs of the application core, which lies above it: the logged-in user
// and the hand-over of events to the user-interface thread. The core installs these when it is
// created; until then there is no user (0) and nothing is posted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/codec/SmartData.h"

namespace MEET {

typedef boost::shared_ptr<SmartData::IData> EventPtr;

// The logged-in user as a meeting member shows it.
struct SelfProfile {
  std::wstring displayName;  // the nickname, else the account name
  std::wstring account;
  int roles = 0;
  std::wstring profileText;
  Netlib::SocketAddress msgrServer;  // the messenger server chosen at login
};

struct CoreHooks {
  std::function<int()> selfUserId;
  // Queues the event for the window on the user-interface thread; nonzero when queued.
  std::function<BOOL(HWND, const EventPtr&)> postData;
  // Delivers the event to the window at once, on the user-interface thread.
  std::function<LRESULT(HWND, SmartData::IData*)> performDataTo;
  std::function<SelfProfile()> selfProfile;
  // The messenger transport chosen at start-up: 1 when it goes through the TCP relay.
  std::function<int()> transportKind;
  // The stored relay entries ("TRAN") in server order, each with its second number.
  std::function<std::vector<Netlib::SocketAddress>()> relayEntries;
  // The open frame of the kind whose first key matches, or none.
  std::function<HWND(int kind, int key)> queryFrame;
  // A system-modal message box; the id of the button pressed.
  std::function<int(HWND, const wchar_t* text, const wchar_t* caption, UINT flags)> msgBox;
};

// Installed once at start-up, before any meeting exists.
void SetCoreHooks(const CoreHooks& hooks);
int SelfUserId();
BOOL PostToWindow(HWND window, const EventPtr& event);
LRESULT PerformDataTo(HWND window, SmartData::IData* event);
SelfProfile OwnProfile();
int TransportKind();
std::vector<Netlib::SocketAddress> RelayEntries();
HWND QueryFrame(int kind, int key);
// Without a message box to ask, the question is answered 0 (no button).
int AskMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);

// The short notice pop-up of the messenger manager, which lies above the core: the client
// installs it once its managers exist; until then a notice is only logged.
void SetNoticeHook(const std::function<void(const std::wstring& text)>& show);
void ShowNotice(const std::wstring& text);

}  // namespace MEET
