#include "Tessel/net/codec/SmartData.h"

#include <cstdint>
#include <stdexcept>

#include "Platform/kernel/CodePages.h"

namespace SmartData {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are copied from memory as little-endian");

void ThrowReaderError() { throw std::runtime_error("Exception:BinaryReader Error"); }

void IReader::Require(size_t length) const {
  if (length > Remaining()) ThrowReaderError();
}

void IReader::ReadString(std::wstring& dest) {
  uint32_t count = 0;
  Read(&count, sizeof count);
  if (count == 0) {
    dest.clear();
    return;
  }
  Require(static_cast<size_t>(count) * 2);
  Platform::Utf16BytesToWide(Take(static_cast<size_t>(count) * 2), count, dest);
}

}  // namespace SmartData
