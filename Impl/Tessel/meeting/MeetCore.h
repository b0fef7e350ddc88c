// What the meeting code needs of the application core, which lies above it: the logged-in user
// and the hand-over of events to the user-interface thread. The core installs these when it is
// created; until then there is no user (0) and nothing is posted.
#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/codec/SmartData.h"

namespace MEET {

typedef boost::shared_ptr<SmartData::IData> EventPtr;

// The logged-in user as the own member record of a meeting carries it.
struct SelfMember {
  std::wstring account;
  std::wstring nickname;
  int profileValue = 0;
  std::wstring profileText1;
  std::wstring profileText2;
  std::string serverAddress;  // the messenger server logged in through, "a.b.c.d:port"
};

struct CoreHooks {
  std::function<int()> selfUserId;
  // Queues the event for the window on the user-interface thread; nonzero when queued.
  std::function<BOOL(HWND, const EventPtr&)> postData;
  std::function<SelfMember()> selfMember;
  // Delivers the event to the window at once; the window's answer.
  std::function<LRESULT(HWND, SmartData::IData*)> performData;
  // A system-modal message box; the id of the button pressed.
  std::function<int(HWND, const wchar_t* text, const wchar_t* caption, UINT flags)> msgBox;
};

// Installed once at start-up, before any meeting exists.
void SetCoreHooks(const CoreHooks& hooks);
int SelfUserId();
BOOL PostToWindow(HWND window, const EventPtr& event);
SelfMember SelfMemberRecord();
LRESULT PerformToWindow(HWND window, SmartData::IData* event);
// Without a message box to ask, the question is answered 0 (no button).
int AskMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);

// The short notice pop-up of the messenger manager, which lies above the core: the client
// installs it once its managers exist; until then a notice is only logged.
void SetNoticeHook(const std::function<void(const std::wstring& text)>& show);
void ShowNotice(const std::wstring& text);

}  // namespace MEET
