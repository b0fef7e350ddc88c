#include "Tessel/meeting/MeetConnectInfo.h"

#include <gtest/gtest.h>

#include "Tessel/net/engine/NetHelper.h"

TEST(MeetConnectInfo, AFreshRecordHasThreeMicrophonesBothSwitchesOnAndNoChairman) {
  const MeetConnectInfo info;
  EXPECT_EQ(info.meetId, 0u);
  EXPECT_EQ(info.meetKind, 1u);
  EXPECT_EQ(info.meetValue, 100u);
  EXPECT_EQ(info.role, 0u);
  EXPECT_EQ(info.micCount, 3u);
  EXPECT_EQ(info.chatOn, 1);
  EXPECT_EQ(info.treeOn, 1);
  EXPECT_EQ(info.flag3, 1);
  EXPECT_EQ(info.chairmanId, 0u);
  EXPECT_EQ(info.meetMode, 0u);
  EXPECT_TRUE(info.meetName.empty() && info.notice.empty() && info.masterAccount.empty());
  for (const Netlib::SocketAddress* endpoint : {&info.mcuEndpoint, &info.audioEndpoint, &info.audioTcpEndpoint,
                                                &info.videoEndpoint, &info.castEndpoint, &info.dataEndpoint}) {
    EXPECT_EQ(endpoint->ToString(), "0.0.0.0:0");
    EXPECT_EQ(endpoint->SecondPort(), 0);
  }
}

TEST(MeetConnectInfo, AnAddressThatDoesNotParseLeavesTheEndpointEmpty) {
  MeetConnectInfo info;
  for (const wchar_t* text : {L"", L"127.0.0.1", L"127.0.0.1:port", L"127.0.0.1:70000", L"nohost.invalid:80"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(NetHelper::ParseAddressW(text, &info.audioEndpoint));
    EXPECT_EQ(info.audioEndpoint.ToString(), "0.0.0.0:0");
  }
  ASSERT_TRUE(NetHelper::ParseAddressW(L"127.0.0.1:9002", &info.audioEndpoint));
  EXPECT_EQ(info.audioEndpoint.ToString(), "127.0.0.1:9002");
}

TEST(MeetConnectInfo, ACopySharesTheValuesAndTheSecondPort) {
  MeetConnectInfo info;
  info.meetName = L"Physics";
  info.videoEndpoint = Netlib::SocketAddress(0x7F000001, 9003);
  info.videoEndpoint.SetSecondPort(9013);
  const MeetConnectInfo copy = info;
  info.meetName = L"changed";
  EXPECT_EQ(copy.meetName, L"Physics");
  EXPECT_EQ(copy.videoEndpoint.ToString(), "127.0.0.1:9003");
  EXPECT_EQ(copy.videoEndpoint.SecondPort(), 9013);
}
