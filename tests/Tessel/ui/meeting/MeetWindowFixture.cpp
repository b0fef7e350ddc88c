#include "MeetWindowFixture.h"

#include "Common/com/ComManager.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "support/TestSupport.h"

namespace MeetWindowTest {

using htmlayout::dom::element;

namespace {

typedef UI::MeetClosedT<UI::UiData> MeetClosed;

std::vector<MeetClosed>& Closed() {
  static std::vector<MeetClosed> closed;
  return closed;
}

// Seen first among the core's handlers, and left to them.
void WatchClosedMeetings(Tessel* core) {
  static const bool added = [core] {
    core->Events().Add<MeetClosed>(Core::EventRegistry::Stage::kCore, [](SmartData::IData* data, LRESULT&) {
      if (const auto* closed = dynamic_cast<const MeetClosed*>(data)) Closed().push_back(*closed);
      return FALSE;
    });
    return true;
  }();
  (void)added;
}

}  // namespace

TestPage::TestPage(CMeetView& view, int type) : CMeetPage(view), type_(type) {
  Create(view.m_hWnd, RECT{0, 0, 40, 40});
  Register();
}

TestPage::~TestPage() { Unregister(); }

BOOL TestPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  if (message == WM_DESTROY) Unregister();
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

int TestPage::SavePageState(std::string& out) {
  out = state;
  return state.empty() ? 0 : 1;
}

BOOL TestPage::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  events.push_back(type);
  if (const auto* save = dynamic_cast<UI::SaveContextT<UI::UiData>*>(event)) paths.push_back(save->path);
  if (const auto* reload = dynamic_cast<UI::ReloadContextT<UI::UiData>*>(event)) paths.push_back(reload->path);
  if (onEvent) onEvent(type);
  if (type != claims) return FALSE;
  if (handled) *handled = 1;
  result = 0;
  return TRUE;
}

void Fixture::SetUp() {
  MeetMgrFixture::SetUp();
  LogIn(L"lin");
  meeting_.Silence(true);
  WatchClosedMeetings(core_);
  Closed().clear();
  ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  Platform::SetDialogHook([this](const Platform::DialogRequest& request) -> INT_PTR {
    if (request.kind != L"MessageBox") return IDCANCEL;
    std::lock_guard<std::mutex> hold(questionsLock_);
    questions_.push_back(request.text);
    questionThreads_.push_back(GetCurrentThreadId());
    return answer_;
  });
}

void Fixture::TearDown() {
  if (frame_ && IsWindow(frame_)) CloseWindow();
  Platform::SetDialogHook(nullptr);
  CCom_Manager::IO_ReleaseManager();
  MeetMgrFixture::TearDown();
  Platform::SetClock(nullptr);
  clock_.reset();
}

int Fixture::AddMeeting(int kind, int role, const std::wstring& name) {
  TestServers::DirectoryMeeting meeting;
  meeting.info.name = name;
  meeting.info.kind = static_cast<int16_t>(kind);
  const std::wstring self = std::to_wstring(kSelf);
  // The first master is the meeting's master; the others assist; the members list the rest.
  if (role == MeetRoles::kMaster) meeting.info.masters = self + L"|7";
  if (role == MeetRoles::kAssistant) meeting.info.masters = L"7|" + self;
  if (role == MeetRoles::kMember) meeting.info.members = self;
  if (role != MeetRoles::kMaster && role != MeetRoles::kAssistant) meeting.info.masters = L"7";
  const bool own = kind == MeetRoles::kPrivate;
  const Netlib::SocketAddress mcu = own ? meeting_.McuAddress() : meeting_.McuNetwireAddress();
  const Netlib::SocketAddress audio = own ? meeting_.AudioAddress() : meeting_.AudioNetwireAddress();
  const Netlib::SocketAddress video = own ? meeting_.VideoAddress() : meeting_.VideoNetwireAddress();
  meeting.info.server_entry = L"<R><Entry mcu_addr=\"" + Platform::Utf8ToWide(mcu.ToString()) + L"\" audio_addr=\"" +
                              Platform::Utf8ToWide(audio.ToString()) + L"\" video_addr=\"" +
                              Platform::Utf8ToWide(video.ToString()) + L"\"/></R>";
  return directory.AddMeeting(meeting);
}

HWND Fixture::Open(int kind, int role) {
  const int joins = meeting_.Joins();
  if (!OpenMeeting(AddMeeting(kind, role))) return nullptr;
  if (!CoreTest::PumpUntil([&] { return meeting_.Joins() > joins; })) return nullptr;
  return frame_;
}

HWND Fixture::OpenMeeting(int meetingId) {
  frame_ = CMeetFrame::OpenFrame(nullptr, meetingId, 0, nullptr, SW_HIDE);
  if (!frame_) return nullptr;
  // The page is made once the window's creation has been posted on.
  CoreTest::PumpUntil([&] { return View().StartPage().m_hWnd != nullptr; });
  CoreTest::Pump();
  return frame_;
}

CMeetView& Fixture::View() const {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame_, L"ATL.CWindowImpl"));
  return dynamic_cast<CMeetFrame*>(object)->GetView();
}

element Fixture::Find(const char* id) const { return View().GetRootElement().find_first("[id='%s']", id); }

std::wstring Fixture::Body(const char* attribute) const {
  return View().GetRootElement().find_first("body").attribute(attribute);
}

LRESULT Fixture::Deliver(MEET::MeetData& record, int sender, int extra, int* answer, int meeting) {
  FillMeetHeader(sender, extra, meeting < 0 ? MeetingId() : meeting, &record);
  return Deliver(static_cast<SmartData::IData&>(record), answer);
}

LRESULT Fixture::Deliver(SmartData::IData& event, int* answer) {
  int ignored = 0;
  const LRESULT result = core_->PerformData(View().m_hWnd, &event, answer ? answer : &ignored);
  CoreTest::Pump();
  return result;
}

LRESULT Fixture::Command(const char* id, int code) {
  HtmlCommandRecord record{};
  record.window = View().m_hWnd;
  record.code = code;
  const std::wstring text = Platform::Utf8ToWide(id);
  text.copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
  record.element = Find(id);
  const LRESULT result = SendMessageW(View().m_hWnd, WM_HTMLCOMMAND, static_cast<WPARAM>(code),
                                      reinterpret_cast<LPARAM>(&record));
  CoreTest::Pump();
  return result;
}

void Fixture::Join(int chairman, int mode, const std::vector<Member>& members, int micCount) {
  MEET::MemberJoinAckT<MEET::MeetData> ack;
  ack.chairman = chairman;
  ack.mic_count = micCount;
  ack.meet_mode = mode;
  for (const Member& m : members) {
    MEET::MeetMemberT<SmartData::IData> record;
    record.user_id = m.id;
    record.role = static_cast<int16_t>(m.role);
    record.mic_slot = m.mic;
    record.name = m.name.empty() ? L"user " + std::to_wstring(m.id) : m.name;
    record.account = L"account" + std::to_wstring(m.id);
    ack.members.push_back(record);
  }
  Deliver(ack, 0, kSelf);
}

void Fixture::Change(int chairman, int mode, const std::vector<int>& holders, int micCount) {
  MEET::MeetChangedT<MEET::MeetData> changed;
  changed.chairman = chairman;
  changed.mic_count = micCount;
  changed.meet_mode = mode;
  changed.mic_holders = holders;
  Deliver(changed, 0);
}

std::vector<MeetClosed> Fixture::TakeClosed() {
  CoreTest::Pump();
  std::vector<MeetClosed> taken;
  taken.swap(Closed());
  return taken;
}

std::vector<std::wstring> Fixture::TakeQuestions() {
  std::lock_guard<std::mutex> hold(questionsLock_);
  std::vector<std::wstring> taken;
  taken.swap(questions_);
  return taken;
}

std::vector<DWORD> Fixture::QuestionThreads() {
  std::lock_guard<std::mutex> hold(questionsLock_);
  return questionThreads_;
}

void Fixture::UseManualClock() {
  clock_ = std::make_unique<Platform::ManualClock>(Platform::GetClock().NowMs());
  Platform::SetClock(clock_.get());
}

void Fixture::Advance(uint64_t ms) {
  while (ms > 0) {
    const uint64_t step = ms < 1000 ? ms : 1000;
    clock_->Advance(step);
    ms -= step;
    CoreTest::Pump();
  }
}

// Slowly, ten times real time, so a window's end moves the clock by little more than its wait.
void Fixture::WhileClockMoves(const std::function<void()>& f) { CoreTest::WhileClockMoves(clock_.get(), f, 1); }

void Fixture::CloseWindow() {
  WhileClockMoves([&] {
    core_->CloseFrame(frame_);
    CoreTest::PumpUntil([&] { return !IsWindow(frame_); });
  });
  frame_ = nullptr;
}

}  // namespace MeetWindowTest
