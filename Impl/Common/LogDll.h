// The binding of the log library: its three operations, each absent when not exported.
#pragma once

#include "Common/DllProxy.h"
#include "Common/LogLibrary.h"

class CLogDll : public CDllProxyImpl {
 public:
  explicit CLogDll(const wchar_t* libraryName);

  void Initial(const wchar_t* parameter);
  bool CanWrite() const { return writeLog_ != nullptr; }
  void Write(int level, const wchar_t* function, const wchar_t* text);
  // Called once, before the destructor unloads the library.
  void Final();

 private:
  InitialLogProc initialLog_ = nullptr;
  WriteLogProc writeLog_ = nullptr;
  FinallyLogProc finallyLog_ = nullptr;
};
