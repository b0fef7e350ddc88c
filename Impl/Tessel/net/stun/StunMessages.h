// The records of the NAT-traversal family (7801-7806), the header builder and the factory that
// makes the record of a received datagram's type. Addresses in bodies are IPv4 addresses and
// ports in network byte order, as Netlib::SocketAddress holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "Tessel/net/codec/SmartFields.h"
#include "Tessel/net/stun/StunData.h"

namespace STUN {

// The server's answer to a join: both members with their public endpoints (as the server saw
// them) and the private ports they reported.
template <class Base>
class JoinStunPairT : public SmartData::Record<JoinStunPairT<Base>, Base> {
 public:
  static constexpr int kType = 7801;
  static constexpr const wchar_t* kName = L"JoinStunPair";
  int32_t a_id = 0;
  uint32_t a_public_ip = 0;
  uint16_t a_public_port = 0;
  uint16_t a_private_port = 0;
  int32_t b_id = 0;
  uint32_t b_public_ip = 0;
  uint16_t b_public_port = 0;
  uint16_t b_private_port = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.a_id);
    v(s.a_public_ip);
    v(s.a_public_port);
    v(s.a_private_port);
    v(s.b_id);
    v(s.b_public_ip);
    v(s.b_public_port);
    v(s.b_private_port);
  }
};

template <class Base>
class ShakeHandT : public SmartData::Record<ShakeHandT<Base>, Base> {
 public:
  static constexpr int kType = 7802;
  static constexpr const wchar_t* kName = L"ShakeHand";
};

// Counts the handshake down: the answer to echo e carries e - 1, and 0 ends it.
template <class Base>
class ShakeAckT : public SmartData::Record<ShakeAckT<Base>, Base> {
 public:
  static constexpr int kType = 7803;
  static constexpr const wchar_t* kName = L"ShakeAck";
  int16_t echo = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.echo);
  }
};

template <class Base>
class StunKeepT : public SmartData::Record<StunKeepT<Base>, Base> {
 public:
  static constexpr int kType = 7804;
  static constexpr const wchar_t* kName = L"StunKeep";
};

// The owner's bytes as they stand: no count, the body is the payload up to the datagram's end.
template <class Base>
class DataPackageT : public Base {
 public:
  static constexpr int kType = 7805;
  static constexpr const wchar_t* kName = L"DataPackage";
  int GetType() const override { return kType; }
  const wchar_t* GetName() const override { return kName; }
  int GetSize() const override { return static_cast<int>(payload.size()); }
  void Write(SmartData::IWriter& w) const override { w.Write(payload.data(), payload.size()); }
  void Read(SmartData::IReader& r) override {
    payload.resize(r.Remaining());
    r.Read(payload.data(), payload.size());
  }
  void Reset() override {
    Base::Reset();
    payload.clear();
  }

  std::vector<uint8_t> payload;
};

// The join request (each member fills its own slot and names the peer in the other) and the
// server's answer with the public endpoints filled in.
template <class Base>
class JoinStunPair2T : public SmartData::Record<JoinStunPair2T<Base>, Base> {
 public:
  static constexpr int kType = 7806;
  static constexpr const wchar_t* kName = L"JoinStunPair2";
  int32_t a_id = 0;
  uint32_t a_public_ip = 0;
  uint16_t a_public_port = 0;
  uint32_t a_private_ip = 0;
  uint16_t a_private_port = 0;
  int32_t b_id = 0;
  uint32_t b_public_ip = 0;
  uint16_t b_public_port = 0;
  uint32_t b_private_ip = 0;
  uint16_t b_private_port = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.a_id);
    v(s.a_public_ip);
    v(s.a_public_port);
    v(s.a_private_ip);
    v(s.a_private_port);
    v(s.b_id);
    v(s.b_public_ip);
    v(s.b_public_port);
    v(s.b_private_ip);
    v(s.b_private_port);
  }
};

using JoinStunPair = JoinStunPairT<StunData>;
using ShakeHand = ShakeHandT<StunData>;
using ShakeAck = ShakeAckT<StunData>;
using StunKeep = StunKeepT<StunData>;
using DataPackage = DataPackageT<StunData>;
using JoinStunPair2 = JoinStunPair2T<StunData>;

}  // namespace STUN

// Fills the header copy before the record is sent: magic, GetSize() + 26, the mode, GetType() and
// the three numbers. The sequence is left as it is (0 in a fresh record). A null record is ignored.
void FillStunHeader(uint16_t mode, int sender, int receiver, int session, STUN::StunData* record);

// A new record of the kind whose type identifier is `type` (7801-7806), in its Reset state; null
// for any other number. The caller owns it.
STUN::StunData* StunMessageFactory(int type);
