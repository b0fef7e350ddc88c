// The clipboard shared with the desktop's other programs, on the test's own X screen with Debian's
// xclip as the other program: text copied in an edit is read by xclip, text and a PNG picture
// that xclip holds are pasted here.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/EditClipboard.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

extern char** environ;

namespace {

using htmlayout::dom::element;

const char kXclip[] = "/usr/bin/xclip";

// Runs the loops of this process (GTK's, which answers the other program's requests, and the
// window messages) until `done` holds; the real-time bound only keeps a broken test from hanging.
template <class Done>
bool Serve(Done done) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < 10000) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    usleep(2000);
  }
  return done();
}

// xclip with the arguments; its standard input and output are pipes of the test's.
struct Xclip {
  explicit Xclip(const std::vector<std::string>& args) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{kXclip};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, kXclip, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input = in[1];
    output = out[0];
  }
  ~Xclip() {
    if (input >= 0) close(input);
    close(output);
    if (pid > 0 && !exited) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  void Write(const std::string& bytes) {
    EXPECT_EQ(write(input, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(input);
    input = -1;
  }
  // Serves the selection while xclip runs; its output.
  std::string Finish() {
    Serve([&] { return exited = waitpid(pid, nullptr, WNOHANG) == pid; });
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(output, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
  }

  pid_t pid = 0;
  int input = -1, output = -1;
  bool exited = false;
};

class ClipboardExchange : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    if (access(kXclip, X_OK) != 0) GTEST_SKIP() << "xclip is not installed";
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 120, nullptr,
                              nullptr, nullptr, nullptr);
    const char page[] = "<html><body><input type='text' id='EDIT' value='copied here'></body></html>";
    ASSERT_TRUE(HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
    ShowWindow(window_, SW_SHOW);
    ASSERT_TRUE(Platform::IsDisplayThread());
    edit_ = element::root_element(window_).find_first("[id='EDIT']");
    ASSERT_TRUE(Platform::HtmlDriver::Click(edit_));
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }
  void Select(UINT from, UINT to) {
    TEXT_EDIT_SELECTION_PARAMS params{};
    params.methodID = TEXT_EDIT_SET_SELECTION;
    params.selection_start = from;
    params.selection_end = to;
    ASSERT_TRUE(edit_.call_behavior_method(&params));
  }
  void CtrlKey(UINT key) {
    SendMessageW(window_, WM_KEYDOWN, VK_CONTROL, 0);
    SendMessageW(window_, WM_KEYDOWN, key, 0);
    SendMessageW(window_, WM_KEYUP, VK_CONTROL, 0);
  }
  // Until the desktop's clipboard holds what xclip was given.
  bool DesktopText(const std::wstring& wanted) {
    return Serve([&] { return Platform::Html::ClipboardText(window_) == wanted; });
  }

  HWND window_ = nullptr;
  element edit_;
};

TEST_F(ClipboardExchange, TextCopiedInAnEditIsReadByAnotherProgram) {
  Select(0, 6);
  CtrlKey('C');
  Xclip reader({"-selection", "clipboard", "-o"});
  EXPECT_EQ(reader.Finish(), "copied");
}

TEST_F(ClipboardExchange, TextAnotherProgramHoldsIsPasted) {
  Xclip writer({"-quiet", "-selection", "clipboard", "-i"});
  writer.Write("from xclip");
  ASSERT_TRUE(DesktopText(L"from xclip"));
  Select(0, 11);
  CtrlKey('V');
  EXPECT_EQ(edit_.get_value().to_string(), L"from xclip");
}

TEST_F(ClipboardExchange, APictureAnotherProgramHoldsIsABitmap) {
  const std::string path = TestEnv::Root() + "/picture.png";
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 7, 5);
  gdk_pixbuf_fill(picture, 0x3366ccff);
  ASSERT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr));
  g_object_unref(picture);
  Xclip writer({"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path});
  HBITMAP bitmap = nullptr;
  ASSERT_TRUE(Serve([&] {
    if (!OpenClipboard(window_)) return false;
    bitmap = IsClipboardFormatAvailable(CF_BITMAP) ? static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)) : nullptr;
    CloseClipboard();
    return bitmap != nullptr;
  }));
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
}

}  // namespace
