// The bytes two file clients exchange, and the bodies of the messenger datagrams and the window
// event of a file transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/chat/FileBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Body(const MSGR::MsgrData& record) {
  Bytes out(40 + record.GetSize());
  EXPECT_TRUE(MSGR::SaveData(record, out.data(), out.size()));
  return Bytes(out.begin() + 40, out.end());
}

template <class R>
R Load(const Bytes& body) {
  Bytes wire(40, 0);
  wire.insert(wire.end(), body.begin(), body.end());
  R record;
  EXPECT_TRUE(MSGR::LoadData(record, wire.data(), wire.size()));
  return record;
}

TEST(FileBlockProtocol, BlockRequestAndNoticeAreThreeLittleEndianWords) {
  uint8_t header[12];
  P2P::FileBlockHeader{307200, 1024, 0x12C00}.Write(header);
  EXPECT_EQ(Bytes(header, header + 12), (Bytes{0x00, 0xB0, 0x04, 0x00, 0x00, 0x04, 0, 0, 0x00, 0x2C, 0x01, 0x00}));
  P2P::FileBlockHeader read;
  ASSERT_TRUE(P2P::FileBlockHeader::Read(header, 12, read));
  EXPECT_EQ(read.total, 307200);
  EXPECT_EQ(read.length, 1024);
  EXPECT_EQ(read.offset, 0x12C00);
  EXPECT_FALSE(P2P::FileBlockHeader::Read(header, 11, read));

  EXPECT_EQ(P2P::FileRequest(5, 2048), (Bytes{5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x08, 0, 0}));
  EXPECT_EQ(P2P::FileRequest(5, P2P::kCompletionOffset), (Bytes{5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(FileBlockProtocol, OfferAnswerAndCancelBodies) {
  MSGR::FileTransReqT<MSGR::MsgrData> offer;
  offer.sender = 77;
  offer.file_id = 0x0102;
  offer.file_name = L"a.b";
  offer.file_size = 1025;
  offer.server_id = 9;
  const Bytes offerBody{77, 0, 0, 0, 0x02, 0x01, 0, 0, 3, 0, 0, 0, 'a', 0, '.', 0, 'b', 0,
                        0x01, 0x04, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(Body(offer), offerBody);
  EXPECT_EQ(Load<MSGR::FileTransReqT<MSGR::MsgrData>>(offerBody).server_id, 9);

  MSGR::FileTransAckT<MSGR::MsgrData> ack;
  ack.sender = 88;
  ack.file_id = 3;
  ack.answer = 1;
  EXPECT_EQ(Body(ack), (Bytes{88, 0, 0, 0, 3, 0, 0, 0, 1}));
  // Any answer but 0 reads as accepted by the window; the byte arrives as it was sent.
  EXPECT_EQ(Load<MSGR::FileTransAckT<MSGR::MsgrData>>(Bytes{88, 0, 0, 0, 3, 0, 0, 0, 2}).answer, 2);

  MSGR::FileTransCancelT<MSGR::MsgrData> cancel;
  cancel.sender = 88;
  cancel.file_id = 3;
  EXPECT_EQ(Body(cancel), (Bytes{88, 0, 0, 0, 3, 0, 0, 0}));

  UI::FileStateChangedT<UI::UiData> change;
  change.state = 3;
  Bytes event(static_cast<size_t>(change.GetSize()));
  SmartData::BinaryWriter writer(event.data(), event.size());
  change.Write(writer);
  EXPECT_EQ(event, (Bytes{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
