#include "Common/LogDll.h"

CLogDll::CLogDll(const wchar_t* libraryName) : CDllProxyImpl(libraryName) {
  if (!IsLoaded()) return;
  initialLog_ = GetProcAs<InitialLogProc>("InitialLog");
  finallyLog_ = GetProcAs<FinallyLogProc>("FinallyLog");
  writeLog_ = GetProcAs<WriteLogProc>("WriteLog");
}

void CLogDll::Initial(const wchar_t* parameter) {
  if (initialLog_) initialLog_(parameter);
}

void CLogDll::Write(int level, const wchar_t* function, const wchar_t* text) {
  if (writeLog_) writeLog_(level, function, text);
}

void CLogDll::Final() {
  if (finallyLog_) finallyLog_();
  finallyLog_ = nullptr;
  writeLog_ = nullptr;
}
