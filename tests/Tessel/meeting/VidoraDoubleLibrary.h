// The recording library double (VidoraDouble.cpp), loaded the way the recorder loads a library,
// and its call log.
#pragma once

#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Modules.h"
#include "support/TestSupport.h"

class VidoraDoubleLibrary {
 public:
  VidoraDoubleLibrary() : path_(Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Tessel/meeting/VidoraDouble.dll")) {
    module_ = LoadLibraryW(path_.c_str());
    if (module_) Reset(false);
  }
  ~VidoraDoubleLibrary() {
    if (module_) FreeLibrary(module_);
  }
  VidoraDoubleLibrary(const VidoraDoubleLibrary&) = delete;
  VidoraDoubleLibrary& operator=(const VidoraDoubleLibrary&) = delete;

  const wchar_t* Path() const { return path_.c_str(); }
  bool Loaded() const { return module_ != nullptr; }
  // Empties the log; creation fails from now on when asked to.
  void Reset(bool failCreate) {
    reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(module_, "VidoraDoubleReset")))(failCreate);
  }
  std::string Calls() const {
    return reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(module_, "VidoraDoubleCalls")))();
  }

 private:
  std::wstring path_;
  HMODULE module_ = nullptr;
};
