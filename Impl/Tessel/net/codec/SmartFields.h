// How a record's fields are sized, written, read and reset. A record lists its fields once, in
// wire order, in a static Fields(self, visitor); Record turns that list into the six operations
// of IData, so size, encoding and decoding cannot disagree.
//
// Field kinds: numbers and flags (bool, 8/16/32/64-bit integers, double for OLE dates) as their
// bytes; std::wstring as a 32-bit count of UTF-16 units and the units; a vector of numbers (byte
// blob, list of ints) as a 32-bit count and the elements; a vector of records as a 32-bit count and
// each element's body; a record held by value as its body alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Tessel/net/codec/SmartData.h"

namespace SmartData {

template <class T>
using IfNumber = std::enable_if_t<std::is_arithmetic_v<T>, int>;
template <class T>
using IfRecord = std::enable_if_t<std::is_base_of_v<IData, T>, int>;

class SizeCounter {
 public:
  template <class T, IfNumber<T> = 0>
  void operator()(const T&) { size_ += sizeof(T); }
  void operator()(const std::wstring& s) { size_ += 4 + 2 * Platform::Utf16Length(s); }
  template <class T, IfNumber<T> = 0>
  void operator()(const std::vector<T>& v) { size_ += 4 + sizeof(T) * v.size(); }
  template <class R, IfRecord<R> = 0>
  void operator()(const std::vector<R>& list) {
    size_ += 4;
    for (const R& r : list) size_ += r.GetSize();
  }
  template <class R, IfRecord<R> = 0>
  void operator()(const R& r) { size_ += r.GetSize(); }
  size_t Size() const { return size_; }

 private:
  size_t size_ = 0;
};

class FieldWriter {
 public:
  explicit FieldWriter(IWriter& w) : w_(w) {}
  // Numbers and counts go into claimed room: a copy of a known size is a store or two, where a
  // Write of any length calls the library's copy.
  template <class T, IfNumber<T> = 0>
  void operator()(const T& value) { std::memcpy(w_.Claim(sizeof value), &value, sizeof value); }
  // One pass over a text without pairs: its units go into the least room it can take, and only
  // the rest after a character that takes two units is counted, for the room it needs beyond.
  void operator()(const std::wstring& s) {
    void* const count = w_.Claim(4);
    auto* const units = static_cast<unsigned char*>(w_.Claim(s.size() * 2));
    const size_t single = Platform::WideToUtf16BytesBeforePair(s.data(), s.size(), units);
    size_t total = s.size();
    if (single != s.size()) {
      const std::wstring_view rest(s.data() + single, s.size() - single);
      total = single + Platform::Utf16Length(rest);
      w_.Claim((total - s.size()) * 2);
      Platform::WideToUtf16Bytes(rest.data(), rest.size(), units + single * 2);
    }
    const uint32_t wire = static_cast<uint32_t>(total);
    std::memcpy(count, &wire, sizeof wire);
  }
  template <class T, IfNumber<T> = 0>
  void operator()(const std::vector<T>& v) {
    Count(v.size());
    w_.Write(v.data(), v.size() * sizeof(T));
  }
  template <class R, IfRecord<R> = 0>
  void operator()(const std::vector<R>& list) {
    Count(list.size());
    for (const R& r : list) r.Write(w_);
  }
  template <class R, IfRecord<R> = 0>
  void operator()(const R& r) { r.Write(w_); }

 private:
  void Count(size_t n) {
    const uint32_t count = static_cast<uint32_t>(n);
    std::memcpy(w_.Claim(sizeof count), &count, sizeof count);
  }
  IWriter& w_;
};

class FieldReader {
 public:
  explicit FieldReader(IReader& r) : r_(r) {}
  // Numbers and counts are copied from where they lie, as the writer stores them.
  template <class T, IfNumber<T> = 0>
  void operator()(T& value) { std::memcpy(&value, r_.Take(sizeof value), sizeof value); }
  void operator()(bool& flag) { flag = *static_cast<const uint8_t*>(r_.Take(1)) != 0; }
  void operator()(std::wstring& s) { r_.ReadString(s); }
  template <class T, IfNumber<T> = 0>
  void operator()(std::vector<T>& v) {
    v.resize(Count(sizeof(T)));
    r_.Read(v.data(), v.size() * sizeof(T));
  }
  // Every element takes at least the bytes of an empty one (at least one byte, so that a list of
  // records without fields cannot announce more elements than the input has bytes).
  template <class R, IfRecord<R> = 0>
  void operator()(std::vector<R>& list) {
    const size_t least = static_cast<size_t>(R().GetSize());
    list.resize(Count(least ? least : 1));
    for (R& r : list) r.Read(r_);
  }
  template <class R, IfRecord<R> = 0>
  void operator()(R& r) { r.Read(r_); }

 private:
  // Reads a count of elements of at least `unit` bytes each and checks it against the input left.
  size_t Count(size_t unit) {
    uint32_t count = 0;
    std::memcpy(&count, r_.Take(sizeof count), sizeof count);
    if (count > r_.Remaining() / unit) ThrowReaderError();
    return count;
  }
  IReader& r_;
};

class FieldResetter {
 public:
  template <class T, IfNumber<T> = 0>
  void operator()(T& value) { value = T(); }
  void operator()(std::wstring& s) { s.clear(); }
  template <class T>
  void operator()(std::vector<T>& v) { v.clear(); }
  template <class R, IfRecord<R> = 0>
  void operator()(R& r) { r.Reset(); }
};

// Derived provides kType, kName and, unless it has no fields, Fields(self, visitor).
template <class Derived, class Base>
class Record : public Base {
 public:
  int GetType() const override { return Derived::kType; }
  const wchar_t* GetName() const override { return Derived::kName; }
  int GetSize() const override {
    SizeCounter counter;
    Derived::Fields(Self(), counter);
    return static_cast<int>(counter.Size());
  }
  void Write(IWriter& w) const override {
    FieldWriter writer(w);
    Derived::Fields(Self(), writer);
  }
  void Read(IReader& r) override {
    FieldReader reader(r);
    Derived::Fields(Self(), reader);
  }
  void Reset() override {
    Base::Reset();
    FieldResetter resetter;
    Derived::Fields(Self(), resetter);
  }

  template <class S, class V>
  static void Fields(S&, V&) {}

 private:
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
  Derived& Self() { return static_cast<Derived&>(*this); }
};

// A new record of the kind among Kinds whose kType is `type`, in its Reset state; null for any
// other number. The caller owns it.
template <class Base, class... Kinds>
Base* MakeRecord([[maybe_unused]] int type) {
  Base* made = nullptr;
  ((made = (!made && type == Kinds::kType) ? static_cast<Base*>(new Kinds) : made), ...);
  return made;
}

}  // namespace SmartData
