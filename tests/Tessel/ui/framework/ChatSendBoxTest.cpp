// The chat control's send box on a logged-in core: what the user types and the face picked from
// the page's menu go out, on Enter, to the messenger test server as the chat window sends them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../core/OnlineFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/framework/NVChatCtrl.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::ChatMessageT<MSGR::MsgrData> Chat;

// Sends each finished body to its peer as a chat message, as the one-to-one chat window does.
class ChatOwner : public chat_event {
 public:
  ChatOwner(Tessel* core, int own) : core_(core), own_(own) {}
  void OnSendMessage(int targetId, const wchar_t* messageXml) override {
    Chat chat;
    chat.sender = own_;
    chat.body = messageXml;
    core_->SendToUser(targetId, &chat);
  }

 private:
  Tessel* core_;
  int own_;
};

class ChatSendBox : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    AddServerEntries();
    ASSERT_TRUE(LogIn());
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  }
  void TearDown() override {
    chat_.reset();
    Pump();
    Platform::SetModuleFolder(L"");
    OnlineFixture::TearDown();
  }

  std::wstring ArrivedBody() const {
    for (const TestServers::MessengerServer::Datagram& d : FromAnn(Chat::kType)) {
      Chat chat;
      if (MSGR::LoadData(chat, d.bytes.data(), d.bytes.size())) return chat.body;
    }
    return std::wstring();
  }

  std::unique_ptr<NVChatCtrl> chat_;
};

TEST_F(ChatSendBox, TextAndAFaceSentByEnterReachTheServerWithTheFaceCodeAndItsTabs) {
  ChatOwner owner(core_, annId_);
  chat_.reset(new NVChatCtrl(NVChatCtrl::kChat, &owner));
  ASSERT_NE(chat_->Create(nullptr, RECT{0, 0, 400, 600}, nullptr, WS_POPUP), nullptr);
  chat_->SetMemberValue(bobId_, L"Bob");
  HWND box = chat_->SendBox().m_hWnd;
  ASSERT_NE(box, nullptr);
  for (wchar_t c : std::wstring(L"hi ")) SendMessageW(box, WM_CHAR, c, 0);
  htmlayout::dom::element root = htmlayout::dom::element::root_element(chat_->m_hWnd);
  ASSERT_TRUE(Platform::HtmlDriver::ChooseMenuItem(root.find_first("[id='MENUITEM_ICON_11']")));
  SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);

  ASSERT_TRUE(PumpUntil([&] { return !ArrivedBody().empty(); }));
  const std::wstring body = ArrivedBody();
  EXPECT_NE(body.find(L"<![CDATA[#S|-134217727|0|200|0|0|134|2|宋体|#E|hi \t\t\t\t\t\t:|]]>"), std::wstring::npos)
      << Platform::WideToUtf8(body);
  wchar_t left[64] = {};
  GetWindowTextW(box, left, 64);
  EXPECT_STREQ(left, L"") << "the box is empty for the next message";
}

}  // namespace
}  // namespace CoreTest
