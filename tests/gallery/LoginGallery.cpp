// The login window in its frame, made by its own class and driven by the client states the core
// would announce: empty, with institutions and a banner, after a validation error and a refused
// login, logging in and logging off.
#include <cstdio>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "Tessel/ui/main/LoginView.h"

namespace {

void Announce(HWND frame, int state, int code) {
  UI::ClientStateChangedT<UI::UiData> changed;
  changed.state = state;
  changed.code = code;
  int answer = 0;
  SendMessageW(frame, static_cast<UINT>(changed.GetType()), reinterpret_cast<WPARAM>(&changed),
               reinterpret_cast<LPARAM>(&answer));
}

// Without a list the select hides, with one it shows the institutions.
void SetInstitutions(bool shown) {
  const std::wstring path = GetInstitutionListPath();
  GetInstitutionList().clear();
  GetAppConfig()->SetString(L"url", L"ins", L"");
  if (!shown) {
    std::remove(Platform::WideToUtf8(path).c_str());
    return;
  }
  CreateFolderPath(GetUserDataFolder(0, L"config").c_str());
  if (FILE* file = std::fopen(Platform::WideToUtf8(path).c_str(), "wb")) {
    std::fputs("<Root><item id=\"1\" suffix=\"school.edu\" domain=\"127.0.0.1\" banner=\"KIVO_48.png\">Riverside School</item>"
               "<item id=\"2\" suffix=\"uni.edu\" domain=\"127.0.0.1\">Hill University</item></Root>",
               file);
    std::fclose(file);
  }
}

HWND Login(int state, int code, bool institutions, const wchar_t* account = nullptr) {
  SetInstitutions(institutions);
  GetAppConfig()->SetString(L"config", L"defaultuser", account ? account : L"");
  HWND frame = CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Announce(frame, Tessel::kOffline, code);
  if (state != Tessel::kOffline) Announce(frame, state, 0);
  Gallery::Settle();
  return frame;
}

// The form with an account and without a password, submitted.
HWND Invalid() {
  HWND frame = Login(Tessel::kOffline, 0, true, L"ann");
  if (!frame) return nullptr;
  htmlayout::dom::element button =
      htmlayout::dom::element::root_element(GetWindow(frame, GW_CHILD)).find_first("[id='BTN_LOGIN']");
  SendHtmlCommandRecord(button, HTMLCMD_BUTTON_CLICK);
  return frame;
}

const bool registered = Gallery::Register({"login", {
    Gallery::Shown("empty", [] { return Login(Tessel::kOffline, 0, false); }),
    Gallery::Shown("institutions", [] { return Login(Tessel::kOffline, 0, true, L"ann"); }),
    Gallery::Shown("invalid", [] { return Invalid(); }),
    Gallery::Shown("refused", [] { return Login(Tessel::kOffline, 1, true, L"ann"); }),
    Gallery::Shown("logining", [] { return Login(Tessel::kLoggingIn, 0, false, L"ann"); }),
    Gallery::Shown("logoff", [] { return Login(Tessel::kLoggingOff, 0, false, L"ann"); }),
}});

}  // namespace
