// Outgoing data: byte arrays held with shared ownership, so that a send keeps them alive until it
// has completed without copying them.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_array.hpp>
#include <vector>

#include "Platform/kernel/WinTypes.h"

namespace Netlib {

struct Buffer {
  Buffer() = default;
  Buffer(boost::shared_array<char> bytes, DWORD size) : data(std::move(bytes)), length(size) {}

  boost::shared_array<char> data;
  DWORD length = 0;
};

typedef std::vector<Buffer> BufferList;

// Told the id of a send task before its data leaves (on loopback the answer can come first).
using SendStarting = boost::function<void(int taskId)>;

DWORD TotalBufferLength(const BufferList& buffers);

}  // namespace Netlib
