// A message box on the display: GTK's message dialog over the owner's window, with the buttons,
// icon and default button the box's type asks for, made on the display's thread whichever thread
// asks, while the asking thread waits in its own loop. Closing it from the title bar is the
// Cancel a box with one gives (OK for a box of OK alone); a box without either cannot be closed
// that way.
//
// Asked on another thread, the box is handed to the display's loop (CallOnDisplay), which runs
// whenever the display's thread waits in its queue: in its message loop, and also while it waits
// for a message it sent to the asking thread, so a box asked while handling that message shows.
// The asker never waits on the display's thread for anything but the person's answer.
#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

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

// A box as the asking thread and the display's both see it: the asker waits in its own loop for
// the answer, the display's thread alone touches the widget, which holds a reference of its own.
struct Asked {
  DWORD asker = 0;
  HWND owner = nullptr;
  std::string text, caption;
  UINT type = 0;
  UINT setIndex = MB_OK;
  bool modal = true;
  int defaultAnswer = IDOK;
  int closeAnswer = 0;
  std::atomic<int> answer{0};
  GtkWidget* box = nullptr;  // display's thread only
};

// The first answer holds; the asker's loop wakes for one given while it waits.
bool Answer(Asked& asked, int value) {
  int none = 0;
  return asked.answer.compare_exchange_strong(none, value);
}

void AnswerAsker(Asked& asked, int value) {
  if (Answer(asked, value)) PostThreadMessageW(asked.asker, WM_NULL, 0, 0);
}

// Display's thread only.
void Dismiss(Asked& asked) {
  if (asked.box) gtk_widget_destroy(asked.box);
}

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* asked = static_cast<Asked*>(data);
  if (response <= 0) return;
  AnswerAsker(*asked, response);
  Dismiss(*asked);
}

// The title bar's close and Escape: a box without Cancel stays until a button is pressed.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* asked = static_cast<Asked*>(data);
  if (asked->closeAnswer) {
    AnswerAsker(*asked, asked->closeAnswer);
    Dismiss(*asked);
  }
  return TRUE;
}

// Destroyed with its owner before a button was pressed: the default button's answer.
void OnDestroy(GtkWidget*, gpointer data) {
  auto* asked = static_cast<Asked*>(data);
  asked->box = nullptr;
  AnswerAsker(*asked, asked->defaultAnswer);
}

// Display's thread only: shows the box over its owner's window when that shows on the display,
// unless the asker stopped waiting before.
void Open(const std::shared_ptr<Asked>& asked) {
  if (asked->answer) return;
  const Button* set = kSets[asked->setIndex];
  const HWND owner = asked->owner;
  GtkWindow* parent = owner ? static_cast<GtkWindow*>(NativeWindowOf(GetAncestor(owner, GA_ROOT))) : nullptr;
  const auto flags = static_cast<GtkDialogFlags>(
      ((asked->modal || parent) ? GTK_DIALOG_MODAL : 0) | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* box =
      gtk_message_dialog_new(parent, flags, MessageType(asked->type), GTK_BUTTONS_NONE, "%s", asked->text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), asked->caption.c_str());
  gtk_window_set_role(GTK_WINDOW(box), kMessageBoxRole);
  // Where no window manager places it: over the owner, else in the middle of the screen.
  gtk_window_set_position(GTK_WINDOW(box), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  // A box of no shown window waits for the person: windows shown meanwhile must not hide it.
  if (!parent || (asked->type & (MB_TOPMOST | MB_SYSTEMMODAL))) gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  for (UINT i = 0; i < 3 && set[i].label; ++i)
    gtk_dialog_add_button(GTK_DIALOG(box), g_dgettext("gtk30", set[i].label), set[i].id);
  gtk_dialog_set_default_response(GTK_DIALOG(box), asked->defaultAnswer);
  gtk_window_set_deletable(GTK_WINDOW(box), asked->closeAnswer != 0);
  g_object_set_data_full(G_OBJECT(box), "asked", new std::shared_ptr<Asked>(asked),
                         [](gpointer data) { delete static_cast<std::shared_ptr<Asked>*>(data); });
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), asked.get());
  g_signal_connect(box, "delete-event", G_CALLBACK(OnDelete), asked.get());
  g_signal_connect(box, "destroy", G_CALLBACK(OnDestroy), asked.get());
  asked->box = box;
  gtk_widget_show_all(box);
}

std::shared_ptr<Asked> MakeAsked(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  auto asked = std::make_shared<Asked>();
  asked->asker = GetCurrentThreadId();
  asked->owner = owner;
  asked->text = WideToUtf8(text);
  asked->caption = WideToUtf8(caption);
  asked->type = type;
  asked->setIndex = (type & MB_TYPEMASK) < sizeof(kSets) / sizeof(kSets[0]) ? (type & MB_TYPEMASK) : MB_OK;
  // Asked on the display's thread the box holds the program's windows as the thread's modal loop;
  // asked on another, only its owner's.
  asked->modal = IsDisplayThread();
  const Button* set = kSets[asked->setIndex];
  UINT buttons = 0;
  while (buttons < 3 && set[buttons].label) ++buttons;
  const UINT defaultIndex = (type & MB_DEFMASK) >> 8;
  asked->defaultAnswer = set[defaultIndex < buttons ? defaultIndex : 0].id;
  asked->closeAnswer = CloseAnswer(asked->setIndex);
  return asked;
}

// The asking thread's own loop runs while the box waits, as a modal loop does: its windows'
// messages and timers go on. A quit ends the wait with the answer closing the box gives (the
// default one for a box that cannot be closed) and is handed on (true).
bool RunUntilAnswered(Asked& asked) {
  MSG msg;
  while (!asked.answer) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      Answer(asked, asked.closeAnswer ? asked.closeAnswer : asked.defaultAnswer);
      PostQuitMessage(static_cast<int>(msg.wParam));
      return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return false;
}

}  // namespace

bool ShowDisplayMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type, int* answer) {
  const char* display = getenv("DISPLAY");
  // A program given a screen opens it for a box asked before any window showed.
  if (!HasDisplay() && display && *display) OpenDisplay();
  std::shared_ptr<Asked> asked = MakeAsked(owner, text, caption, type);
  if (!CallOnDisplay([asked] { Open(asked); })) return false;
  const bool quit = RunUntilAnswered(*asked);
  // Ended by a quit: the box goes unanswered by the person.
  if (quit) CallOnDisplay([asked] { Dismiss(*asked); });
  *answer = asked->answer;
  return true;
}

}  // namespace user
}  // namespace Platform
