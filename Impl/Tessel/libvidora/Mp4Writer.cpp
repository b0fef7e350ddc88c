#include "Tessel/libvidora/Mp4Writer.h"

#include <atomic>

#include "Platform/kernel/Modules.h"

namespace Vidora {
namespace {

std::atomic<const Mp4Writer*> installed{nullptr};

template <class F>
bool Bind(HMODULE module, WORD ordinal, F* function) {
  FARPROC found = GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal)));
  *function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
  return *function != nullptr;
}

// Loaded once and kept for the life of the process, as a library bound at load time is.
const Mp4Writer* LibraryWriter() {
  static const Mp4Writer* writer = [] () -> const Mp4Writer* {
    static Mp4Writer bound{};
    HMODULE module = LoadLibraryW(L"libmp4file.v2.dll");
    if (!module) return nullptr;
    if (!Bind(module, 1, &bound.open) || !Bind(module, 2, &bound.close) || !Bind(module, 3, &bound.write)) {
      return nullptr;
    }
    return &bound;
  }();
  return writer;
}

}  // namespace

const Mp4Writer* CurrentMp4Writer() {
  const Mp4Writer* writer = installed.load();
  return writer ? writer : LibraryWriter();
}

void SetMp4Writer(const Mp4Writer* writer) { installed = writer; }

}  // namespace Vidora
