#include "Tessel/meeting/MeetCore.h"

namespace MEET {
namespace {

CoreHooks& Hooks() {
  static CoreHooks hooks;
  return hooks;
}

}  // namespace

void SetCoreHooks(const CoreHooks& hooks) { Hooks() = hooks; }

int SelfUserId() { return Hooks().selfUserId ? Hooks().selfUserId() : 0; }

BOOL PostToWindow(HWND window, const EventPtr& event) {
  return Hooks().postData ? Hooks().postData(window, event) : FALSE;
}

}  // namespace MEET
