// The base of every message and event, and the byte streams its fields travel through.
#pragma once

#include <cstddef>
#include <string>

namespace SmartData {

// Throws std::runtime_error "Exception:BinaryReader Error": the input ended before the record did.
[[noreturn]] void ThrowReaderError();

// Reads the next bytes of a record's body; fails by throwing.
class IReader {
 public:
  virtual ~IReader() = default;
  // Copies the next `length` bytes to `dest`.
  virtual void Read(void* dest, size_t length) = 0;
  // The next `length` bytes where they lie, passed over; throws when fewer remain.
  virtual const void* Take(size_t length) = 0;
  // Bytes still unread. Decoders check every count against it before they allocate, so a count
  // that the input cannot hold fails at once instead of asking for the memory it announces.
  virtual size_t Remaining() const = 0;

  // A 32-bit count of UTF-16 units, then the units.
  void ReadString(std::wstring& dest);
};

// Appends bytes to a record's encoding; fails by throwing.
class IWriter {
 public:
  virtual ~IWriter() = default;
  virtual void Write(const void* source, size_t length) = 0;
  // Room for the next `length` bytes of the encoding, to be filled in place; throws when there is
  // none. The room of successive claims is adjacent, so a field may claim more as it learns its size.
  virtual void* Claim(size_t length) = 0;
};

// One message or event. The type identifier is also the window message it is delivered under.
class IData {
 public:
  virtual int GetType() const = 0;
  // The class name without namespace, template argument and final T.
  virtual const wchar_t* GetName() const = 0;
  // Bytes that Write produces; never the family header.
  virtual int GetSize() const { return 0; }
  virtual void Write(IWriter&) const {}
  virtual void Read(IReader&) {}
  virtual void Reset() {}
  virtual ~IData() = default;
};

}  // namespace SmartData
