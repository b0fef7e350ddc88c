#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using MSGR::MsgrData;

Bytes Wire(const MsgrData& record) {
  Bytes out(40 + record.GetSize());
  EXPECT_TRUE(MSGR::SaveData(record, out.data(), out.size()));
  return out;
}

TEST(MsgrRecordsHeader, FieldsSitAtTheirWireOffsets) {
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, length), 2u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, kind), 6u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, sequence), 8u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, sender), 12u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, target), 16u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, type), 20u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, address), 22u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, port), 26u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, transfer_id), 28u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, transfer_total), 32u);
  EXPECT_EQ(offsetof(MSGR::MsgrHeader, transfer_end), 36u);
}

TEST(MsgrRecordsHeader, AKeepDatagramIsExactlyItsFilledHeader) {
  MSGR::KeepT<MsgrData> keep;
  FillMsgrHeader(MSGR::kMsgrPlain, 0x01020304, 0x0A0B0C0D, &keep);
  const Bytes expected = {'R', 'M', 40, 0,    0,    0,    2,    0,    0, 0, 0, 0, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A,
                          0x5C, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Wire(keep), expected);
}

TEST(MsgrRecordsHeader, FillToKeepsTheAddressInNetworkOrderAndLeavesTheSequence) {
  MSGR::ChatMessageT<MsgrData> chat;
  chat.body = L"hi";
  MSGR::MsgrHeader stale = MSGR::HeaderOf(chat);
  stale.sequence = 77;
  stale.transfer_id = 5;
  stale.transfer_end = 9;
  MSGR::WriteMsgrHeader(stale, chat.header);

  FillMsgrHeaderTo(MSGR::kMsgrReliable, 3, 4, Netlib::SocketAddress(0x0A000005, 7780), &chat);
  const Bytes wire = Wire(chat);
  ASSERT_EQ(wire.size(), 64u);
  EXPECT_EQ(Bytes(wire.begin() + 2, wire.begin() + 6), (Bytes{64, 0, 0, 0}));
  EXPECT_EQ(Bytes(wire.begin() + 20, wire.begin() + 28), (Bytes{0x5E, 0x1B, 10, 0, 0, 5, 0x1E, 0x64}));
  const MSGR::MsgrHeader h = MSGR::HeaderOf(chat);
  EXPECT_EQ(Unpacked(h.sequence), 77u);
  EXPECT_EQ(Unpacked(h.transfer_id), 0u);
  EXPECT_EQ(Unpacked(h.transfer_end), 0u);
  EXPECT_EQ(Unpacked(h.kind), 1);

  FillMsgrHeader(MSGR::kMsgrPlain, 3, 4, &chat);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(chat).address), 0u);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(chat).port), 0u);
  FillMsgrHeader(MSGR::kMsgrPlain, 3, 4, nullptr);
}

TEST(MsgrRecordsHeader, ADecodedDatagramKeepsTheHeaderItCameWith) {
  MSGR::OfflineT<MsgrData> offline;
  offline.user = 12;
  FillMsgrHeader(MSGR::kMsgrAcked, 1, 2, &offline);
  Bytes wire = Wire(offline);
  wire[8] = 0x42;  // a sequence stamped by the transport
  std::unique_ptr<MsgrData> back(MsgrMessageFactory(MSGR::ReadMsgrHeader(wire.data()).type));
  ASSERT_TRUE(back);
  ASSERT_TRUE(MSGR::LoadData(*back, wire.data(), wire.size()));
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*back).sequence), 0x42u);
  EXPECT_EQ(static_cast<MSGR::OfflineT<MsgrData>&>(*back).user, 12);
  EXPECT_FALSE(MSGR::LoadData(*back, wire.data(), 39));
}

}  // namespace
