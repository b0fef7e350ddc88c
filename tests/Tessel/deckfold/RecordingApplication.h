// A presentation application of the test's own, created in place of the office area's while the
// object lives (it is registered in the process, which CoCreateInstance asks first): it records
// every call with its arguments as text, writes the target SaveAs names, and answers as the test
// arranged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ole/OleControls.h"

struct RecordedCall {
  DISPID id;
  WORD flags;
  std::vector<std::wstring> arguments;
  bool operator==(const RecordedCall& other) const {
    return id == other.id && flags == other.flags && arguments == other.arguments;
  }
};

class RecordingApplication {
 public:
  RecordingApplication();
  ~RecordingApplication();
  RecordingApplication(const RecordingApplication&) = delete;
  RecordingApplication& operator=(const RecordingApplication&) = delete;

  std::vector<RecordedCall> Calls() const;
  // That member answers E_FAIL (after it was recorded).
  void FailAt(DISPID id);
  // SaveAs succeeds without writing anything.
  void WriteNothing();
  // SaveAs waits until Release; WaitsInSaveAs tells it is there.
  void HoldSaveAs();
  bool WaitsInSaveAs() const;
  void Release();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

std::ostream& operator<<(std::ostream& out, const RecordedCall& call);
