// The dialogs the messenger shows, the registration dialog and the splash, empty and filled.
#include "Gallery.h"

namespace {

using htmlayout::dom::element;
using Gallery::SetValue;

Gallery::State Page(const char* state, const wchar_t* page, std::function<void(element)> fill = nullptr) {
  return {state, [page, fill] { return Gallery::OpenPage(page, 0, 0, fill); }};
}

const bool received = Gallery::Register({"dlgaddfriendrecvreq", {
    Page("empty", L"dlgaddfriendrecvreq.htm"),
    Page("filled", L"dlgaddfriendrecvreq.htm", [](element root) {
      SetValue(root, "INVITE_EMAIL", L"ann@example.com");
      SetValue(root, "INVITE_MESSAGE", L"Hi, we met in the physics class. Could you add me?");
    }),
}});

const bool sent = Gallery::Register({"dlgaddfriendsendreq", {
    Page("empty", L"dlgaddfriendsendreq.htm"),
    Page("filled", L"dlgaddfriendsendreq.htm", [](element root) {
      SetValue(root, "INVITE_EMAIL", L"bob@example.com");
      SetValue(root, "INVITE_MESSAGE", L"Hello Bob, this is Ann from the study group.");
      root.find_first("[id='INVITE_ACCEPT']").set_state(STATE_CHECKED, 0, false);
    }),
}});

const bool post = Gallery::Register({"dlgpostmsg", {
    Page("empty", L"dlgpostmsg.htm"),
    Page("filled", L"dlgpostmsg.htm", [](element root) {
      SetValue(root, "MSG_TO", L"Ann, Bob, 王芳");
      SetValue(root, "MSG_TITLE", L"Homework for Monday");
      SetValue(root, "MSG_TYPE", L"1");
      SetValue(root, "MSG_URL", L"http://127.0.0.1/class/physics-2");
      SetValue(root, "MSG_CONTENT", L"Please read chapter 4 and bring your notes.\nThe slides are on the class page.");
    }),
}});

const bool reg = Gallery::Register({"register", {
    Page("empty", L"register.htm"),
    Page("refused", L"register.htm", [](element root) {
      SetValue(root, "REG_EMAIL", L"ann@example.com");
      SetValue(root, "REG_PASSWORD", L"secret-words");
      SetValue(root, "REG_FULLNAME", L"Ann Lee");
      element alert = root.find_first("[id='box-alert']");
      alert.set_text(L"The account could not be created: this e-mail address is taken.");
      alert.set_style_attribute("display", L"block");
    }),
}});

const bool splash = Gallery::Register({"splash", {
    Page("start", L"splash.htm"),
    Page("progress", L"splash.htm", [](element root) {
      root.find_first("[id='TEXT_BOTTOM']").set_text(L"Loading the meeting's information... 40%");
    }),
}});

}  // namespace
