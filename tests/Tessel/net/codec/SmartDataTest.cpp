#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/root/RootData.h"
#include "Tessel/net/codec/SmartFields.h"
#include "Tessel/net/stun/StunData.h"

// The largest single allocation since the last reset, so a test can tell that a decoder did not
// reserve what a hostile count announced.
static std::atomic<size_t> g_largestAllocation{0};

void* operator new(size_t size) {
  size_t seen = g_largestAllocation.load();
  while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Kept out of line: inlined, the compiler would pair the free with a built-in new.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using Bytes = std::vector<uint8_t>;

template <class Base>
class ItemT : public SmartData::Record<ItemT<Base>, Base> {
 public:
  static constexpr int kType = 9001;
  static constexpr const wchar_t* kName = L"Item";
  int32_t id = 0;
  std::wstring label;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.id);
    v(s.label);
  }
};

// A record with one field of every kind.
template <class Base>
class ProbeT : public SmartData::Record<ProbeT<Base>, Base> {
 public:
  static constexpr int kType = 9002;
  static constexpr const wchar_t* kName = L"Probe";
  uint8_t byte = 0;
  int16_t small = 0;
  int32_t number = 0;
  double when = 0;  // an OLE date
  int64_t big = 0;
  std::wstring text;
  std::vector<uint8_t> blob;
  std::vector<int32_t> ints;
  std::vector<ItemT<SmartData::IData>> items;
  ItemT<SmartData::IData> nested;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.byte);
    v(s.small);
    v(s.number);
    v(s.when);
    v(s.big);
    v(s.text);
    v(s.blob);
    v(s.ints);
    v(s.items);
    v(s.nested);
  }
};

template <class Base>
class EmptyT : public SmartData::Record<EmptyT<Base>, Base> {
 public:
  static constexpr int kType = 9003;
  static constexpr const wchar_t* kName = L"Empty";
};

template <class Field, int Type>
class OneFieldT : public SmartData::Record<OneFieldT<Field, Type>, MSGR::MsgrData> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName = L"OneField";
  Field field{};
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.field); }
};

Bytes Encode(const SmartData::IData& record) {
  Bytes out(record.GetSize());
  SmartData::BinaryWriter writer(out.data(), out.size());
  record.Write(writer);
  EXPECT_EQ(writer.Position(), out.size());
  return out;
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes WithHeader(size_t headerSize, const Bytes& body) {
  Bytes out(headerSize, 0xEE);
  Append(out, body);
  return out;
}

ProbeT<MSGR::MsgrData> FilledProbe() {
  ProbeT<MSGR::MsgrData> p;
  for (size_t i = 0; i < 40; ++i) p.header[i] = static_cast<uint8_t>(i + 1);
  p.byte = 0x11;
  p.small = 0x2233;
  p.number = 0x44556677;
  p.when = 2.5;  // 1 January 1900, noon
  p.big = 0x0102030405060708;
  p.text = L"a\U0001F600";
  p.blob = {0xAA};
  p.ints = {5};
  p.items.resize(1);
  p.items[0].id = 7;
  p.items[0].label = L"b";
  p.nested.id = 8;
  return p;
}

const Bytes kProbeBody = {
    0x11,                                            // byte
    0x33, 0x22,                                      // short
    0x77, 0x66, 0x55, 0x44,                          // int
    0, 0, 0, 0, 0, 0, 0x04, 0x40,                    // OLE date 2.5
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // 64-bit
    3, 0, 0, 0, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE,      // string: a non-BMP character is two units
    1, 0, 0, 0, 0xAA,                                // blob
    1, 0, 0, 0, 5, 0, 0, 0,                          // list of ints
    1, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 'b', 0,      // list of records: bodies only
    8, 0, 0, 0, 0, 0, 0, 0,                          // nested record: body only
};

TEST(SmartDataEncoding, EveryFieldKindHasItsLittleEndianLayout) {
  const ProbeT<MSGR::MsgrData> probe = FilledProbe();
  EXPECT_EQ(probe.GetSize(), static_cast<int>(kProbeBody.size()));
  EXPECT_EQ(Encode(probe), kProbeBody);

  ProbeT<MSGR::MsgrData> back;
  SmartData::BinaryReader reader(kProbeBody.data(), kProbeBody.size());
  back.Read(reader);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(back.text, probe.text);
  EXPECT_EQ(back.when, 2.5);
  EXPECT_EQ(back.big, probe.big);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].label, L"b");
  EXPECT_EQ(back.nested.id, 8);
  EXPECT_EQ(Encode(back), kProbeBody);
}

TEST(SmartDataEncoding, EmptyStringIsFourZeroBytesAndReadingItClearsTheTarget) {
  OneFieldT<std::wstring, 9010> record;
  EXPECT_EQ(Encode(record), (Bytes{0, 0, 0, 0}));
  record.field = L"stale";
  const Bytes zero = {0, 0, 0, 0};
  SmartData::BinaryReader reader(zero.data(), zero.size());
  record.Read(reader);
  EXPECT_TRUE(record.field.empty());
}

TEST(SmartDataEncoding, ListCountZeroEmptiesAListThatHeldElements) {
  ProbeT<SmartData::IData> probe;
  probe.items.resize(3);
  probe.ints = {1, 2};
  Bytes body = Encode(ProbeT<SmartData::IData>());
  SmartData::BinaryReader reader(body.data(), body.size());
  probe.Read(reader);
  EXPECT_TRUE(probe.items.empty());
  EXPECT_TRUE(probe.ints.empty());
}

TEST(SmartDataEncoding, ResetClearsFieldsAndHeaderButKeepsTheSenderEndpoint) {
  ProbeT<MSGR::MsgrData> probe = FilledProbe();
  probe.from_mark = 0xFFFFFFFF;
  probe.from_ip = 0x0100007F;
  probe.from_port = 7780;
  probe.Reset();
  EXPECT_EQ(Encode(probe), Encode(ProbeT<MSGR::MsgrData>()));
  EXPECT_EQ(Bytes(probe.header, probe.header + 40), Bytes(40, 0));
  EXPECT_EQ(probe.from_mark, 0xFFFFFFFFu);
  EXPECT_EQ(probe.from_port, 7780);
}

TEST(SmartDataStreams, ReaderAndWriterStopAtTheEndOfTheirBlock) {
  const uint8_t data[4] = {1, 2, 3, 4};
  SmartData::BinaryReader reader(data, sizeof data);
  uint8_t out[5] = {9, 9, 9, 9, 9};
  reader.Read(out, 4);  // exactly up to the end is allowed
  try {
    reader.Read(out, 1);
    FAIL() << "read past the end";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Exception:BinaryReader Error");
  }
  EXPECT_EQ(out[4], 9);

  uint8_t buffer[3] = {};
  SmartData::BinaryWriter writer(buffer, sizeof buffer);
  try {
    writer.Write(data, 4);
    FAIL() << "wrote past the end";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Exception:BinaryWrite Error");
  }
  EXPECT_EQ(writer.Position(), 0u);
}

TEST(SmartDataCodec, SaveWritesTheHeaderCopyThenTheBody) {
  const ProbeT<MSGR::MsgrData> probe = FilledProbe();
  Bytes wire(40 + probe.GetSize());
  ASSERT_TRUE(MSGR::SaveData(probe, wire.data(), wire.size()));
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 40), Bytes(probe.header, probe.header + 40));
  EXPECT_EQ(Bytes(wire.begin() + 40, wire.end()), kProbeBody);
  EXPECT_FALSE(MSGR::SaveData(probe, wire.data(), wire.size() - 1));

  ProbeT<MSGR::MsgrData> back;
  wire.push_back(0x55);  // bytes after the last field are ignored
  ASSERT_TRUE(MSGR::LoadData(back, wire.data(), wire.size()));
  EXPECT_EQ(Bytes(back.header, back.header + 40), Bytes(probe.header, probe.header + 40));
  EXPECT_EQ(Encode(back), kProbeBody);
}

template <class T>
class SmartDataFamilies : public ::testing::Test {};

using Families = ::testing::Types<MSGR::MsgrData, ROOT::RootData, MEET::MeetData, STUN::StunData>;
TYPED_TEST_SUITE(SmartDataFamilies, Families);

bool Save(const MSGR::MsgrData& r, void* b, size_t n) { return MSGR::SaveData(r, b, n); }
bool Save(const ROOT::RootData& r, void* b, size_t n) { return ROOT::SaveData(r, b, n); }
bool Save(const MEET::MeetData& r, void* b, size_t n) { return MEET::SaveData(r, b, n); }
bool Save(const STUN::StunData& r, void* b, size_t n) { return STUN::SaveData(r, b, n); }
bool Load(MSGR::MsgrData& r, const void* d, size_t n) { return MSGR::LoadData(r, d, n); }
bool Load(ROOT::RootData& r, const void* d, size_t n) { return ROOT::LoadData(r, d, n); }
bool Load(MEET::MeetData& r, const void* d, size_t n) { return MEET::LoadData(r, d, n); }
bool Load(STUN::StunData& r, const void* d, size_t n) { return STUN::LoadData(r, d, n); }

TYPED_TEST(SmartDataFamilies, ARecordWithoutFieldsIsExactlyItsHeader) {
  constexpr size_t H = TypeParam::kHeaderSize;
  EmptyT<TypeParam> record;
  std::memset(record.header, 0x5A, H);
  Bytes wire(H);
  ASSERT_TRUE(Save(record, wire.data(), wire.size()));
  EXPECT_EQ(wire, Bytes(H, 0x5A));
  EXPECT_FALSE(Save(record, wire.data(), H - 1));

  EmptyT<TypeParam> back;
  EXPECT_FALSE(Load(back, wire.data(), H - 1));
  EXPECT_EQ(Bytes(back.header, back.header + H), Bytes(H, 0));  // nothing read from short input
  ASSERT_TRUE(Load(back, wire.data(), H));
  EXPECT_EQ(Bytes(back.header, back.header + H), wire);
}

TEST(SmartDataFamilies, HeaderSizesOfTheFamilies) {
  EXPECT_EQ(MSGR::MsgrData::kHeaderSize, 40u);
  EXPECT_EQ(ROOT::RootData::kHeaderSize, 8u);
  EXPECT_EQ(MEET::MeetData::kHeaderSize, 20u);
  EXPECT_EQ(STUN::StunData::kHeaderSize, 26u);
}

struct HostileCase {
  const char* what;
  Bytes body;  // after the header
  bool (*load)(const Bytes& wire);
};

template <class Record>
bool LoadAs(const Bytes& wire) {
  Record record;
  return MSGR::LoadData(record, wire.data(), wire.size());
}

using StringField = OneFieldT<std::wstring, 9020>;
using BlobField = OneFieldT<std::vector<uint8_t>, 9021>;
using IntsField = OneFieldT<std::vector<int32_t>, 9022>;
using ItemsField = OneFieldT<std::vector<ItemT<SmartData::IData>>, 9023>;
using EmptiesField = OneFieldT<std::vector<EmptyT<SmartData::IData>>, 9024>;

TEST(SmartDataHostileInput, ACountLargerThanTheRemainingBytesFailsWithoutAllocating) {
  const Bytes huge = {0x00, 0x00, 0x00, 0x10};  // 268 435 456
  const Bytes max = {0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
  auto join = [](Bytes a, const Bytes& b) {
    Append(a, b);
    return a;
  };
  const HostileCase cases[] = {
      {"string count 3 with 4 bytes", {3, 0, 0, 0, 'a', 0, 'b', 0}, &LoadAs<StringField>},
      {"huge string", join(huge, eight), &LoadAs<StringField>},
      {"string count all ones", join(max, eight), &LoadAs<StringField>},
      {"huge blob", join(huge, eight), &LoadAs<BlobField>},
      {"blob one byte short", {9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, &LoadAs<BlobField>},
      {"huge list of ints", join(huge, eight), &LoadAs<IntsField>},
      {"huge list of records", join(huge, eight), &LoadAs<ItemsField>},
      {"two records, room for one", {2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}, &LoadAs<ItemsField>},
      {"records without fields", join(max, eight), &LoadAs<EmptiesField>},
      {"count cut short", {1, 0}, &LoadAs<IntsField>},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes wire = WithHeader(40, c.body);
    g_largestAllocation = 0;
    EXPECT_FALSE(c.load(wire));
    EXPECT_LT(g_largestAllocation.load(), 4096u);
  }
}

TEST(SmartDataHostileInput, CountsThatFitAreAccepted) {
  const Bytes wire = WithHeader(40, {2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0});
  ItemsField record;
  ASSERT_TRUE(MSGR::LoadData(record, wire.data(), wire.size()));
  ASSERT_EQ(record.field.size(), 2u);
  EXPECT_EQ(record.field[1].id, 8);
}

// A text behind one byte, so that its units lie at odd offsets of the datagram.
class OddPlacedTextT : public SmartData::Record<OddPlacedTextT, MSGR::MsgrData> {
 public:
  static constexpr int kType = 9030;
  static constexpr const wchar_t* kName = L"OddPlacedText";
  uint8_t flag = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.flag);
    v(s.text);
  }
};

// The body of an OddPlacedText: the byte, the count of units, the units little-endian.
Bytes OddPlacedBody(const std::u16string& units) {
  Bytes body = {0x5A};
  const uint32_t count = static_cast<uint32_t>(units.size());
  for (int shift = 0; shift < 32; shift += 8) body.push_back(static_cast<uint8_t>(count >> shift));
  for (char16_t u : units) {
    body.push_back(static_cast<uint8_t>(u));
    body.push_back(static_cast<uint8_t>(u >> 8));
  }
  return body;
}

const std::wstring kPlainRun = L"0123456789abcdefghij\u4e2d\u6587\uFF01\uE000";  // 24 characters in the BMP
const std::u16string kPlainUnits = u"0123456789abcdefghij\u4e2d\u6587\uFF01\uE000";

// What a text puts on the wire and what reads back from it, around the sizes and positions where
// the conversion switches between whole blocks and single characters.
TEST(SmartDataTexts, ATextTravelsAsItsUtf16UnitsAndReadsBackWhole) {
  const struct {
    const char* what;
    std::wstring text;
    std::u16string units;
  } cases[] = {
      {"empty", L"", u""},
      {"ASCII", L"hello", u"hello"},
      {"BMP on both sides of the surrogates", kPlainRun + kPlainRun, kPlainUnits + kPlainUnits},
      {"a pair alone", L"\U0001F600", u"\U0001F600"},
      {"a pair after a long plain run", kPlainRun + L"\U0001F600" + kPlainRun,
       kPlainUnits + u"\U0001F600" + kPlainUnits},
      {"pairs only", std::wstring(20, L'\U00010348'), [] {
         std::u16string u;
         for (int i = 0; i < 20; ++i) u += u"\U00010348";
         return u;
       }()},
      {"the last and first of the planes", L"\U0010FFFF\U00010000\uFFFF", u"\U0010FFFF\U00010000\uFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OddPlacedTextT record;
    record.flag = 0x5A;
    record.text = c.text;
    const Bytes body = OddPlacedBody(c.units);
    EXPECT_EQ(record.GetSize(), static_cast<int>(body.size()));
    Bytes wire(40 + body.size());
    ASSERT_TRUE(MSGR::SaveData(record, wire.data(), wire.size()));
    EXPECT_EQ(Bytes(wire.begin() + 40, wire.end()), body);

    OddPlacedTextT back;
    back.text = L"left from before, longer than some of the texts";
    ASSERT_TRUE(MSGR::LoadData(back, wire.data(), wire.size()));
    EXPECT_EQ(back.text, c.text);
  }
}

// Wide text that is no character goes out as U+FFFD, and so do a peer's surrogates that make no
// pair; every unit around them reads back as it was.
TEST(SmartDataTexts, WhatIsNoCharacterBecomesTheReplacementCharacter) {
  const std::wstring lone = L"\xD800", beyond = L"\x110000";
  OddPlacedTextT record;
  record.flag = 0x5A;
  record.text = kPlainRun + lone + kPlainRun + beyond;
  Bytes wire(40 + record.GetSize());
  ASSERT_TRUE(MSGR::SaveData(record, wire.data(), wire.size()));
  EXPECT_EQ(Bytes(wire.begin() + 40, wire.end()), OddPlacedBody(kPlainUnits + u"\uFFFD" + kPlainUnits + u"\uFFFD"));

  const struct {
    const char* what;
    std::u16string units;
    std::wstring text;
  } peers[] = {
      {"a high surrogate at the end", u"ab\xD800", L"ab\uFFFD"},
      {"a low surrogate alone", u"\xDC00x", L"\uFFFDx"},
      {"low before high", u"\xDC00\xD800", L"\uFFFD\uFFFD"},
      {"two highs, then a low", u"\xD800\xD800\xDC00", L"\uFFFD\U00010000"},
      {"a high inside a long plain run", kPlainUnits + u"\xDBFF" + kPlainUnits, kPlainRun + L"\uFFFD" + kPlainRun},
      {"a low after a long plain run", kPlainUnits + u"\xDFFF", kPlainRun + L"\uFFFD"},
  };
  for (const auto& peer : peers) {
    SCOPED_TRACE(peer.what);
    const Bytes received = WithHeader(40, OddPlacedBody(peer.units));
    OddPlacedTextT back;
    ASSERT_TRUE(MSGR::LoadData(back, received.data(), received.size()));
    EXPECT_EQ(back.text, peer.text);
  }
}

// A buffer of exactly the record's size takes it; one byte less fails wherever the text runs out
// of room (in its single units or in the second units of its pairs) and nothing is written past it.
TEST(SmartDataTexts, ATextFillsItsBufferExactlyAndNeverWritesPastAShortOne) {
  OddPlacedTextT record;
  record.text = kPlainRun + L"\U0001F600\U0001F600" + kPlainRun;
  const size_t size = 40 + record.GetSize();
  for (size_t capacity = size; capacity + 6 >= size; --capacity) {
    SCOPED_TRACE(capacity);
    Bytes wire(size + 8, 0xEE);
    EXPECT_EQ(MSGR::SaveData(record, wire.data(), capacity), capacity == size);
    EXPECT_EQ(Bytes(wire.begin() + capacity, wire.end()), Bytes(size + 8 - capacity, 0xEE));
  }
  // A count whose units lack their last byte.
  Bytes cut = WithHeader(40, OddPlacedBody(u"abc"));
  cut.pop_back();
  OddPlacedTextT back;
  EXPECT_FALSE(MSGR::LoadData(back, cut.data(), cut.size()));
}

TEST(SmartDataFactory, MakesTheListedKindInItsResetStateAndNullOtherwise) {
  using Make = MSGR::MsgrData* (*)(int);
  Make make = &SmartData::MakeRecord<MSGR::MsgrData, ProbeT<MSGR::MsgrData>, EmptyT<MSGR::MsgrData>>;
  std::unique_ptr<MSGR::MsgrData> probe(make(9002));
  ASSERT_TRUE(probe);
  EXPECT_STREQ(probe->GetName(), L"Probe");
  EXPECT_EQ(Encode(*probe), Encode(ProbeT<MSGR::MsgrData>()));
  std::unique_ptr<MSGR::MsgrData> empty(make(9003));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetType(), 9003);
  EXPECT_EQ(make(9004), nullptr);
  // Numbers of the other families are no messenger kinds.
  EXPECT_EQ(MsgrMessageFactory(7401), nullptr);
  EXPECT_EQ(MsgrMessageFactory(8601), nullptr);
}

}  // namespace
