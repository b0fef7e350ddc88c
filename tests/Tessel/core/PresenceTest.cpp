// Presence on a running core: the own status and profile, answers to presence requests, and what
// the transport's failures mean for the login.
#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "OnlineFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::Online2T<MSGR::MsgrData> Online2;
typedef MSGR::OnlineT<MSGR::MsgrData> Online;

class Presence : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    AddServerEntries();
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(messenger_->Endpoint(annId_, annAddress_));
  }

  template <class Record>
  std::vector<Record> Sent() const {
    std::vector<Record> records;
    for (const auto& d : FromAnn(Record::kType)) {
      Record r;
      if (MSGR::LoadData(r, d.bytes.data(), d.bytes.size())) records.push_back(r);
    }
    return records;
  }

  Netlib::SocketAddress annAddress_;
};

TEST_F(Presence, StatusTextFollowsTheStatusAndIsOfflineWhileOffline) {
  struct Case {
    int status;
    const wchar_t* key;
  };
  const std::string table = TestEnv::ReadFile(TestEnv::SourceDir() + "/Impl/Tessel/res/ENG.xml");
  ASSERT_EQ(GetLanguageTable().LoadXml(table.data(), static_cast<int>(table.size())), 1);
  EXPECT_EQ(GetLanguageTable().GetText(L"STATUS_LEAVE"), L"Away");
  for (const Case& c : {Case{0, L"STATUS_ONLINE"}, Case{1, L"STATUS_BUSY"}, Case{2, L"STATUS_LEAVE"}}) {
    core_->ChangeMyInfo(nullptr, nullptr, nullptr, c.status, -1);
    EXPECT_EQ(core_->GetMyStatus(), c.status);
    EXPECT_EQ(core_->GetMyStatusText(), GetLanguageTable().GetText(c.key));
  }
  core_->Logoff(true);
  Pump();
  EXPECT_EQ(core_->GetMyStatus(), 3);
  EXPECT_EQ(core_->GetMyStatusText(), GetLanguageTable().GetText(L"STATUS_OFFLINE"));
}

TEST_F(Presence, ChangeMyInfoAnnouncesOnlyAChange) {
  const size_t before = Sent<Online2>().size();
  const size_t infos = frame_->Of(UI::PersonInfoChangedT<UI::UiData>::kType).size();
  core_->ChangeMyInfo(nullptr, L"at work", nullptr, -1, -1);  // the stored text: no change
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, -1);
  core_->ChangeMyInfo(L"Ann New", nullptr, nullptr, -1, -1);
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 0);  // flags alone are always announced
  ASSERT_TRUE(PumpUntil([&] { return Sent<Online2>().size() >= before + 2; }));
  const std::vector<Online2> sent = Sent<Online2>();
  ASSERT_EQ(sent.size(), before + 2);
  EXPECT_EQ(sent[before].fullname, L"Ann New");
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent[before]).target), messenger_->Id());
  EXPECT_EQ(frame_->Of(UI::PersonInfoChangedT<UI::UiData>::kType).size(), infos + 2);
}

TEST_F(Presence, AnOnline2OnBehalfOfAnotherUserIsAnsweredToThatUser) {
  const size_t before = Sent<Online2>().size();
  Online2 own;
  own.user = bobId_;  // bob announcing himself: nothing to answer
  messenger_->Inject(annId_, own, bobId_);
  Online2 forged;
  forged.user = bobId_;
  messenger_->SendRawFromOther(annAddress_, Datagram(forged, 0, 900002));
  Online2 asked;
  asked.user = bobId_;
  messenger_->Inject(annId_, asked);
  // The forged one reaches nobody.
  ASSERT_TRUE(PumpUntil([&] { return frame_->Of(Online2::kType).size() == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return Sent<Online2>().size() > before; }));
  Pump();
  const std::vector<Online2> sent = Sent<Online2>();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(sent.back()).target), bobId_);
  EXPECT_EQ(sent.back().user, annId_);
}

TEST_F(Presence, AnOnlineRequestIsAnsweredAtTheAddressItNames) {
  struct Case {
    std::string entry;
    size_t answers;
  };
  const std::string server = messenger_->UdpAddress().ToString();
  size_t expected = 0;
  for (const Case& c : {Case{server, 1}, Case{"no address", 0}}) {
    Online asked;
    asked.user = bobId_;
    asked.entry_addr = Platform::Utf8ToWide(c.entry);
    const size_t seen = frame_->Of(Online::kType).size();
    messenger_->Inject(annId_, asked);
    ASSERT_TRUE(PumpUntil([&] { return frame_->Of(Online::kType).size() == seen + 1; }));
    expected += c.answers;
    ASSERT_TRUE(PumpUntil([&] { return Sent<Online>().size() == expected; })) << c.entry;
  }
  const Online answer = Sent<Online>().at(0);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(answer).target), bobId_);
  EXPECT_EQ(answer.account, L"ann");
  // Asked from elsewhere, the client would aim its answer wherever the stranger says: no answer.
  Online forged;
  forged.user = bobId_;
  forged.entry_addr = Platform::Utf8ToWide(server);
  const size_t seen = frame_->Of(Online::kType).size();
  messenger_->SendRawFromOther(annAddress_, Datagram(forged, 0, 900003));
  // Dropped, reaching nobody: the genuine request after it (naming no address) arrives alone.
  Online after;
  after.user = bobId_;
  after.entry_addr = L"no address";
  messenger_->Inject(annId_, after);
  ASSERT_TRUE(PumpUntil([&] { return frame_->Of(Online::kType).size() == seen + 1; }));
  Pump();
  EXPECT_EQ(frame_->Of(Online::kType).size(), seen + 1);
  EXPECT_EQ(Sent<Online>().size(), expected);
}

TEST_F(Presence, ANetworkErrorEndsTheLoginOnlyWhileAKeepAliveIsOutstanding) {
  auto error = [&](int code) {
    auto e = boost::make_shared<UI::MsgrNetErrorT<UI::UiData>>();
    e->error = code;
    core_->PostDataToSelf(e);
    Pump();
  };
  error(10054);  // no keep-alive in flight
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  messenger_->SetDropAcks(true);
  core_->SendKeep();
  error(1235);  // the transport's own closed socket
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  error(10054);
  ASSERT_TRUE(PumpUntil([&] { return WentOfflineWith(3); }));
}

}  // namespace
}  // namespace CoreTest
