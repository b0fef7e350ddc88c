// Message boxes on the test's own X screen: the box shows its caption, text and buttons, answers
// with the button pressed, the default one on Enter, Cancel (or OK alone) when closed, refuses to
// close without one, and the thread's messages are dispatched while it waits. A box asked on
// another thread shows on the display's and answers the asker as the person pressed.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Platform/user/Dialogs.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "TestWindow.h"
#include "support/TestSupport.h"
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

// Message boxes made so far and not destroyed, shown or not.
int BoxesMade() {
  int count = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* it = all; it; it = it->next) count += GTK_IS_MESSAGE_DIALOG(it->data) ? 1 : 0;
  g_list_free(all);
  return count;
}

// Whether a shown window of that title is on the X screen, as the person sees it.
bool OnScreen(const std::string& title) {
  return std::system(("xdotool search --onlyvisible --name '^" + title + "$' >/dev/null 2>&1").c_str()) == 0;
}

// Whether the shown window of that title lies in the middle of the 800x600 screen.
bool Centred(const std::string& title) {
  const std::string ask = "xdotool search --onlyvisible --name '^" + title + "$' getwindowgeometry --shell 2>/dev/null";
  FILE* out = popen(ask.c_str(), "r");
  if (!out) return false;
  int x = -1, y = -1, width = 0, height = 0;
  char line[128];
  while (fgets(line, sizeof line, out)) {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
    std::sscanf(line, "WIDTH=%d", &width);
    std::sscanf(line, "HEIGHT=%d", &height);
  }
  pclose(out);
  return width > 0 && std::abs(x + width / 2 - 400) <= 2 && std::abs(y + height / 2 - 300) <= 2;
}

// Presses `key` on the box of that title, as the person would.
bool Press(const std::string& key, const std::string& title) {
  const std::string press = TestEnv::SourceDir() + "/tests/support/press-message-box " + key + " 20 '" + title + "'";
  return std::system(press.c_str()) == 0;
}

// The display's thread: a shown window whose timer invalidates it, counting the timer's ticks
// and its paints, and the loop that thread runs while boxes of other threads wait.
class DisplayThread {
 public:
  DisplayThread() {
    window_ = UserTest::CreateTestWindow(
        [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
          if (message == WM_TIMER) {
            ++ticks;
            InvalidateRect(window, nullptr, FALSE);
          }
          if (message == WM_PAINT) ++paints;
          return UserTest::Default(window, message, wParam, lParam);
        },
        nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, L"Display");
    ShowWindow(window_, SW_SHOW);
    SetTimer(window_, 1, 20, nullptr);
  }
  ~DisplayThread() {
    KillTimer(window_, 1);
    DestroyWindow(window_);
  }

  // Runs the thread's loop until `done` holds (the timer wakes it); the bound only keeps a
  // broken test from hanging.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    MSG msg;
    while (!done() && std::chrono::steady_clock::now() < deadline && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  std::atomic<int> ticks{0};
  std::atomic<int> paints{0};

 private:
  HWND window_ = nullptr;
};

TEST(MessageBoxOnScreen, AWorkerThreadsBoxShowsOnTheDisplayAndAnswersAsThePersonPressed) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  DisplayThread display;
  std::promise<void> waiting;
  std::atomic<int> answer{0};
  std::thread worker([&] {
    // The asker's own posted message is dispatched while its box waits.
    HWND own = UserTest::CreateTestWindow([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_APP) waiting.set_value();
      return UserTest::Default(window, message, wParam, lParam);
    });
    PostMessageW(own, WM_APP, 0, 0);
    answer = MessageBoxW(nullptr, L"The file could not be sent. Send it again?", L"Worker question",
                         MB_YESNO | MB_ICONQUESTION);
    DestroyWindow(own);
  });
  EXPECT_EQ(waiting.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The display's thread has not run its loop since: the box is not made yet, by no other thread.
  EXPECT_EQ(BoxesMade(), 0);
  bool shown = false, centred = false, meanwhile = false, pressed = false;
  std::thread person([&] {
    shown = TestEnv::WaitFor([] { return OnScreen("Worker question"); });
    centred = Centred("Worker question");
    const int ticks = display.ticks, paints = display.paints;
    meanwhile = TestEnv::WaitFor([&] { return display.ticks > ticks + 2 && display.paints > paints + 2; });
    pressed = Press("alt+n", "Worker question");
  });
  display.RunUntil([&] { return answer != 0; });
  person.join();
  worker.join();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(centred) << "a box of no owner shows in the middle of the screen";
  EXPECT_TRUE(meanwhile) << "the display's thread handles its timer and paints while the box waits";
  EXPECT_TRUE(pressed);
  EXPECT_EQ(answer, IDNO);
  display.RunUntil([] { return BoxesMade() == 0; });
  EXPECT_EQ(BoxesMade(), 0);
}

TEST(MessageBoxOnScreen, ABoxAskedWhileHandlingWhatTheDisplaysThreadSentIsAnswered) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  DisplayThread display;
  UserTest::WindowThread worker([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) return MessageBoxW(nullptr, L"Replace the file?", L"Sent question", MB_YESNO);
    return UserTest::Default(window, message, wParam, lParam);
  });
  bool pressed = false;
  std::thread person([&] { pressed = Press("alt+n", "Sent question"); });
  // The display's thread waits on the asker, which waits on the display's thread to show its box.
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(worker.window(), WM_APP, 0, 0, SMTO_NORMAL, 40000, &answer));
  person.join();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(IDNO));
}

TEST(MessageBoxOnScreen, TwoWorkersAskingAtOnceGetTheirOwnAnswers) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  DisplayThread display;
  std::atomic<int> first{0}, second{0};
  std::thread one([&] { first = MessageBoxW(nullptr, L"Keep the old file?", L"First question", MB_YESNO); });
  std::thread two([&] { second = MessageBoxW(nullptr, L"Leave the meeting?", L"Second question", MB_YESNOCANCEL); });
  bool bothShown = false, secondAlone = false, pressedSecond = false, pressedFirst = false;
  std::thread person([&] {
    bothShown = TestEnv::WaitFor([] { return OnScreen("First question") && OnScreen("Second question"); });
    // One box answered: its asker goes on while the other still waits.
    pressedSecond = Press("Escape", "Second question");
    secondAlone = TestEnv::WaitFor([&] { return second != 0; }) && first == 0;
    pressedFirst = Press("alt+n", "First question");
  });
  display.RunUntil([&] { return first != 0 && second != 0; });
  person.join();
  one.join();
  two.join();
  EXPECT_TRUE(bothShown);
  EXPECT_TRUE(pressedSecond);
  EXPECT_TRUE(pressedFirst);
  EXPECT_TRUE(secondAlone);
  EXPECT_EQ(first, IDNO);
  EXPECT_EQ(second, IDCANCEL);
}

TEST(MessageBoxOnScreen, AQuitOfTheAskingThreadTakesItsBoxOffTheScreen) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  DisplayThread display;
  std::promise<DWORD> started;
  std::atomic<int> answer{0};
  std::atomic<bool> quitSeen{false};
  std::thread worker([&] {
    started.set_value(GetCurrentThreadId());
    answer = MessageBoxW(nullptr, L"Leave the meeting?", L"Quit question", MB_YESNOCANCEL);
    MSG msg;
    quitSeen = GetMessageW(&msg, nullptr, 0, 0) == 0;
  });
  const DWORD workerId = started.get_future().get();
  bool shown = false;
  std::thread person([&] {
    shown = TestEnv::WaitFor([] { return OnScreen("Quit question"); });
    PostThreadMessageW(workerId, WM_QUIT, 0, 0);
  });
  display.RunUntil([&] { return answer != 0 && quitSeen && BoxesMade() == 0; });
  person.join();
  worker.join();
  EXPECT_TRUE(shown);
  EXPECT_EQ(answer, IDCANCEL) << "as closing the box would answer";
  EXPECT_TRUE(quitSeen) << "the quit is handed on to the thread's own loop";
  EXPECT_EQ(BoxesMade(), 0);
}

}  // namespace
