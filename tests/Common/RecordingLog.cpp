// A log library for tests: keeps every call it gets, readable through its own exports.
#include <deque>
#include <mutex>
#include <string>

namespace {

struct Record {
  int level;
  std::wstring function;
  std::wstring text;
};

std::mutex g_lock;
// A deque: the texts handed out stay where they are while other threads log.
std::deque<Record> g_records;
std::wstring g_parameter;
int g_initialCalls = 0;
int g_finallyCalls = 0;

}  // namespace

extern "C" {

int InitialLog(const wchar_t* parameter) {
  std::lock_guard<std::mutex> guard(g_lock);
  ++g_initialCalls;
  g_parameter = parameter ? parameter : L"";
  return 1;
}

int WriteLog(int level, const wchar_t* function, const wchar_t* text) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_records.push_back({level, function ? function : L"", text ? text : L""});
  return 1;
}

int FinallyLog() {
  std::lock_guard<std::mutex> guard(g_lock);
  ++g_finallyCalls;
  return 1;
}

void RecordingReset() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_records.clear();
  g_parameter.clear();
  g_initialCalls = g_finallyCalls = 0;
}

int RecordingCount() {
  std::lock_guard<std::mutex> guard(g_lock);
  return static_cast<int>(g_records.size());
}

// Copies of the record's texts stay valid until the next reset.
int RecordingLevel(int i) {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_records.at(i).level;
}
const wchar_t* RecordingFunction(int i) {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_records.at(i).function.c_str();
}
const wchar_t* RecordingText(int i) {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_records.at(i).text.c_str();
}
const wchar_t* RecordingParameter() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_parameter.c_str();
}
int RecordingInitialCalls() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_initialCalls;
}
int RecordingFinallyCalls() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_finallyCalls;
}
}
