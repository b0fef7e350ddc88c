// The record of an overlapped operation. The caller owns it and keeps it alive until its
// completion has been dequeued; the layer writes the outcome into it before it queues the
// completion, so a record read back from the port already tells how the operation ended.
#pragma once

#include "Platform/kernel/WinTypes.h"

struct OVERLAPPED {
  ULONG_PTR Internal;      // Windows error number of the finished operation (0 on success)
  ULONG_PTR InternalHigh;  // bytes transferred
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    LPVOID Pointer;
  };
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;
