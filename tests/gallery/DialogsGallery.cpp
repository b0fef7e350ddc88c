// The dialogs of the messenger, shown through the dialog call the client uses, with the values it
// hands them; the registration dialog; the splash window and the small progress window.
#include "Gallery.h"
#include "Common/LanguageTable.h"
#include "Platform/user/User.h"
#include "Tessel/managers/MsgrMgrDialog.h"
#include "Tessel/ui/framework/MathEditor.h"
#include "Tessel/ui/meeting/NVSplashMini.h"
#include "Tessel/ui/meeting/NVSplashWindow.h"

namespace {

using htmlayout::dom::element;

Gallery::State Dialog(const char* state, const wchar_t* page, const wchar_t* title, htmlayout::named_values values) {
  return Gallery::Modal(state, title, [page, values] {
    htmlayout::named_values shown = values;
    MsgrDialog::Show(page, nullptr, shown);
  });
}

json::value Text(const wchar_t* text) { return json::value(text); }

const bool received = Gallery::Register({"dlgaddfriendrecvreq", {
    Dialog("empty", L"dlgaddfriendrecvreq.htm", L"Friend request", {}),
    Dialog("filled", L"dlgaddfriendrecvreq.htm", L"Friend request",
           {{L"invite_email", Text(L"ann@example.com")},
            {L"invite_message", Text(L"Hi, we met in the physics class. Could you add me?")}}),
}});

const bool sent = Gallery::Register({"dlgaddfriendsendreq", {
    Dialog("empty", L"dlgaddfriendsendreq.htm", L"Add a friend", {}),
    Dialog("filled", L"dlgaddfriendsendreq.htm", L"Add a friend",
           {{L"invite_email", Text(L"bob@example.com")},
            {L"invite_message", Text(L"Hello Bob, this is Ann from the study group.")},
            {L"invite_accept", json::value(true)}}),
}});

const bool post = Gallery::Register({"dlgpostmsg", {
    Dialog("empty", L"dlgpostmsg.htm", L"Information message", {}),
    Dialog("filled", L"dlgpostmsg.htm", L"Information message",
           {{L"msg_to", Text(L"Ann, Bob, 王芳")},
            {L"msg_title", Text(L"Homework for Monday")},
            {L"msg_type", Text(L"1")},
            {L"msg_url", Text(L"http://127.0.0.1/class/physics-2")},
            {L"msg_content", Text(L"Please read chapter 4 and bring your notes.\nThe slides are on the class page.")}}),
}});

// Refused: what the user typed stays, and the alert line above the fields says why.
const bool reg = Gallery::Register({"register", {
    Dialog("empty", L"register.htm", L"New account", {}),
    Gallery::Modal("refused", L"New account",
                   [] {
                     htmlayout::named_values values = {{L"email", Text(L"ann@example.com")},
                                                       {L"password", Text(L"secret-words")},
                                                       {L"fullname", Text(L"Ann Lee")}};
                     MsgrDialog::Show(L"register.htm", nullptr, values);
                   },
                   [](element root) {
                     element alert = root.find_first("[id='box-alert']");
                     alert.set_text(L"The account could not be created: this e-mail address is taken.");
                     alert.set_style_attribute("display", L"block");
                   }),
}});

// The formula editor with the platform's formula control in place.
const bool formula = Gallery::Register({"dlgmatheditor", {
    Gallery::Modal("empty", L"Formula", [] { EditMathFormula(nullptr); }),
}});

// The meeting opener keeps its splash on the stack; the gallery's goes with its window.
class GallerySplash : public CNVSplashWindow {
  void OnFinalMessage(HWND) override { delete this; }
};

HWND Splash(const wchar_t* progress) {
  auto* splash = new GallerySplash;
  HWND window = splash->Show(nullptr, 300);
  if (!window) delete splash;
  if (window && progress) {
    Gallery::Settle();
    htmlayout::dom::element root = htmlayout::dom::element::root_element(window);
    root.find_first("[id='TEXT_BOTTOM']").set_text(progress);
    root.update();
  }
  return window;
}

const bool splash = Gallery::Register({"splash", {
    Gallery::Shown("start", [] { return Splash(nullptr); }),
    Gallery::Shown("progress", [] { return Splash(L"Loading the meeting's information... 40%"); }),
}});

// The small progress window as the pen tablet's reload shows it, and with a download's progress.
class GallerySplashMini : public CNVSplashMini {
  void OnFinalMessage(HWND) override { delete this; }
};

HWND SplashMini(int code, int percent) {
  auto* splash = new GallerySplashMini;
  HWND window = splash->Create(nullptr, 240, GetLanguageTable().GetText(L"MSG_LOADING_PEN"), CNVSplashMini::kCentredMode);
  if (!window) {
    delete splash;
    return nullptr;
  }
  Gallery::Settle();
  if (code) SendMessageW(window, CNVSplashMini::kMsgProgress, static_cast<WPARAM>(code), percent);
  return window;
}

const bool splashMini = Gallery::Register({"splash_mini", {
    Gallery::Shown("loading-pen", [] { return SplashMini(0, 0); }),
    Gallery::Shown("download-40", [] { return SplashMini(4104, 40); }),
}});

}  // namespace
