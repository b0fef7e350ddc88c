// Information messages: the dialog's recipients, what is sent, and when the user is told.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>

#include "MeetMgrFixture.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"
#include "Tessel/net/msgr/RecordingNet.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const UINT kAct = WM_APP + 7;
const wchar_t kDialogTitle[] = L"Information message";

// Runs the test's steps from inside the dialog's modal loop, on the dialog when one is open.
class Actor {
 public:
  explicit Actor(std::function<void(HWND)> steps) : steps_(std::move(steps)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Proc;
    windowClass.lpszClassName = L"InfoMessageActor";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, L"InfoMessageActor", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
    PostMessageW(window_, kAct, 0, 0);
  }
  ~Actor() { DestroyWindow(window_); }
  bool SawDialog() const { return sawDialog_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    if (msg == kAct) {
      auto* actor = reinterpret_cast<Actor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (HWND dialog = FindWindowW(nullptr, kDialogTitle)) {
        actor->sawDialog_ = true;
        actor->steps_(dialog);
      }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  std::function<void(HWND)> steps_;
  HWND window_;
  bool sawDialog_ = false;
};

class InfoMessage : public MeetMgrFixture {
 protected:
  void SetUp() override {
    MeetMgrFixture::SetUp();
    LogIn(L"lin");
    StoreFriend(7, L"Ann", true);
    StoreFriend(4, L"Bo", true);
    StoreFriend(9, L"Cy", false);
  }
  void TearDown() override {
    core_->SetMsgrNet(nullptr, Netlib::SocketAddress(), 0);
    MeetMgrFixture::TearDown();
  }
  static void StoreFriend(int id, const wchar_t* name, bool online) {
    DB::tFriend row;
    row.friend_id = id;
    row.fullname = name;
    row.online = online;
    LocalDB::Instance().Insert(row);
  }
  void Attach() { core_->SetMsgrNet(net_, Netlib::SocketAddress("127.0.0.1:9"), 99); }
  // Fills the title and sends; remembers what "msg_to" showed.
  std::function<void(HWND)> Send() {
    return [this](HWND dialog) {
      element root = element::root_element(dialog);
      shownTo_ = root.find_first("#MSG_TO").get_value().to_string();
      Driver::TypeText(root.find_first("#MSG_TITLE"), L"Exam");
      Driver::Click(root.find_first("#OK"));
    };
  }

  static MsgrMgr& Msgr() { return *MsgrMgr::Instance(); }
  boost::shared_ptr<RecordingNet> net_ = boost::make_shared<RecordingNet>();
  std::wstring shownTo_;
};

TEST_F(InfoMessage, OnlineFriendsOfTheListGetTheMessageAndTheUserIsTold) {
  Attach();
  Actor actor(Send());
  Msgr().PostInfoMessageTo(nullptr, {7, 9, 4, 123});
  EXPECT_TRUE(actor.SawDialog());
  EXPECT_EQ(shownTo_, L"Ann,Bo");
  EXPECT_EQ(net_->SentSoFar().size(), 2u);
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSGBOX_OK")});
}

TEST_F(InfoMessage, OnlyOfflineFriendsShowNoDialogAndACancelSendsNothing) {
  Attach();
  {
    Actor actor(Send());
    Msgr().PostInfoMessageTo(nullptr, {9, 123});
    CoreTest::Pump();
    EXPECT_FALSE(actor.SawDialog());
  }
  Actor actor([](HWND dialog) { Driver::Click(element::root_element(dialog).find_first("#CANCEL")); });
  Msgr().PostInfoMessageTo(nullptr, {7});
  EXPECT_TRUE(actor.SawDialog());
  EXPECT_TRUE(net_->SentSoFar().empty());
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(InfoMessage, TheOrganisationMessageGoesOnceToTheServerAndFailedSendsAreNotReportedAsSent) {
  {
    Actor actor(Send());
    Msgr().PostInfoMessage(nullptr);  // no transport: nothing went out
    EXPECT_EQ(shownTo_, L"在线机构用户");
    EXPECT_TRUE(TakeNotices().empty());
  }
  Attach();
  Actor actor(Send());
  Msgr().PostInfoMessage(nullptr);
  ASSERT_EQ(net_->SentSoFar().size(), 1u);
  EXPECT_EQ(net_->SentSoFar()[0].to.ToString(), "127.0.0.1:9");
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"MSGBOX_OK")});
}

}  // namespace
