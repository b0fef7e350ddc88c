// Test helpers that look at a record through its own field list: its wire signature, a filling
// with values that differ from the reset state, the encoded size told from the signature alone,
// and the body encoding.
#pragma once

#include <memory>

#include <functional>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/codec/SmartFields.h"

namespace RecordProbes {

using Bytes = std::vector<uint8_t>;

// Field kinds in wire order: i 32-bit, h 16-bit, b byte or flag, q 64-bit integer, d OLE date,
// S string, B byte blob, I list of ints, L[...] list of records, N[...] nested record.
class Signature {
 public:
  void operator()(const int32_t&) { text += 'i'; }
  void operator()(const uint32_t&) { text += 'i'; }
  void operator()(const int16_t&) { text += 'h'; }
  void operator()(const uint16_t&) { text += 'h'; }
  void operator()(const bool&) { text += 'b'; }
  void operator()(const uint8_t&) { text += 'b'; }
  void operator()(const int64_t&) { text += 'q'; }
  void operator()(const double&) { text += 'd'; }
  void operator()(const std::wstring&) { text += 'S'; }
  void operator()(const std::vector<uint8_t>&) { text += 'B'; }
  void operator()(const std::vector<int32_t>&) { text += 'I'; }
  template <class R, SmartData::IfRecord<R> = 0>
  void operator()(const std::vector<R>&) { text += "L[" + Of<R>() + "]"; }
  template <class R, SmartData::IfRecord<R> = 0>
  void operator()(const R&) { text += "N[" + Of<R>() + "]"; }

  template <class R>
  static std::string Of() {
    Signature s;
    const R empty;
    R::Fields(empty, s);
    return s.text;
  }

  std::string text;
};

// Gives every field a value that differs from its reset state; strings hold a character outside
// the BMP, so each takes 3 UTF-16 units; blobs and lists hold two elements, records filled.
class Filler {
 public:
  template <class T, SmartData::IfNumber<T> = 0>
  void operator()(T& value) { value = static_cast<T>(static_cast<uint32_t>(++n_) * 0x01010101u); }
  void operator()(bool& flag) { flag = true; }
  void operator()(std::wstring& s) { s = L"x\U0001F600"; }
  template <class T, SmartData::IfNumber<T> = 0>
  void operator()(std::vector<T>& v) {
    v.resize(2);
    for (T& e : v) (*this)(e);
  }
  template <class R, SmartData::IfRecord<R> = 0>
  void operator()(std::vector<R>& list) {
    list.resize(2);
    for (R& r : list) (*this)(r);
  }
  template <class R, SmartData::IfRecord<R> = 0>
  void operator()(R& r) { R::Fields(r, *this); }

 private:
  int n_ = 0;
};

// The encoded size of a filled record, told from its signature alone.
inline size_t FilledSize(const std::string& sig, size_t& i) {
  size_t size = 0;
  while (i < sig.size() && sig[i] != ']') {
    const char c = sig[i++];
    if (c == 'i') size += 4;
    if (c == 'h') size += 2;
    if (c == 'b') size += 1;
    if (c == 'q' || c == 'd') size += 8;
    if (c == 'S') size += 4 + 2 * 3;
    if (c == 'B') size += 4 + 2;
    if (c == 'I') size += 4 + 2 * 4;
    if (c == 'L' || c == 'N') {
      ++i;  // '['
      const size_t inner = FilledSize(sig, i);
      ++i;  // ']'
      size += c == 'L' ? 4 + 2 * inner : inner;
    }
  }
  return size;
}

inline size_t FilledSize(const std::string& sig) {
  size_t i = 0;
  return FilledSize(sig, i);
}

inline Bytes Encode(const SmartData::IData& record) {
  Bytes out(record.GetSize());
  SmartData::BinaryWriter writer(out.data(), out.size());
  record.Write(writer);
  EXPECT_EQ(writer.Position(), out.size()) << "GetSize disagrees with Write";
  return out;
}

// One kind of a record table: its type, name and field signature, and how to make it empty or
// filled. `Family` is the family base whose form travels in a frame of its own.
template <class Family>
struct RecordCase {
  int type;
  const wchar_t* name;
  std::string signature;
  std::function<std::unique_ptr<SmartData::IData>(bool filled)> make;
  std::function<std::string()> actualSignature;

  // The form that travels in a frame of its own, or null for a form nested in other records.
  std::unique_ptr<Family> MakeMessage(bool filled) const {
    std::unique_ptr<SmartData::IData> made = make(filled);
    if (!dynamic_cast<Family*>(made.get())) return nullptr;
    return std::unique_ptr<Family>(static_cast<Family*>(made.release()));
  }
};

template <class Family, class E>
RecordCase<Family> CaseOf(int type, const wchar_t* name, std::string signature) {
  return RecordCase<Family>{type, name, std::move(signature),
                            [](bool filled) {
                              auto e = std::make_unique<E>();
                              if (filled) {
                                Filler filler;
                                E::Fields(*e, filler);
                              }
                              return std::unique_ptr<SmartData::IData>(std::move(e));
                            },
                            [] { return Signature::Of<E>(); }};
}

}  // namespace RecordProbes
