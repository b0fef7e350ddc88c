// The main window on a core that logs in for real (the directory and messenger test servers, the
// user's local database), with the client's resource library and English texts. A recording view
// stands in for the tab strip where a test needs to see what reaches it, and for the login box's
// hand-over to the core.
#pragma once

#include <string>
#include <vector>

#include "../../core/OnlineFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/ui/main/MainView.h"

namespace MainWindowTest {

class RecordingMainView : public CMainView {
 public:
  static RecordingMainView* last;
  BOOL Init(int, int, const wchar_t*) {
    last = this;
    return TRUE;
  }
  std::vector<UINT> offered;  // what reached the tab strip
  std::vector<LoginForm> handed;
  bool realSubmit = false;  // the login box hands over to the core as the real view does

 protected:
  BOOL OfferToTabStrip(HWND, UINT message, WPARAM, LPARAM, LRESULT&) override {
    offered.push_back(message);
    return FALSE;
  }
  LoginSubmission Submit(const LoginForm& form) override {
    if (realSubmit) return CMainView::Submit(form);
    handed.push_back(form);
    LoginSubmission started;
    started.result = 1;
    return started;
  }
};

typedef htmlayout::CHTMLFrameT<RecordingMainView, CMainFramePolicy> RecordingMainFrame;

class Fixture : public CoreTest::OnlineFixture {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // ann (or the user of that account) logged in with the main window open.
  void LogInWithMainWindow(const wchar_t* account = L"ann", const wchar_t* password = L"pw-ann");
  HWND Frame() const;
  HWND View() const;
  htmlayout::dom::element Root() const;
  htmlayout::dom::element Find(const char* id) const;
  // An HTML command of `kind` for the element, as its page reports it.
  LRESULT Command(const char* id, int kind) const;
  // The menu pops up: its refresh runs.
  htmlayout::dom::element PopUp(const char* menu) const;
  void MenuItemClick(const char* menu, const char* item) const;
  // Tells the frame what the core would.
  LRESULT Deliver(SmartData::IData& event, int* answer = nullptr) const;
  void Announce(int state) const;
  // A message the view posted to `window` and nobody took yet (0 when none).
  static bool TakePosted(HWND window, UINT message, MSG* msg);
  static std::wstring Text(const wchar_t* key);
};

}  // namespace MainWindowTest
