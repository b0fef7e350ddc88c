// The chat window's control, showing what a conversation holds: texts sent and received, a notice,
// a file and a picture, each through the control's own calls; and the same conversation on the
// HTML pages of the one-to-one and the meeting chat.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Common/ConfigMgr.h"
#include "Gallery.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/framework/NVChatCtrl.h"

namespace {

const int kBob = 7;
const __time64_t kMorning = 1798362724;  // a fixed day, so every run shows the same times

class Owner : public chat_event {
 public:
  void OnSendMessage(int, const wchar_t*) override {}
  void OnChatSwitch(bool) override {}
};

std::unique_ptr<NVChatCtrl>& Control() {
  static std::unique_ptr<NVChatCtrl> control;
  return control;
}

// The send box holding a draft: text, a face picture, a web address and a selected word.
void Draft(NVChatCtrl& chat) {
  NVRichEditCtrl& box = chat.SendBox();
  if (!box.m_hWnd) return;
  for (wchar_t c : std::wstring(L"See you at ten ")) SendMessageW(box.m_hWnd, WM_CHAR, c, 0);
  box.InsertFace(1);
  for (wchar_t c : std::wstring(L" slides: http://127.0.0.1/class/slides")) SendMessageW(box.m_hWnd, WM_CHAR, c, 0);
  SendMessageW(box.m_hWnd, EM_SETSEL, 11, 14);
}

// The pages the controls choose: the HTML ones with [config] enablehtmledit 1.
void UseHtmlPages(bool on) {
  static const bool added = [] {
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/gallery-chatpages.cfg";
    if (FILE* file = std::fopen(path.c_str(), "w")) {
      std::fputs("<Root><Section value=\"config\"/></Root>", file);
      std::fclose(file);
    }
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  if (added) GetAppConfig()->SetString(L"config", L"enablehtmledit", on ? L"1" : L"0");
}

HWND Chat(bool items, const wchar_t* alert, bool draft = false, int mode = NVChatCtrl::kChat, bool html = false) {
  static Owner owner;
  UseHtmlPages(html);
  Tessel::Instance()->ChangeMyInfo(L"Ann", nullptr, nullptr, -1, -1);
  Control().reset(new NVChatCtrl(mode, &owner));
  NVChatCtrl& chat = *Control();
  RECT rect = mode == NVChatCtrl::kMeeting ? RECT{0, 0, 300, 520} : RECT{0, 0, 480, 560};
  if (!chat.Create(nullptr, rect, nullptr, WS_POPUP)) return nullptr;
  if (mode == NVChatCtrl::kMeeting) chat.SetMemberValue(0, L"Everyone");
  chat.SetMemberValue(kBob, L"Bob");
  const int me = Tessel::Instance()->GetUserId();
  if (items) {
    chat.AppendMessage(kBob, L"Bob", L"", me, L"Ann", L"<text id=\"m1\"><![CDATA[Hi Ann, are you coming to the class today?]]></text>", kMorning);
    chat.AppendMessage(me, L"Ann", L"", kBob, L"Bob", L"<text id=\"m2\"><![CDATA[Yes! I will bring the slides. 我们十点见。]]></text>", kMorning + 27);
    chat.AppendTextFormat(L"%ls", L"Bob is busy.");
    chat.AppendMessage(kBob, L"Bob", L"", me, L"Ann", L"<file id=\"f1\" url=\"http://127.0.0.1/files/f1\" name=\"homework.pdf\" size=\"48213\"/>", kMorning + 126);
    chat.AppendMessage(me, L"Ann", L"", kBob, L"Bob", L"<image id=\"i1\" url=\"CAMERA_L.png\" md5=\"0\"/>", kMorning + 220);
  }
  if (alert) chat.ShowAlert(alert);
  if (draft) Draft(chat);
  return chat.m_hWnd;
}

const bool registered = Gallery::Register({"richchat", {
    Gallery::Shown("empty", [] { return Chat(false, nullptr); }),
    Gallery::Shown("conversation", [] { return Chat(true, nullptr); }),
    Gallery::Shown("alert", [] { return Chat(true, L"Bob is offline: messages reach him when he logs in."); }),
    Gallery::Shown("draft", [] { return Chat(true, nullptr, true); }),
    Gallery::Shown("html-conversation", [] { return Chat(true, nullptr, true, NVChatCtrl::kChat, true); }),
    Gallery::Shown("meeting-conversation", [] { return Chat(true, nullptr, true, NVChatCtrl::kMeeting, true); }),
}});

}  // namespace
