// What the search window, friend manager and group settings tests share: a core logged in as
// "lin" against the directory and messenger test servers (ContactsFixture.h), the notices and
// message boxes recorded, boxes answered from a queue (OK when it is empty), and access to an
// open page's view, elements and list.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/managers/ContactsFixture.h"
#include "Tessel/ui/framework/NVListCtrl.h"

namespace PeopleTest {

using ContactsTest::kAnn;
using ContactsTest::kBob;
using ContactsTest::kCid;
using ContactsTest::kLin;

class PeoplePages : public ContactsTest::ContactsCore {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame of `open`, its page loaded (its first element of `ready` found).
  HWND Open(const std::function<HWND()>& open, const char* ready);
  template <class View>
  static View& ViewOf(HWND frame) {
    return *dynamic_cast<View*>(static_cast<ATL::CWindowImplRoot*>(GetPropW(ViewWindow(frame), L"ATL.CWindowImpl")));
  }
  static HWND ViewWindow(HWND frame);
  static htmlayout::dom::element Root(HWND frame);
  static htmlayout::dom::element Find(HWND frame, const char* selector);
  // Clicks the element as the mouse does.
  static void Click(HWND frame, const char* selector);
  // The page's HTML command of a button click, as a click on an enabled button sends it.
  static void Command(HWND frame, const char* id);
  static void SetValue(HWND frame, const char* name, const std::wstring& text);

  // The rows of a list in order: item data and first column's text.
  static std::vector<int> Ids(const NVListCtrl& list);
  static std::wstring CellText(const NVListCtrl& list, int row, int column);
  static int Image(const NVListCtrl& list, int row);
  static void Select(const NVListCtrl& list, const std::vector<int>& ids);

  // Stores a friend of lin's, also at the directory.
  void StoreFriend(int id, bool online, int status, int roles, double loginTime);

  std::vector<std::wstring> notices_;            // pop-up notices, in order
  std::vector<Platform::DialogRequest> boxes_;  // message boxes and dialogs, in order
  std::deque<INT_PTR> answers_;                  // given to the next boxes
  // Acts on a template dialog when it opens; its answer ends the dialog if it is still open.
  std::function<INT_PTR(HWND dialog)> onDialog_;
};

}  // namespace PeopleTest
