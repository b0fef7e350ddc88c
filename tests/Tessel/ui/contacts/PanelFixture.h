// The main window's tab strip with its contact panel and trees, as the main window hosts it:
// the child of a frame that the core offers its events to, on a core logged in as "lin" (77)
// against the directory test server with the user's database open. The engine's timer runs on a
// manual clock, so the friend tree's scheduled reload waits until a test ticks it.
#pragma once

#include <memory>
#include <string>

#include "Platform/kernel/Clock.h"
#include "Platform/user/AtlWindow.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/ContactsFixture.h"
#include "Tessel/ui/main/MainTabView.h"

namespace PanelTest {

// A frame window holding the tab strip; the events the core offers it go to the strip.
class PanelHost : public ATL::CWindowImpl<PanelHost, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"PanelHost", 0, COLOR_WINDOW + 1)
  PanelHost();
  ~PanelHost() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  CMainTabView tabs;
};

class PanelFixture : public ContactsTest::ContactsCore {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the panel and waits until every tree has its page.
  void OpenPanel();
  CMainTreeView& Panel() { return host_->tabs.Trees(); }
  CHTFriendTreeCtrl& Friends() { return Panel().Friends(); }
  CHTRecentFriendTreeCtrl& Recent() { return Panel().Recent(); }
  CHTDepartmentTreeCtrl& Departments() { return Panel().Departments(); }
  CHTGroupTreeCtrl& Groups() { return Panel().Groups(); }

  // One pass of the engine's timer on the manual clock.
  void Tick();
  // The event through the host, as the core offers it; the handled flag it ends with.
  int Offer(SmartData::IData& event);
  // The rows of a tree by their member ids, in document order.
  static std::vector<int> RowIds(const htmlayout::dom::element& under);
  static htmlayout::dom::element Tree(htmlayout::CHTMLViewBase& view);
  static htmlayout::dom::element ById(htmlayout::CHTMLViewBase& view, const char* id);
  // A command record of that kind for the element, as the view template sends it.
  static LRESULT Command(htmlayout::CHTMLViewBase& view, int kind, const htmlayout::dom::element& el);
  static void Check(const htmlayout::dom::element& row);

  static DB::tFriend Friend(int id, const std::wstring& fullname, const std::wstring& cataname = L"");
  static void Store(DB::tFriend row);
  static void StoreDepartment(int id, int parent, const std::wstring& name);
  static void StoreMember(int department, int user, const std::wstring& username, bool online = false);

  std::unique_ptr<PanelHost> host_;
  Platform::ManualClock clock_{Platform::GetClock().NowMs()};
  std::unique_ptr<Platform::ScopedClock> scoped_;
};

}  // namespace PanelTest
