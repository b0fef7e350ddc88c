#include "Platform/kernel/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

class GlobalBlock : public KernelObject {
 public:
  GlobalBlock(void* memory, SIZE_T size) : memory_(memory), size_(size) {}
  ~GlobalBlock() override { free(memory_); }
  void* memory() const { return memory_; }
  SIZE_T size() const { return size_; }

 private:
  void* memory_;
  SIZE_T size_;
};

}  // namespace
}  // namespace Platform

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  void* memory = (flags & GMEM_ZEROINIT) ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return Platform::RegisterHandle(std::make_shared<Platform::GlobalBlock>(memory, bytes));
}

LPVOID GlobalLock(HGLOBAL block) {
  auto object = Platform::LookupHandleAs<Platform::GlobalBlock>(block);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object->memory();
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!Platform::LookupHandleAs<Platform::GlobalBlock>(block)) SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;  // as on Windows: no lock count remains
}

SIZE_T GlobalSize(HGLOBAL block) {
  auto object = Platform::LookupHandleAs<Platform::GlobalBlock>(block);
  return object ? object->size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!Platform::LookupHandleAs<Platform::GlobalBlock>(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  CloseHandle(block);
  return nullptr;
}
