#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Tessel/net/codec/RecordProbes.h"
#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/stun/StunMessages.h"

namespace {

using RecordProbes::Bytes;
using RecordProbes::Encode;
using RecordProbes::Filler;
using RecordProbes::Signature;
using STUN::StunData;
using STUN::StunHeader;

struct Case {
  int type;
  const wchar_t* name;
  std::string signature;
  size_t datagram;  // the whole datagram of an empty record
  std::function<std::unique_ptr<StunData>(bool filled)> make;
  std::function<std::string()> actualSignature;
};

template <class E>
Case Of(int type, const wchar_t* name, std::string signature, size_t datagram) {
  return Case{type, name, std::move(signature), datagram,
              [](bool filled) {
                auto e = std::make_unique<E>();
                if (filled) {
                  Filler filler;
                  E::Fields(*e, filler);
                }
                return std::unique_ptr<StunData>(std::move(e));
              },
              [] { return Signature::Of<E>(); }};
}

const std::vector<Case>& Cases() {
  using namespace STUN;
  static const std::vector<Case> cases = {
      Of<JoinStunPair>(7801, L"JoinStunPair", "iihhiihh", 50),
      Of<ShakeHand>(7802, L"ShakeHand", "", 26),
      Of<ShakeAck>(7803, L"ShakeAck", "h", 28),
      Of<StunKeep>(7804, L"StunKeep", "", 26),
      Of<JoinStunPair2>(7806, L"JoinStunPair2", "iihihiihih", 58),
  };
  return cases;
}

Bytes Datagram(StunData& record, uint16_t mode, int sender, int receiver, int session) {
  FillStunHeader(mode, sender, receiver, session, &record);
  Bytes wire(record.GetSize() + StunData::kHeaderSize);
  EXPECT_TRUE(STUN::SaveData(record, wire.data(), wire.size()));
  return wire;
}

template <class T>
T At(const Bytes& b, size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

TEST(StunProtocol, EveryKindHasItsIdentifierNameLayoutAndDatagramSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.type);
    auto empty = c.make(false);
    EXPECT_EQ(empty->GetType(), c.type);
    EXPECT_STREQ(empty->GetName(), c.name);
    EXPECT_EQ(c.actualSignature(), c.signature);
    EXPECT_EQ(Datagram(*empty, STUN::kModePlain, 1, 2, 3).size(), c.datagram);

    auto filled = c.make(true);
    const Bytes wire = Datagram(*filled, STUN::kModePlain, 1, 2, 3);
    EXPECT_FALSE(STUN::SaveData(*filled, Bytes(wire.size()).data(), wire.size() - 1));
    std::unique_ptr<StunData> back(StunMessageFactory(c.type));
    ASSERT_TRUE(back);
    EXPECT_EQ(typeid(*back), typeid(*filled));
    ASSERT_TRUE(STUN::LoadData(*back, wire.data(), wire.size()));
    EXPECT_EQ(Bytes(back->header, back->header + 26), Bytes(filled->header, filled->header + 26));
    EXPECT_EQ(Encode(*back), Encode(*filled));
    if (wire.size() > 26) {
      EXPECT_FALSE(STUN::LoadData(*back, wire.data(), wire.size() - 1));
    }
  }
}

TEST(StunProtocol, DataPackageCarriesThePayloadAsItStands) {
  STUN::DataPackage data;
  data.payload = {0xDE, 0xAD, 0xBE};
  const Bytes wire = Datagram(data, STUN::kModeReliable, 5, 6, 7);
  ASSERT_EQ(wire.size(), 29u);
  EXPECT_EQ(At<uint32_t>(wire, 2), 29u);
  EXPECT_EQ(Bytes(wire.begin() + 26, wire.end()), data.payload);

  std::unique_ptr<StunData> back(StunMessageFactory(7805));
  ASSERT_TRUE(STUN::LoadData(*back, wire.data(), wire.size()));
  EXPECT_EQ(static_cast<STUN::DataPackage&>(*back).payload, data.payload);
  back->Reset();
  EXPECT_TRUE(static_cast<STUN::DataPackage&>(*back).payload.empty());
  EXPECT_EQ(Bytes(back->header, back->header + 26), Bytes(26, 0));
}

TEST(StunProtocol, FactoryKnowsOnlyItsOwnSixKinds) {
  for (int type : {0, 7800, 7807, 7001, 7301}) {
    EXPECT_EQ(StunMessageFactory(type), nullptr) << type;
  }
  for (int type = 7801; type <= 7806; ++type) {
    std::unique_ptr<StunData> made(StunMessageFactory(type));
    ASSERT_TRUE(made) << type;
    EXPECT_EQ(made->GetType(), type);
  }
}

TEST(StunProtocol, FillStunHeaderWritesEveryFieldButTheSequence) {
  STUN::ShakeAck ack;
  StunHeader seeded;
  seeded.sequence = 0xA1B2C3D4;
  seeded.Write(ack.header);
  ack.echo = 2;
  const Bytes wire = Datagram(ack, STUN::kModeAcked, 1001, 2002, 77);
  EXPECT_EQ(wire[0], 'N');
  EXPECT_EQ(wire[1], 'S');
  EXPECT_EQ(At<uint32_t>(wire, 2), 28u);
  EXPECT_EQ(At<uint16_t>(wire, 6), 8);
  EXPECT_EQ(At<uint32_t>(wire, 8), 0xA1B2C3D4u);
  EXPECT_EQ(At<int32_t>(wire, 12), 1001);
  EXPECT_EQ(At<int32_t>(wire, 16), 2002);
  EXPECT_EQ(At<uint16_t>(wire, 20), 7803);
  EXPECT_EQ(At<int32_t>(wire, 22), 77);
  EXPECT_EQ(At<int16_t>(wire, 26), 2);
  FillStunHeader(2, 1, 2, 3, nullptr);
}

TEST(StunProtocol, EchoIsASigned16BitCount) {
  STUN::ShakeAck ack;
  Bytes wire = Datagram(ack, STUN::kModePlain, 1, 2, 3);
  wire[26] = 0xFF;
  wire[27] = 0xFF;
  ASSERT_TRUE(STUN::LoadData(ack, wire.data(), wire.size()));
  EXPECT_EQ(ack.echo, -1);
}

TEST(StunProtocol, AcknowledgementSwapsTheIdsAndKeepsSequenceTypeAndSession) {
  STUN::JoinStunPair2 join;
  const Bytes wire = Datagram(join, STUN::kModeAcked, 1001, 0, 42);
  StunHeader acked = StunHeader::Read(wire.data());
  acked.sequence = 9876;
  const StunHeader ack = STUN::AckOf(acked);
  Bytes out(26);
  ack.Write(out.data());
  EXPECT_EQ(At<uint16_t>(out, 0), 0x534E);
  EXPECT_EQ(At<uint32_t>(out, 2), 26u);
  EXPECT_EQ(At<uint16_t>(out, 6), 4);
  EXPECT_EQ(At<uint32_t>(out, 8), 9876u);
  EXPECT_EQ(At<int32_t>(out, 12), 0);
  EXPECT_EQ(At<int32_t>(out, 16), 1001);
  EXPECT_EQ(At<uint16_t>(out, 20), 7806);
  EXPECT_EQ(At<int32_t>(out, 22), 42);
}

TEST(StunProtocol, OnlyAReliableDatagramIsMarkedForAcknowledgement) {
  STUN::JoinStunPair2 join;
  Bytes wire = Datagram(join, STUN::kModeReliable, 1001, 0, 42);
  ASSERT_TRUE(STUN::MarkReliable(wire.data(), wire.size(), 31));
  EXPECT_EQ(At<uint16_t>(wire, 6), 8);
  EXPECT_EQ(At<uint32_t>(wire, 8), 31u);

  for (uint16_t mode : {STUN::kModePlain, STUN::kModeAcked, STUN::kModeAck}) {
    Bytes other = Datagram(join, mode, 1001, 0, 42);
    const Bytes before = other;
    EXPECT_FALSE(STUN::MarkReliable(other.data(), other.size(), 31)) << mode;
    EXPECT_EQ(other, before);
  }
  EXPECT_FALSE(STUN::MarkReliable(wire.data(), 25, 31));
}

}  // namespace
