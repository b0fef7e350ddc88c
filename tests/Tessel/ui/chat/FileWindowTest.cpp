// The file-transfer window of a logged-in core ("lin") with "ann" as a stored online friend:
// offers made and received, the answers and cancels it takes and those it leaves, the offer's
// age on the manual clock, the texts of size and progress, and the close query.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/ContactsFixture.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/FileView.h"
#include "support/TestSupport.h"

namespace {

using ContactsTest::kAnn;
using ContactsTest::kBob;
using ContactsTest::kLin;
using htmlayout::dom::element;
typedef MSGR::FileTransReqT<MSGR::MsgrData> Offer;
typedef MSGR::FileTransAckT<MSGR::MsgrData> Answer;
typedef MSGR::FileTransCancelT<MSGR::MsgrData> Cancel;

class FileTransferWindow : public ContactsTest::ContactsCore {
 protected:
  void SetUp() override {
    ContactsCore::SetUp();
    StoreFriend(kAnn);
    DB::tFriend row;
    row.friend_id = kAnn;
    ASSERT_TRUE(LocalDB::Instance().Find(row));
    row.online = true;
    LocalDB::Instance().Update(row);
    source_ = TestEnv::Root() + "/report.pdf";
    TestEnv::WriteFile(source_, std::string(3 * 1048576, 'r'));
  }
  void TearDown() override {
    core_->CloseFrame(nullptr);
    CoreTest::Pump();
    ContactsCore::TearDown();
    if (silent_ >= 0) close(silent_);
  }

  HWND Open(int fileId, const std::wstring& path) {
    HWND frame = CFileFrame::OpenFrame(nullptr, kAnn, fileId, path.c_str(), SW_SHOW);
    if (frame) CoreTest::PumpUntil([&] { return Root(frame).find_first("body").is_valid(); });
    return frame;
  }
  static CFileView& View(HWND frame) {
    auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ChatTest::ViewWindow(frame), L"ATL.CWindowImpl"));
    return *dynamic_cast<CFileView*>(object);
  }
  static element Root(HWND frame) { return element::root_element(ChatTest::ViewWindow(frame)); }
  static std::wstring BodyState(HWND frame) { return Root(frame).find_first("body").attribute("state"); }
  static std::wstring Shown(HWND frame, const char* id) {
    element e = Root(frame).find_first("[id='%s']", id);
    return e ? e.text() : L"";
  }
  int Deliver(HWND frame, SmartData::IData& data) {
    int answer = 0;
    core_->PerformData(frame, &data, &answer);
    CoreTest::Pump();
    return answer;
  }
  template <class R>
  static R From(int sender, int fileId) {
    R record;
    record.sender = sender;
    record.file_id = fileId;
    FillMsgrHeader(MSGR::kMsgrReliable, sender, kLin, &record);
    return record;
  }
  static Offer OfferFrom(int sender, int fileId, const std::wstring& name, int size) {
    Offer offer = From<Offer>(sender, fileId);
    offer.file_name = name;
    offer.file_size = size;
    offer.server_id = 4;
    return offer;
  }
  // The sending side's window with its offer out.
  HWND Offered(int fileId) {
    HWND frame = Open(fileId, Platform::Utf8ToWide(source_));
    if (!frame) return nullptr;
    UI::CmdTransFileT<UI::UiData> order;
    order.peer_id = kAnn;
    order.link_id = fileId;
    order.path = Platform::Utf8ToWide(source_);
    order.svrid = 4;
    Deliver(frame, order);
    CoreTest::PumpUntil([&] { return BodyState(frame) == L"filerequest_1"; });
    return frame;
  }
  bool Closes(HWND frame) { return CoreTest::PumpUntil([&] { return !IsWindow(frame); }); }
  // A traversal server entry of that id, at a loopback port that takes datagrams and never
  // answers: the link starts and waits.
  void StoreTraversalServer(int serverId) {
    silent_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(silent_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    DB::tEntry entry;
    entry.entry_type = L"STUN";
    entry.server_id = serverId;
    entry.entry_addr = Netlib::SocketAddress(INADDR_LOOPBACK, ntohs(address.sin_port));
    LocalDB::Instance().Insert(entry);
  }

  std::string source_;
  int silent_ = -1;
};

TEST_F(FileTransferWindow, AnOfferGoesOutWithNameSizeAndServerAndWaitsForItsPeer) {
  HWND frame = Offered(5);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(AwaitSent(Offer::kType, 1));
  const Offer sent = Sent<Offer>().front();
  EXPECT_EQ(sent.sender, kLin);
  EXPECT_EQ(sent.file_id, 5);
  EXPECT_EQ(sent.file_name, L"report.pdf");
  EXPECT_EQ(sent.file_size, 3 * 1048576);
  EXPECT_EQ(sent.server_id, 4);
  EXPECT_EQ(Shown(frame, "TEXT_FILENAME"), L"report.pdf");
  EXPECT_EQ(Shown(frame, "TEXT_FILESIZE"), L"3.00MB");
  EXPECT_TRUE(View(frame).AutoClose());
  // One window per peer and file id, whatever path is asked with.
  EXPECT_EQ(CFileFrame::OpenFrame(nullptr, kAnn, 5, L"/else/where.pdf", SW_SHOW), frame);
}

TEST_F(FileTransferWindow, AnOfferIsTakenOnlyFromItsPeerForItsFileAndKeepsAPlainName) {
  HWND frame = Open(6, L"notes.txt");
  ASSERT_TRUE(frame);
  Offer fromBob = OfferFrom(kBob, 6, L"notes.txt", 10);
  EXPECT_EQ(Deliver(frame, fromBob), 0);
  Offer otherFile = OfferFrom(kAnn, 7, L"notes.txt", 10);
  EXPECT_EQ(Deliver(frame, otherFile), 0);
  // The body names ann, but the header says who sent it.
  Offer forged = OfferFrom(kBob, 6, L"notes.txt", 10);
  forged.sender = kAnn;
  EXPECT_EQ(Deliver(frame, forged), 0);
  EXPECT_EQ(View(frame).Info().state, -1);

  Offer offer = OfferFrom(kAnn, 6, L"../../.config/autostart/notes.txt", 1024);
  EXPECT_EQ(Deliver(frame, offer), 1);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return BodyState(frame) == L"filerequest_2"; }));
  EXPECT_EQ(View(frame).Info().file_name, L"notes.txt");
  EXPECT_EQ(View(frame).Info().role, 2);
  EXPECT_EQ(View(frame).Info().server_id, 4);
  EXPECT_EQ(Shown(frame, "TEXT_FILESIZE"), L"1024Bytes");
  EXPECT_FALSE(View(frame).AutoClose());

  // Accepting proposes the name in the user's Files folder and writes nothing before the answer.
  StoreTraversalServer(4);
  std::vector<std::wstring> proposed;
  const std::wstring chosen = Platform::Utf8ToWide(TestEnv::Root() + "/chosen.txt");
  {
    Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest& r, std::wstring& path) {
      proposed.push_back(r.initial);
      path = chosen;
      return true;
    });
    ASSERT_TRUE(ChatTest::Command(frame, "BTN_ACCEPT", HTMLCMD_BUTTON_CLICK));
  }
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_EQ(proposed.front(), GetUserDataFolder(kLin, L"Files") + L"notes.txt");
  ASSERT_TRUE(AwaitSent(Answer::kType, 1));
  EXPECT_EQ(Sent<Answer>().front().answer, 1);
  EXPECT_EQ(View(frame).Info().path, chosen);
  EXPECT_FALSE(TestEnv::FileExists(Platform::WideToUtf8(chosen)));
}

TEST_F(FileTransferWindow, AnOfferOfANegativeOrTooLargeSizeIsRefused) {
  for (int size : {-1, CFileView::kLargestOffer + 1}) {
    SCOPED_TRACE(size);
    HWND frame = Open(8, L"big.iso");
    ASSERT_TRUE(frame);
    Offer offer = OfferFrom(kAnn, 8, L"big.iso", size);
    EXPECT_EQ(Deliver(frame, offer), 1);
    EXPECT_TRUE(Closes(frame));
  }
  ASSERT_TRUE(AwaitSent(Answer::kType, 2));
  for (const Answer& answer : Sent<Answer>()) EXPECT_EQ(answer.answer, 0);
}

TEST_F(FileTransferWindow, AnswersAndCancelsOfAnotherFileOrSenderAreLeftAlone) {
  HWND frame = Offered(5);
  ASSERT_TRUE(frame);
  Answer bobsYes = From<Answer>(kBob, 5);
  bobsYes.answer = 1;
  Answer otherFile = From<Answer>(kAnn, 6);
  Cancel bobsCancel = From<Cancel>(kBob, 5);
  Cancel otherCancel = From<Cancel>(kAnn, 6);
  EXPECT_EQ(Deliver(frame, bobsYes), 0);
  EXPECT_EQ(Deliver(frame, otherFile), 0);
  EXPECT_EQ(Deliver(frame, bobsCancel), 0);
  EXPECT_EQ(Deliver(frame, otherCancel), 0);
  CoreTest::Pump();
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_EQ(View(frame).Info().state, 0);

  Answer no = From<Answer>(kAnn, 5);
  EXPECT_EQ(Deliver(frame, no), 1);
  EXPECT_TRUE(Closes(frame));

  HWND second = Offered(9);
  ASSERT_TRUE(second);
  Cancel cancel = From<Cancel>(kAnn, 9);
  EXPECT_EQ(Deliver(second, cancel), 1);
  EXPECT_TRUE(Closes(second));
}

TEST_F(FileTransferWindow, AnUnansweredOfferEndsAfterTwoMinutesAndTellsThePeer) {
  Platform::ManualClock clock(Platform::GetClock().NowMs());
  Platform::ScopedClock scoped(clock);
  HWND frame = Offered(5);
  ASSERT_TRUE(frame);
  const DWORD created = View(frame).Info().created;
  clock.Set(created + CFileView::kOfferMs);
  for (int i = 0; i < 20; ++i) CoreTest::Pump();
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_TRUE(Sent<Cancel>().empty());
  clock.Advance(1000);
  EXPECT_TRUE(Closes(frame));
  ASSERT_TRUE(AwaitSent(Cancel::kType, 1));
  EXPECT_EQ(Sent<Cancel>().front().file_id, 5);
}

TEST_F(FileTransferWindow, SizeAndProgressTextsChangeUnitsOnlyAboveOneUnit) {
  struct Case {
    int size;
    const wchar_t* sizeText;
    DWORD done;
    const wchar_t* progress;
  };
  for (const Case& c : std::vector<Case>{{1048576, L"1024.00KB", 524288, L"512.00 KB/1024.00KB"},
                                         {1024, L"1024Bytes", 512, L"512 Bytes/1024Bytes"},
                                         {3 * 1048576, L"3.00MB", 1572864, L"1.50MB/3.00MB"},
                                         {1025, L"1.00KB", 0, L""},
                                         {0, L"0Bytes", 0, L""}}) {
    EXPECT_EQ(CFileView::SizeText(c.size), c.sizeText);
    EXPECT_EQ(CFileView::ProgressText(c.done, c.size), c.progress);
  }
  EXPECT_EQ(CFileView::SpeedText(3 * 1048576, 2), L"1.50MB/S");
  EXPECT_EQ(CFileView::SpeedText(3000, 0), L"2KB/S");
  EXPECT_EQ(CFileView::SpeedText(500, 1), L"500Bytes/S");

  // The window shows nothing for 0 bytes done, and the bar and the bytes once some are.
  HWND frame = Offered(5);
  ASSERT_TRUE(frame);
  HWND view = ChatTest::ViewWindow(frame);
  SendMessageW(view, CFileView::kMsgProgress, 0, 3 * 1048576);
  EXPECT_EQ(Shown(frame, "TEXT_TRANSBYTES"), L"");
  SendMessageW(view, CFileView::kMsgProgress, 1572864, 3 * 1048576);
  EXPECT_EQ(Shown(frame, "TEXT_TRANSBYTES"), L"1.50MB/3.00MB");
  EXPECT_EQ(View(frame).GetElementValue(L"CTRL_PROGRESS"), L"50");
}

TEST_F(FileTransferWindow, TheCloseQueryAsksOnlyBeforeTheEnd) {
  std::vector<std::wstring> asked;
  INT_PTR reply = IDCANCEL;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
    asked.push_back(r.text);
    return reply;
  });
  HWND frame = Offered(5);
  ASSERT_TRUE(frame);
  UI::FileStateChangedT<UI::UiData> transferring;
  transferring.state = 2;
  Deliver(frame, transferring);
  EXPECT_EQ(BodyState(frame), L"filetrans");
  UI::CloseQueryT<UI::UiData> query;
  EXPECT_EQ(Deliver(frame, query), 0);  // Cancel keeps it open
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front(), Text(L"MSGBOX_CANCELFILE"));
  reply = IDOK;
  EXPECT_EQ(Deliver(frame, query), 1);
  ASSERT_TRUE(AwaitSent(Cancel::kType, 1));

  // Finished: closing needs no question and tells the peer nothing (asked before the window's
  // own completion handling closes it).
  UI::FileStateChangedT<UI::UiData> finished;
  finished.state = 3;
  int answer = 0;
  core_->PerformData(frame, &finished, &answer);
  EXPECT_EQ(BodyState(frame), L"filecomplete_1");
  asked.clear();
  core_->PerformData(frame, &query, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(Closes(frame));  // the sender's box to close when done starts checked
  EXPECT_EQ(Sent<Cancel>().size(), 1u);
}

TEST_F(FileTransferWindow, OpenAsksFirstAndHandsOnlyAFinishedDownloadToTheDesktop) {
  const std::string log = TestEnv::Root() + "/home/xdg-open.log";
  auto opened = [&] { return TestEnv::FileExists(log) ? TestEnv::ReadFile(log) : std::string(); };
  StoreTraversalServer(4);
  HWND frame = Open(6, L"notes.pdf");
  ASSERT_TRUE(frame);
  Offer offer = OfferFrom(kAnn, 6, L"notes.pdf", 5);
  ASSERT_EQ(Deliver(frame, offer), 1);
  const std::string chosen = TestEnv::Root() + "/notes.pdf";
  {
    Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest&, std::wstring& path) {
      path = Platform::Utf8ToWide(chosen);
      return true;
    });
    ASSERT_TRUE(ChatTest::Command(frame, "BTN_ACCEPT", HTMLCMD_BUTTON_CLICK));
  }
  std::vector<std::wstring> asked;
  INT_PTR reply = IDCANCEL;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
    asked.push_back(r.text);
    return reply;
  });
  TestEnv::WriteFile(chosen, "notes");
  // The link is being made: its report comes before the end this test stands in for.
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return View(frame).Info().state == 1; }));
  ASSERT_TRUE(ChatTest::Command(frame, "BTN_OPEN", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(asked.empty());  // not finished yet
  UI::FileStateChangedT<UI::UiData> finished;
  finished.state = 3;
  Deliver(frame, finished);
  ASSERT_TRUE(ChatTest::Command(frame, "BTN_OPEN", HTMLCMD_BUTTON_CLICK));
  EXPECT_EQ(asked, std::vector<std::wstring>{Text(L"MSGBOX_OPENFILE")});
  EXPECT_EQ(opened(), "");
  reply = IDOK;
  ASSERT_TRUE(ChatTest::Command(frame, "BTN_OPEN", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return opened().find(chosen) != std::string::npos; })) << opened();
}

// What ends a receiving transfer that cannot go on: no link after the user accepted.
using FileReceiveFaults = FileTransferWindow;

TEST_F(FileReceiveFaults, AnAcceptedOfferWithoutALinkShowsTheFailureAndTellsThePeer) {
  ChatTest::RecordNotices();
  HWND frame = Open(8, L"plan.txt");
  ASSERT_TRUE(frame);
  Offer offer = OfferFrom(kAnn, 8, L"plan.txt", 5);
  ASSERT_EQ(Deliver(frame, offer), 1);
  Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest&, std::wstring& path) {
    path = Platform::Utf8ToWide(TestEnv::Root() + "/plan.txt");
    return true;
  });
  ASSERT_TRUE(ChatTest::Command(frame, "BTN_ACCEPT", HTMLCMD_BUTTON_CLICK));
  EXPECT_TRUE(Closes(frame));
  ASSERT_TRUE(AwaitSent(Cancel::kType, 1));
  EXPECT_EQ(Sent<Cancel>()[0].file_id, 8);
  std::wstring expected = Text(L"MSG_FILECONNECTFAILED");
  expected.replace(expected.find(L"%FILENAME%"), 10, L"plan.txt");
  EXPECT_NE(std::find(ChatTest::Notices().begin(), ChatTest::Notices().end(), expected), ChatTest::Notices().end());
}

}  // namespace
