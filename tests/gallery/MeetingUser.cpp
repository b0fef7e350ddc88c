#include "MeetingUser.h"

#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"

namespace Gallery {

void ActAsMember42() {
  static const bool set = [] {
    Tessel* core = Tessel::Instance();
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return kMeetingSelf; };
    hooks.postData = [core](HWND window, const MEET::EventPtr& data) { return core->PostData(window, data); };
    hooks.performDataTo = [core](HWND window, SmartData::IData* data) { return core->PerformDataTo(window, data); };
    hooks.selfProfile = [] {
      MEET::SelfProfile profile;
      profile.displayName = L"Lin Wu";
      profile.account = L"lin";
      return profile;
    };
    hooks.queryFrame = [core](int kind, int key) { return core->QueryFrame(kind, key, 0, nullptr); };
    hooks.msgBox = [](HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
      return CTools::MsgBox(owner, text, caption, flags);
    };
    MEET::SetCoreHooks(hooks);
    return true;
  }();
  (void)set;
}

}  // namespace Gallery
