// The shared medium as the class sees it: the presenter's player at 01:00:05 of a two-hour
// lesson, playing and paused, a follower's page without the controls, and a medium whose address
// gave nothing to play. The medium is a clip of colour bars made by ffmpeg and served on loopback
// from the meeting's file server; the presenter's bar shows a sample address instead of the
// server's port.
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "Common/ConfigMgr.h"
#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "ShareGallery.h"
#include "Tessel/ui/meeting/MeetSharePlayerCtrl.h"
#include "servers/http/HttpTestServer.h"
#include "support/MediaClips.h"
#include "support/TestSupport.h"

namespace {

const ULONG kTeacher = 7;
const int kWidth = 900, kHeight = 600;
const wchar_t kShownAddress[] = L"http://files.example.org/lessons/optics-lecture.mp4";

// The clip's address on the gallery's file server; empty when ffmpeg made none.
std::string LessonUrl(const std::string& name = std::string()) {
  static TestHttp::Server* server = nullptr;
  static std::string clip;
  if (!server) {
    clip = TestEnv::MediaClip(TestEnv::ClipKind{7200, 1, false, true});
    if (clip.empty()) return std::string();
    server = new TestHttp::Server;
    server->ServeFolder(clip.substr(0, clip.rfind('/')));
  }
  static const bool configured = [] {
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/gallery-media.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"domain\"/></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  if (configured) GetAppConfig()->SetString(L"domain", L"file", L"127.0.0.1");
  return server->Url(name.empty() ? clip.substr(clip.rfind('/')) : name);
}

CMeetSharePlayerCtrl* Open(bool presenter, const std::string& url) {
  Gallery::ActAsMember42();
  static ULONG nextPage = 400;
  ShareCtrlParams params;
  params.pageId = ++nextPage;
  params.shareType = CMeetShareBaseCtrl::kMedia;
  params.creator = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.hostId = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.fileUrl = Platform::Utf8ToWide(url);
  params.container = &Gallery::SharedContainer();
  auto* control = dynamic_cast<CMeetSharePlayerCtrl*>(Gallery::SharedContainer().CreatePageCtrl(params));
  if (!control) return nullptr;
  if (!control->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE)) return nullptr;
  Gallery::Settle();
  return control;
}

// Playing from 01:00:05, the time shown at once and left there for the picture.
HWND AtLessonHour(bool presenter, bool paused) {
  const std::string url = LessonUrl();
  if (url.empty()) return nullptr;
  CMeetSharePlayerCtrl* control = Open(presenter, url);
  if (!control) return nullptr;
  const std::string info = "<page id=\"" + std::to_string(control->PageId()) + "\" type=\"9\" creator=\"" +
                           std::to_string(control->Creator()) + "\" status=\"1\"><content url=\"" + url +
                           "\" current_position=\"3605\" action=\"1\" /></page>";
  control->ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
  Gallery::Settle();
  control->SetElementText(L"CTRL_URL", kShownAddress);
  control->SetBodyAttribute("load", L"false");
  // The position moves with the gallery's clock: the time is written once, for 01:00:05.
  KillTimer(control->m_hWnd, CMeetSharePlayerCtrl::kTimerId);
  control->ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
  control->ShowTime();
  if (paused) {
    HtmlCommandRecord pause{};
    std::wcscpy(pause.id, L"CMD_PAUSE");
    SendMessageW(control->m_hWnd, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&pause));
  }
  Gallery::Settle();
  return control->m_hWnd;
}

HWND FailedToOpen() {
  const std::string url = LessonUrl("/lessons/missing-lecture.mp4");
  if (url.empty()) return nullptr;
  CMeetSharePlayerCtrl* control = Open(false, url);
  return control ? control->m_hWnd : nullptr;
}

const bool registered = Gallery::Register({"share-media", {
    Gallery::Shown("presenter-playing", [] { return AtLessonHour(true, false); }),
    Gallery::Shown("presenter-paused", [] { return AtLessonHour(true, true); }),
    Gallery::Shown("follower", [] { return AtLessonHour(false, false); }),
    Gallery::Shown("failed-to-open", FailedToOpen),
}});

}  // namespace
