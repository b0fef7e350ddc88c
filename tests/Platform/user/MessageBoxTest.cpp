// Message boxes on the test's own X screen: the box shows its caption, text and buttons, answers
// with the button pressed, the default one on Enter, Cancel (or OK alone) when closed, refuses to
// close without one, and the thread's messages are dispatched while it waits.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "Platform/user/Dialogs.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "TestWindow.h"
#include "support/VirtualScreen.h"

namespace {

enum class Act { Press, Enter, Close, CloseThenPress };

struct Case {
  UINT type;
  Act act;
  int button;  // the response pressed (Press, CloseThenPress)
  int expected;
  std::vector<std::string> labels;
  int defaultResponse;
};

struct Seen {
  const Case* test = nullptr;
  std::string title, text;
  std::vector<std::string> labels;
  int defaultResponse = 0;
  bool stillOpenAfterClose = false;
};

GtkWidget* OpenBox() {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* it = all; it; it = it->next) {
    if (GTK_IS_MESSAGE_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data))) found = GTK_WIDGET(it->data);
  }
  g_list_free(all);
  return found;
}

// Runs inside the box's own loop: reads what it shows, then acts as the person would.
gboolean ActOnBox(gpointer data) {
  auto* seen = static_cast<Seen*>(data);
  GtkWidget* box = OpenBox();
  if (!box) return G_SOURCE_CONTINUE;
  seen->title = gtk_window_get_title(GTK_WINDOW(box));
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  seen->text = text ? text : "";
  g_free(text);
  GtkWidget* focus = gtk_window_get_default_widget(GTK_WINDOW(box));
  seen->defaultResponse = focus ? gtk_dialog_get_response_for_widget(GTK_DIALOG(box), focus) : 0;
  // The buttons in the order they show: the default one's row.
  GList* buttons = focus ? gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(focus))) : nullptr;
  for (GList* it = buttons; it; it = it->next) seen->labels.push_back(gtk_button_get_label(GTK_BUTTON(it->data)));
  g_list_free(buttons);
  switch (seen->test->act) {
    case Act::Press: gtk_dialog_response(GTK_DIALOG(box), seen->test->button); break;
    case Act::Enter: gtk_window_activate_default(GTK_WINDOW(box)); break;
    case Act::Close: gtk_window_close(GTK_WINDOW(box)); break;
    case Act::CloseThenPress:
      gtk_window_close(GTK_WINDOW(box));
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      seen->stillOpenAfterClose = OpenBox() == box;
      gtk_dialog_response(GTK_DIALOG(box), seen->test->button);
      break;
  }
  return G_SOURCE_REMOVE;
}

TEST(MessageBoxOnScreen, ShowsTheBoxAndAnswersAsThePersonDid) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  const std::vector<std::string> yesNoCancel{"_Yes", "_No", "_Cancel"};
  const Case cases[] = {
      {MB_OK | MB_ICONINFORMATION, Act::Enter, 0, IDOK, {"_OK"}, IDOK},
      {MB_OK, Act::Close, 0, IDOK, {"_OK"}, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, Act::Close, 0, IDCANCEL, {"_OK", "_Cancel"}, IDOK},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, Act::Enter, 0, IDNO, yesNoCancel, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION, Act::Press, IDCANCEL, IDCANCEL, yesNoCancel, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, Act::CloseThenPress, IDYES, IDYES, {"_Yes", "_No"}, IDNO},
      {MB_ABORTRETRYIGNORE | MB_ICONERROR, Act::Press, IDIGNORE, IDIGNORE, {"_Abort", "_Retry", "_Ignore"}, IDABORT},
      {MB_RETRYCANCEL, Act::Press, IDRETRY, IDRETRY, {"_Retry", "_Cancel"}, IDRETRY},
  };
  bool delivered = false;
  HWND owner = UserTest::CreateTestWindow(
      [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) delivered = true;
        return UserTest::Default(window, message, wParam, lParam);
      },
      nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, L"Owner");
  ShowWindow(owner, SW_SHOW);
  ASSERT_FALSE(Platform::HasDialogHook());
  for (const Case& test : cases) {
    Seen seen;
    seen.test = &test;
    delivered = false;
    PostMessageW(owner, WM_APP, 0, 0);
    g_timeout_add(20, ActOnBox, &seen);
    const int answer = MessageBoxW(owner, L"The file could not be saved.", L"Tessel", test.type);
    g_source_remove_by_user_data(&seen);
    EXPECT_EQ(answer, test.expected) << test.type;
    EXPECT_EQ(seen.title, "Tessel");
    EXPECT_EQ(seen.text, "The file could not be saved.");
    std::vector<std::string> expectedLabels;
    for (const std::string& label : test.labels) expectedLabels.push_back(g_dgettext("gtk30", label.c_str()));
    EXPECT_EQ(seen.labels, expectedLabels) << test.type;
    EXPECT_EQ(seen.defaultResponse, test.defaultResponse) << test.type;
    if (test.act == Act::CloseThenPress) {
      EXPECT_TRUE(seen.stillOpenAfterClose) << "a box without Cancel stays until a button is pressed";
    }
    EXPECT_TRUE(delivered) << "the owner's messages are dispatched while the box waits";
    EXPECT_EQ(OpenBox(), nullptr);
  }
  DestroyWindow(owner);
}

}  // namespace
