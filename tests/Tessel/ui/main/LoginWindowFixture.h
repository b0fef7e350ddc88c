// The login window on a core that logs in for real (the directory and messenger test servers),
// with the client's resource library and English texts; the form is driven through its page.
#pragma once

#include <string>

#include "../../core/OnlineFixture.h"
#include "Platform/htmlayout/Dom.h"

namespace LoginWindowTest {

class Fixture : public CoreTest::OnlineFixture {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  HWND Frame() const;
  HWND View() const;
  htmlayout::dom::element Find(const char* id) const;
  void Fill(const char* id, const std::wstring& value) const;
  std::wstring Value(const char* id) const;
  // A click on the element as its page reports it (an HTML command, kind 3).
  void Click(const char* id) const;
  void MenuClick(const char* menu, const char* item) const;
  std::wstring Alert() const;
  // The "view" of "form-bottom": which page is shown.
  std::wstring PageState() const;
  // Writes the local institution list: "1" School (suffix school.edu, on loopback, its banner),
  // "2" Nowhere (a domain that does not resolve).
  static void WriteInstitutions();
  static std::wstring Text(const wchar_t* key);
};

}  // namespace LoginWindowTest
