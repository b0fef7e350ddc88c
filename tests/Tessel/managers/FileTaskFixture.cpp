#include "FileTaskFixture.h"


#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/managers/CTask_ShareFile.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "support/TestSupport.h"

namespace FileTasks {

namespace {

std::vector<Seen>* g_seen = nullptr;

// Each event is read as the type it is: the two text events are siblings, not one type.
template <class Event>
void RecordText(const Event& event, Seen& seen) {
  seen.code = event.target_id;
  seen.id = event.msg_id;
  seen.text = event.text;
}

Seen Record(UINT message, WPARAM wParam, LPARAM lParam) {
  Seen seen;
  seen.type = message;
  if (message == 2026) {
    seen.stage = static_cast<int>(wParam);
    seen.percent = static_cast<int>(lParam);
  } else if (message == UI::PlayFileT<UI::UiData>::kType) {
    auto* event = reinterpret_cast<UI::PlayFileT<UI::UiData>*>(wParam);
    seen.id = event->item_id;
    seen.path = event->path;
  } else if (message == UI::TaskProgressT<UI::UiData>::kType) {
    auto* event = reinterpret_cast<UI::TaskProgressT<UI::UiData>*>(wParam);
    seen.id = event->msg_id;
    seen.done = event->done;
    seen.total = event->total;
  } else if (message == UI::AppendMessageT<UI::UiData>::kType) {
    RecordText(*reinterpret_cast<UI::AppendMessageT<UI::UiData>*>(wParam), seen);
  } else if (message == UI::SendMessageT<UI::UiData>::kType) {
    RecordText(*reinterpret_cast<UI::SendMessageT<UI::UiData>*>(wParam), seen);
  } else if (message == UI::TaskCompleteT<UI::UiData>::kType) {
    auto* event = reinterpret_cast<UI::TaskCompleteT<UI::UiData>*>(wParam);
    seen.id = event->text;
    seen.code = event->result;
  } else if (message == UI::SharePageT<UI::UiData>::kType) {
    auto* event = reinterpret_cast<UI::SharePageT<UI::UiData>*>(wParam);
    seen.values[0] = event->value1;
    seen.values[1] = event->value2;
    seen.values[2] = event->value3;
    seen.path = event->path;
    seen.url = event->url;
    seen.code = event->code;
  }
  return seen;
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool recorded = message == 2026 || message == UI::PlayFileT<UI::UiData>::kType ||
                        message == UI::TaskProgressT<UI::UiData>::kType ||
                        message == UI::AppendMessageT<UI::UiData>::kType ||
                        message == UI::SendMessageT<UI::UiData>::kType || message == UI::SharePageT<UI::UiData>::kType ||
                        message == UI::TaskCompleteT<UI::UiData>::kType;
  if (!recorded || !g_seen) return DefWindowProcW(window, message, wParam, lParam);
  g_seen->push_back(Record(message, wParam, lParam));
  if (message != 2026 && lParam) *reinterpret_cast<int*>(lParam) = 1;
  return 1;
}

// One writable settings file for the whole program.
void AddSettings() {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"domain\"/><Section value=\"config\"/></Root>");
    return GetAppConfig()->AddFile(W(path).c_str(), L"", 0);
  }();
  ASSERT_TRUE(added);
}

}  // namespace

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }
std::string N(const std::wstring& text) { return Platform::WideToUtf8(text); }

std::string FileTaskTest::ServerFolder() {
  const std::string folder = TestEnv::Root() + "/fileserver";
  TestEnv::WriteFile(folder + "/.keep", "");
  return folder;
}

void FileTaskTest::SetUp() {
  ASSERT_TRUE(ftp_.Running());
  http_.ServeFolder(ftp_.Folder());
  AddSettings();
  SetConfig(L"domain", L"file", W(ftp_.Host()).c_str());
  SetConfig(L"config", L"file_protocol", L"");
  Platform::SetModuleFolder(W(ProgramFolder()));
  Netlib::TaskEngine::Instance().Start(0);
  WireClient();
  core_ = Tessel::Instance()->Create();
  ASSERT_NE(core_, nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecorderProc;
  wc.lpszClassName = L"FileTaskRecorder";
  RegisterClassExW(&wc);
  window_ = CreateWindowExW(0, L"FileTaskRecorder", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  g_seen = &seen_;
}

std::string FileTaskTest::ProgramFolder() const { return TestEnv::TestBinDir() + "/Tessel/managers/"; }

void FileTaskTest::TearDown() {
  g_seen = nullptr;
  if (IsWindow(window_)) DestroyWindow(window_);
  Tessel::Instance()->CloseFrame(nullptr);
  if (IsWindow(core_)) DestroyWindow(core_);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  Netlib::TaskEngine::Instance().Stop();
  Platform::SetModuleFolder(L"");
}

bool FileTaskTest::PumpUntil(const std::function<bool()>& pred) {
  return TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return pred();
  });
}

std::vector<Seen> FileTaskTest::Of(UINT type) const {
  std::vector<Seen> of;
  for (const Seen& seen : seen_)
    if (seen.type == type) of.push_back(seen);
  return of;
}

std::vector<int> FileTaskTest::Stages() const {
  std::vector<int> stages;
  for (const Seen& seen : Of(kStage)) stages.push_back(seen.stage);
  return stages;
}

void FileTaskTest::SetConfig(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  GetAppConfig()->SetString(section, key, value);
}

std::string FileTaskTest::UserFile(const std::string& name, const std::string& contents) const {
  const std::string path = TestEnv::Root() + "/home/Documents/" + name;
  TestEnv::WriteFile(path, contents);
  return path;
}

std::string FileTaskTest::ServerFile(const std::string& path, const std::string& contents) const {
  TestEnv::WriteFile(ftp_.Folder() + path, contents);
  return ftp_.Folder() + path;
}

Seen FileTaskTest::Share(int shareType, const std::string& file, int pollLimit) {
  typedef Netlib::TaskImpl<CTask_ShareFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> ShareTask;
  const UINT sharePage = UI::SharePageT<UI::UiData>::kType;
  ShareTask* task = new ShareTask();
  EXPECT_TRUE(task->Init(window_, 11, shareType, 33, W(file), L""));
  task->SetPollLimit(pollLimit);
  task->Execute(0);
  EXPECT_TRUE(PumpUntil([&] { return Has(sharePage); }));
  EXPECT_EQ(Of(sharePage).size(), 1u);
  return Has(sharePage) ? Of(sharePage)[0] : Seen();
}

std::string FileTaskTest::Uploaded(const Seen& page, bool packed) {
  const std::string path = Match(page.url).second;
  if (path.empty()) return "?";
  const std::string stored = TestEnv::ReadFile(ftp_.Folder() + path);
  if (!packed) return stored;
  const std::string copy = TestEnv::Root() + "/member/" + std::to_string(++unpacked_) + ".zip";
  TestEnv::WriteFile(copy, stored);
  std::wstring out;
  return UnpackReceivedFile(W(copy), out) == 0 ? TestEnv::ReadFile(N(out)) : "?";
}

namespace {

const char kWordCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

bool AllOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

// "<protocol>://127.0.0.1/uploaddatadir/<date, 10 of 0-9 and ->/<36 of 0-9, A-F and ->.<word>"
std::pair<std::string, std::string> FileTaskTest::Match(const std::wstring& url) const {
  const std::string text = N(url);
  const std::string server = "://" + ftp_.Host();
  const size_t scheme = text.find(server + "/uploaddatadir/");
  if (scheme == std::string::npos || scheme == 0 || !AllOf(text.substr(0, scheme), kWordCharacters)) return {};
  const std::string path = text.substr(scheme + server.size());
  const size_t dot = path.find('.', 26);
  if (path.size() < 26 + 36 || path[25] != '/' || dot != 26 + 36) return {};
  if (!AllOf(path.substr(15, 10), "0123456789-") || !AllOf(path.substr(26, 36), "0123456789ABCDEF-") ||
      !AllOf(path.substr(dot + 1), kWordCharacters)) {
    return {};
  }
  return {text.substr(0, scheme), path};
}

std::string FileTaskTest::Temp(const std::string& name) const { return N(GetTempFolder()) + name; }

}  // namespace FileTasks
