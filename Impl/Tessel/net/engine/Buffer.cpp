#include "Tessel/net/engine/Buffer.h"

namespace Netlib {

DWORD TotalBufferLength(const BufferList& buffers) {
  DWORD total = 0;
  for (const Buffer& buffer : buffers) total += buffer.length;
  return total;
}

}  // namespace Netlib
