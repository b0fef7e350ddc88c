#include "Common/BufferList.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "Common/LogHelper.h"
#include "Common/SysSection.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Processes.h"

namespace {

const int kHeaderBytes = 8;
const int kSpareBytes = 5;

// A buffer is its header {u32 size, u32 0}, the data, and a few spare bytes after it.
char* NewBuffer(int size) {
  char* buffer = new (std::nothrow) char[static_cast<size_t>(size) + kHeaderBytes + kSpareBytes];
  if (!buffer) {
    CLogHelper::Log(1, L"CPub_BufferList::Alloc()", L"allocation of %d bytes failed", size);
    ExitProcess(ERROR_NOT_ENOUGH_MEMORY);
  }
  const uint32_t header[2] = {static_cast<uint32_t>(size), 0};
  memcpy(buffer, header, sizeof header);
  return buffer;
}

uint32_t SizeOf(const char* buffer) {
  uint32_t size;
  memcpy(&size, buffer, sizeof size);
  return size;
}

char* DataOf(char* buffer) { return buffer + kHeaderBytes; }
char* BufferOf(char* data) { return data - kHeaderBytes; }

}  // namespace

CPub_BufferList::CPub_BufferList(bool lockable, int largeSize) {
  for (int i = 0; i < kClassCount; ++i) {
    const int size = kClassStep * (i + 1);
    classes_[i] = new SizeClass{size, 30 - (2 * size) / kClassStep, lockable ? new CSysSection(TRUE) : nullptr, {}};
  }
  if (largeSize > kLargestPooled) large_ = new SizeClass{largeSize, 30, lockable ? new CSysSection(TRUE) : nullptr, {}};
  if (lockable) listLock_ = new CSysSection(FALSE);
}

CPub_BufferList::~CPub_BufferList() {
  {
    CAutoLockEx whole(listLock_, listLock_ != nullptr);
    for (SizeClass* sizeClass : classes_) Destroy(sizeClass);
    if (large_) Destroy(large_);
  }
  delete listLock_;
}

void CPub_BufferList::Destroy(SizeClass* sizeClass) {
  {
    CAutoLockEx guard(sizeClass->lock, sizeClass->lock != nullptr);
    for (char* buffer : sizeClass->free) delete[] buffer;
    sizeClass->free.clear();
  }
  delete sizeClass->lock;
  delete sizeClass;
}

CPub_BufferList::SizeClass* CPub_BufferList::ClassFor(int length) const {
  if (length > kLargestPooled) return large_ && length <= large_->size ? large_ : nullptr;
  const int index = length < 1 ? 0 : (length + kClassStep - 1) / kClassStep - 1;
  return classes_[index];
}

char* CPub_BufferList::Alloc(int length) {
  SizeClass* sizeClass = ClassFor(length);
  char* buffer = sizeClass ? AllocFrom(*sizeClass) : NewBuffer(length);
  return DataOf(buffer);
}

char* CPub_BufferList::AllocFrom(SizeClass& sizeClass) {
  if (sizeClass.lock) {
    CAutoLock guard(sizeClass.lock);
    if (!sizeClass.free.empty()) {
      char* buffer = sizeClass.free.front();
      sizeClass.free.pop_front();
      return buffer;
    }
  }
  return NewBuffer(sizeClass.size);
}

void CPub_BufferList::Free(char* data) {
  if (!data) return;
  char* buffer = BufferOf(data);
  const uint32_t size = SizeOf(buffer);
  SizeClass* sizeClass = nullptr;
  if (size <= static_cast<uint32_t>(kLargestPooled) && size % kClassStep == 0 && size > 0)
    sizeClass = classes_[size / kClassStep - 1];
  else
    sizeClass = large_;
  if (!sizeClass) {
    delete[] buffer;
    return;
  }
  ReturnTo(*sizeClass, buffer);
}

void CPub_BufferList::ReturnTo(SizeClass& sizeClass, char* buffer) {
  if (sizeClass.lock && SizeOf(buffer) == static_cast<uint32_t>(sizeClass.size)) {
    CAutoLock guard(sizeClass.lock);
    // Up to the keep limit plus one: the limit is checked before the buffer joins.
    if (static_cast<int>(sizeClass.free.size()) <= sizeClass.keep) {
      sizeClass.free.push_back(buffer);
      return;
    }
  }
  delete[] buffer;
}

int CPub_BufferList::PooledCount(int length) const {
  SizeClass* sizeClass = ClassFor(length);
  if (!sizeClass || !sizeClass->lock) return 0;
  CAutoLock guard(sizeClass->lock);
  return static_cast<int>(sizeClass->free.size());
}
