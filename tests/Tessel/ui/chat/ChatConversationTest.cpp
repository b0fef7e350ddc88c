// Messages through the chat window: what the user sends leaves for the peer and is stored once;
// what arrives is shown under the sender the server relayed and stored; pictures land in Files.
#include <tinyxml.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "ChatFixture.h"
#include "Common/Compress.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/net/msgr/MsgrHeader.h"

namespace ChatTest {
namespace {

typedef MSGR::ScreenCapImageT<MSGR::MsgrData> Image;

class ChatConversation : public ChatFixture {
 protected:
  static Image Picture(int sender, const std::wstring& name, const std::string& bytes) {
    Image image;
    image.sender = sender;
    image.image_name = name;
    std::vector<BYTE> block;
    const int size = CompressBuffer(bytes.data(), static_cast<int>(bytes.size()), block);
    image.image.assign(block.begin(), block.begin() + size);
    FillMsgrHeader(MSGR::kMsgrReliable, sender, kLin, &image);
    return image;
  }
  static std::vector<std::filesystem::path> StoredFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder(Platform::WideToUtf8(GetUserDataFolder(kLin, L"Files")));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.parent_path().parent_path()))
      if (entry.is_regular_file() && entry.path().string().find("_pic") != std::string::npos) files.push_back(entry.path());
    return files;
  }
};

TEST_F(ChatConversation, SendButtonSendsTheTypedTextToThePeerAndStoresItOnce) {
  HWND frame = Open();
  Type(frame, L"hello <ann> & co");
  ASSERT_TRUE(Command(frame, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  ASSERT_TRUE(AwaitSent(Chat::kType, 1));
  const std::vector<Chat> sent = Sent<Chat>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sender, kLin);
  EXPECT_NE(sent[0].body.find(L"hello <ann> & co"), std::wstring::npos);
  EXPECT_NE(sent[0].sent, 0);
  bool toAnn = false;
  for (const auto& d : messenger_->Received())
    if (d.Header().type == Chat::kType) toAnn = d.Header().target == kAnn;
  EXPECT_TRUE(toAnn);
  const std::vector<Item> items = Items(frame);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].own);
  EXPECT_EQ(items[0].member, kLin);
  EXPECT_EQ(StoredMessages(kAnn), 1);
  // An empty send box sends nothing.
  ASSERT_TRUE(Command(frame, "BTN_SEND", HTMLCMD_BUTTON_CLICK));
  CoreTest::Pump();
  EXPECT_EQ(Sent<Chat>().size(), 1u);
}

TEST_F(ChatConversation, ReceivedMessagesAreShownUnderTheRelayedSender) {
  HWND frame = Open();
  const struct {
    int headerSender, headerTarget, bodySender;
    int handled;
    const wchar_t* name;
    bool own;
  } cases[] = {
      {kAnn, kLin, kAnn, 1, L"Ann Lee", false},
      {kAnn, kLin, kLin, 1, L"Ann Lee", false},  // a body naming the user is still the peer's
      {kLin, kAnn, kLin, 1, L"Lin Wu", true},    // written on another client of the user
      {kBob, kLin, kBob, 0, nullptr, false},     // another conversation
  };
  size_t shown = 0;
  for (const auto& c : cases) {
    Chat chat = Message(c.headerSender, c.headerTarget, c.bodySender, L"m" + std::to_wstring(shown));
    EXPECT_EQ(Deliver(frame, chat), c.handled) << c.headerSender << "->" << c.headerTarget;
    const std::vector<Item> items = Items(frame);
    if (!c.handled) {
      EXPECT_EQ(items.size(), shown);
      continue;
    }
    ASSERT_EQ(items.size(), ++shown);
    EXPECT_EQ(items.back().member, c.headerSender);
    EXPECT_EQ(items.back().name, c.name);
    EXPECT_EQ(items.back().own, c.own);
  }
  EXPECT_EQ(StoredMessages(kAnn), 3);
}

TEST_F(ChatConversation, AMessageWithoutTimeIsShownWithTheCurrentTime) {
  HWND frame = Open();
  Chat chat = Message(kAnn, kLin, kAnn, L"now", 0);
  Deliver(frame, chat);
  const std::time_t now = std::time(nullptr);
  char today[16] = {};
  std::strftime(today, sizeof today, "%y-%m-%d", std::localtime(&now));
  htmlayout::dom::element date =
      htmlayout::dom::element::root_element(ControlWindow(frame)).find_first("[id='message'] .date");
  ASSERT_TRUE(date);
  EXPECT_EQ(Platform::WideToUtf8(date.text()).substr(0, 8), today);
}

TEST_F(ChatConversation, BusyRepliesOncePerIntervalAndNeverToAnAutomaticReply) {
  DB::tAutoText text;
  text.selected = true;
  text.auto_text = L"In a lesson";
  LocalDB::Instance().Insert(text);
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, 1, -1);
  HWND frame = Open();
  Chat marked = Message(kAnn, kLin, kAnn, L"x");
  marked.body = L"<text id=\"a1\" auto=\"true\"><![CDATA[[Automatic reply]away]]></text>";
  Deliver(frame, marked);
  Chat own = Message(kLin, kAnn, kLin, L"mine");
  Deliver(frame, own);
  CoreTest::Pump();
  EXPECT_TRUE(Sent<Chat>().empty());
  for (int i = 0; i < 3; ++i) {
    Chat plain = Message(kAnn, kLin, kAnn, L"are you there " + std::to_wstring(i));
    Deliver(frame, plain);
  }
  ASSERT_TRUE(AwaitSent(Chat::kType, 1));
  CoreTest::Pump();
  const std::vector<Chat> replies = Sent<Chat>();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(NVChatCtrl::IsAutoReply(replies[0].body));
  EXPECT_NE(replies[0].body.find(L"In a lesson"), std::wstring::npos);
}

TEST_F(ChatConversation, PicturesAreStoredInsideFilesAndShown) {
  HWND frame = Open();
  Image escaping = Picture(kAnn, L"../../_pic.png", "picture bytes");
  EXPECT_EQ(Deliver(frame, escaping), 1);
  std::vector<std::filesystem::path> files = StoredFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string folder = Platform::WideToUtf8(GetUserDataFolder(kLin, L"Files"));
  EXPECT_EQ(files[0].parent_path().string() + "/", folder);
  const std::vector<Item> items = Items(frame);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].member, kAnn);

  // A picture from another user, one that does not inflate and one announced beyond the cap are
  // dropped.
  Image other = Picture(kBob, L"_pic2.png", "bytes");
  EXPECT_EQ(Deliver(frame, other), 0);
  Image corrupt = Picture(kAnn, L"_pic3.png", "bytes");
  corrupt.image.resize(corrupt.image.size() - 3);
  corrupt.image.push_back(0x13);
  EXPECT_EQ(Deliver(frame, corrupt), 1);
  Image oversized = Picture(kAnn, L"_pic4.png", std::string(64, 'a'));
  oversized.image[3] = 0x01;  // announces 16 MiB and more
  oversized.image[0] = 0x40;
  EXPECT_EQ(Deliver(frame, oversized), 1);
  EXPECT_EQ(StoredFiles().size(), 1u);
  EXPECT_EQ(Items(frame).size(), 1u);
}

}  // namespace
}  // namespace ChatTest
