#include "Tessel/meeting/MeetCore.h"

#include "Common/LogHelper.h"

namespace MEET {
namespace {

CoreHooks& Hooks() {
  static CoreHooks hooks;
  return hooks;
}

std::function<void(const std::wstring&)>& NoticeHook() {
  static std::function<void(const std::wstring&)> hook;
  return hook;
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

int AskMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
  return Hooks().msgBox ? Hooks().msgBox(owner, text, caption, flags) : 0;
}

void SetNoticeHook(const std::function<void(const std::wstring&)>& show) { NoticeHook() = show; }

void ShowNotice(const std::wstring& text) {
  if (NoticeHook()) {
    NoticeHook()(text);
    return;
  }
  CLogHelper::Log(2, L"MEET::ShowNotice()", L"No notice pop-up: %ls", text.c_str());
}

}  // namespace MEET
