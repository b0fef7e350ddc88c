// What the meeting code needs of the application core, which lies above it: the logged-in user
// and the hand-over of events to the user-interface thread. The core installs these when it is
// created; until then there is no user (0) and nothing is posted.
#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/codec/SmartData.h"

namespace MEET {

typedef boost::shared_ptr<SmartData::IData> EventPtr;

struct CoreHooks {
  std::function<int()> selfUserId;
  // Queues the event for the window on the user-interface thread; nonzero when queued.
  std::function<BOOL(HWND, const EventPtr&)> postData;
};

// Installed once at start-up, before any meeting exists.
void SetCoreHooks(const CoreHooks& hooks);
int SelfUserId();
BOOL PostToWindow(HWND window, const EventPtr& event);

}  // namespace MEET
