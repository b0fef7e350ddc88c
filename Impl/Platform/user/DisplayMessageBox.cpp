// A message box on the display: GTK's message dialog over the owner's window, modal, with the
// buttons, icon and default button the box's type asks for, waiting in the thread's own loop. Closing it from the title bar is the
// Cancel a box with one gives (OK for a box of OK alone); a box without either cannot be closed
// that way.
#include <gtk/gtk.h>

#include <cstdlib>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/Display.h"
#include "Platform/user/DisplayMessageBox.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"

namespace Platform {
namespace user {
namespace {

struct Button {
  const char* label;  // GTK's own, so its translation applies
  int id;
};

// The buttons of each button set, in the order they show.
const Button kSets[][3] = {
    {{"_OK", IDOK}, {nullptr, 0}, {nullptr, 0}},
    {{"_OK", IDOK}, {"_Cancel", IDCANCEL}, {nullptr, 0}},
    {{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}},
    {{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}},
    {{"_Yes", IDYES}, {"_No", IDNO}, {nullptr, 0}},
    {{"_Retry", IDRETRY}, {"_Cancel", IDCANCEL}, {nullptr, 0}},
};

GtkMessageType MessageType(UINT type) {
  switch (type & 0xF0u) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
  }
}

// What closing the box from its title bar (or with Escape) answers: a box with Cancel cancels, a
// box of OK alone is answered OK, any other box stays until a button is pressed (0).
int CloseAnswer(UINT set) {
  switch (set) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return 0;
  }
}

// A box waiting for its answer, as the signal handlers see it.
struct Waiting {
  int defaultAnswer = IDOK;
  int closeAnswer = 0;
  int answer = 0;
  bool destroyed = false;
  int quitCode = 0;
};

void Wake() { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  if (response <= 0) return;
  waiting->answer = response;
  Wake();
}

// The title bar's close and Escape: a box without Cancel stays until a button is pressed.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  if (waiting->closeAnswer) {
    waiting->answer = waiting->closeAnswer;
    Wake();
  }
  return TRUE;
}

// Destroyed with its owner before a button was pressed: the default button's answer.
void OnDestroy(GtkWidget*, gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  waiting->destroyed = true;
  if (!waiting->answer) waiting->answer = waiting->defaultAnswer;
  Wake();
}

// The thread's own loop runs while the box waits, as a modal loop does: its windows' messages
// and timers go on. A quit ends the wait with the default answer and is handed on (true).
bool RunUntilAnswered(Waiting& waiting) {
  MSG msg;
  while (!waiting.answer) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      waiting.quitCode = static_cast<int>(msg.wParam);
      waiting.answer = waiting.closeAnswer ? waiting.closeAnswer : waiting.defaultAnswer;
      return true;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!waiting.answer) waiting.answer = waiting.defaultAnswer;
  return false;
}

}  // namespace

bool CanShowDisplayMessageBox() {
  if (IsDisplayThread()) return true;
  const char* display = getenv("DISPLAY");
  return !HasDisplay() && display && *display && OpenDisplay();
}

int ShowDisplayMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  const UINT setIndex = (type & MB_TYPEMASK) < sizeof(kSets) / sizeof(kSets[0]) ? (type & MB_TYPEMASK) : MB_OK;
  const Button* set = kSets[setIndex];
  GtkWindow* parent = owner ? static_cast<GtkWindow*>(NativeWindowOf(GetAncestor(owner, GA_ROOT))) : nullptr;
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* box =
      gtk_message_dialog_new(parent, flags, MessageType(type), GTK_BUTTONS_NONE, "%s", WideToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), WideToUtf8(caption).c_str());
  gtk_window_set_role(GTK_WINDOW(box), kMessageBoxRole);
  // A box of no shown window waits for the person: windows shown meanwhile must not hide it.
  if (!parent || (type & (MB_TOPMOST | MB_SYSTEMMODAL))) gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  UINT buttons = 0;
  for (; buttons < 3 && set[buttons].label; ++buttons)
    gtk_dialog_add_button(GTK_DIALOG(box), g_dgettext("gtk30", set[buttons].label), set[buttons].id);
  const UINT defaultIndex = (type & MB_DEFMASK) >> 8;
  Waiting waiting;
  waiting.defaultAnswer = set[defaultIndex < buttons ? defaultIndex : 0].id;
  waiting.closeAnswer = CloseAnswer(setIndex);
  gtk_dialog_set_default_response(GTK_DIALOG(box), waiting.defaultAnswer);
  gtk_window_set_deletable(GTK_WINDOW(box), waiting.closeAnswer != 0);
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), &waiting);
  g_signal_connect(box, "delete-event", G_CALLBACK(OnDelete), &waiting);
  g_signal_connect(box, "destroy", G_CALLBACK(OnDestroy), &waiting);
  gtk_widget_show_all(box);
  const bool quit = RunUntilAnswered(waiting);
  if (!waiting.destroyed) {
    g_signal_handlers_disconnect_by_data(box, &waiting);
    gtk_widget_destroy(box);
  }
  if (quit) PostQuitMessage(waiting.quitCode);
  return waiting.answer;
}

}  // namespace user
}  // namespace Platform
