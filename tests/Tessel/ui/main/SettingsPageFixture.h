// The settings and profile pages on a core logged in for real as ann (the directory and
// messenger test servers, ann's local database), with the client's resource library and English
// texts; message boxes and notices are recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "../../core/OnlineFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/user/Dialogs.h"

namespace SettingsPageTest {

class Fixture : public CoreTest::OnlineFixture {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static HWND View(HWND frame) { return GetWindow(frame, GW_CHILD); }
  static htmlayout::dom::element Root(HWND frame) { return htmlayout::dom::element::root_element(View(frame)); }
  static htmlayout::dom::element Find(HWND frame, const char* id);
  // An HTML command of `kind` for the element of that id, as its page sends it.
  static LRESULT Command(HWND frame, const char* id, int kind);
  static std::wstring Text(const wchar_t* key);

  std::vector<std::wstring> boxes_;  // message boxes, their texts
 public:
  static std::vector<std::wstring>& Notices();  // notification pop-ups, their texts

 private:
  std::unique_ptr<Platform::ScopedDialogHook> hook_;
};

}  // namespace SettingsPageTest
