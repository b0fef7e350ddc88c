// Opens the client's log on the recording log library of the logging tests and reads back the
// records it was handed.
#pragma once

#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

class RecordedLog {
 public:
  struct Record {
    int level;
    std::wstring function;
    std::wstring text;
  };

  RecordedLog() {
    const std::wstring path = Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RecordingLog.dll");
    module_ = LoadLibraryW(path.c_str());
    if (!module_) return;
    Call<void (*)()>("RecordingReset")();
    CLogHelper::OpenLog(path.c_str(), L"", 8);
  }
  ~RecordedLog() {
    CLogHelper::CloseLog();
    if (module_) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }

  std::vector<Record> Records() const {
    std::vector<Record> records;
    const int count = Call<int (*)()>("RecordingCount")();
    for (int i = 0; i < count; ++i) {
      records.push_back({Call<int (*)(int)>("RecordingLevel")(i), Call<const wchar_t* (*)(int)>("RecordingFunction")(i),
                         Call<const wchar_t* (*)(int)>("RecordingText")(i)});
    }
    return records;
  }
  // The records of one method whose text contains `part`.
  std::vector<Record> Find(const std::wstring& function, const std::wstring& part = L"") const {
    std::vector<Record> found;
    for (const Record& r : Records()) {
      if (r.function == function && r.text.find(part) != std::wstring::npos) found.push_back(r);
    }
    return found;
  }
  void Clear() { Call<void (*)()>("RecordingReset")(); }

 private:
  template <class F>
  F Call(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
};
