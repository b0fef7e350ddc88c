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

LRESULT PerformDataTo(HWND window, SmartData::IData* event) {
  return Hooks().performDataTo ? Hooks().performDataTo(window, event) : 0;
}

SelfProfile OwnProfile() { return Hooks().selfProfile ? Hooks().selfProfile() : SelfProfile(); }

int TransportKind() { return Hooks().transportKind ? Hooks().transportKind() : 0; }

std::vector<Netlib::SocketAddress> RelayEntries() {
  return Hooks().relayEntries ? Hooks().relayEntries() : std::vector<Netlib::SocketAddress>();
}

HWND QueryFrame(int kind, int key) { return Hooks().queryFrame ? Hooks().queryFrame(kind, key) : nullptr; }

}  // namespace MEET
