#include "Tessel/net/codec/SmartData.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Platform/kernel/CodePages.h"

namespace SmartData {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are copied from memory as little-endian");

void ThrowReaderError() { throw std::runtime_error("Exception:BinaryReader Error"); }

void IReader::ReadString(std::wstring& dest) {
  uint32_t count = 0;
  std::memcpy(&count, Take(sizeof count), sizeof count);
  if (count == 0) {
    dest.clear();
    return;
  }
  // Take checks the units are there before the text is sized for them.
  Platform::Utf16BytesToWide(Take(static_cast<size_t>(count) * 2), count, dest);
}

}  // namespace SmartData
