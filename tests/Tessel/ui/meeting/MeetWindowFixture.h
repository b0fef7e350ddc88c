// A meeting window on the client's state: a core logged in as "lin" (user 42; "ann" is 7, "bo" 4)
// against the directory test server, the meeting in the directory at a silent meeting server
// (it takes the window's join and every frame the window sends and answers nothing), and the
// window opened as the meeting manager opens it. A test tells the window the meeting's records
// itself, as the core delivers them, and reads what the window sent, showed and asked.
//
// TestPage is a page of any type a test adds to the window, recording what reaches it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/managers/MeetMgrFixture.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/framework/HTMLSkin.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "servers/meeting/MeetingServer.h"

namespace MeetWindowTest {

class TestPage : public CMeetPage {
 public:
  // A child window of the meeting window's view, registered with its client until its window
  // goes (with the meeting window), so the test may keep the object longer.
  TestPage(CMeetView& view, int type);
  ~TestPage() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  int GetPageType() const override { return type_; }
  HWND GetHwnd() override { return m_hWnd; }
  int SavePageState(std::string& out) override;
  void LoadPageState(std::string text) override { loaded.push_back(text); }

  // The event types that reached the page, in order, and the paths of SaveContext/ReloadContext.
  std::vector<UINT> events;
  std::vector<std::wstring> paths;
  std::vector<std::string> loaded;
  std::vector<int> micHolders;  // the members of the MicHolderChanged events, in order
  std::string state;  // what SavePageState writes (nothing while empty)
  UINT claims = 0;    // the page sets the handled flag for this type
  std::function<void(UINT)> onEvent;
  int audioPackets = 0;
  void OnAudioPacket(const char*, int, int* handled) override {
    ++audioPackets;
    *handled = 0;
  }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  int type_;
};

// A member of the join's answer.
struct Member {
  Member(int user, int memberRole, int micSlot = -1, std::wstring shown = std::wstring())
      : id(user), role(memberRole), mic(micSlot), name(std::move(shown)) {}
  int id;
  int role;
  int mic;
  std::wstring name;
};

class Fixture : public MeetMgrFixture {
 protected:
  static constexpr int kSelf = kOwnId;
  static constexpr int kAnn = 7;
  static constexpr int kBo = 4;

  void SetUp() override;
  void TearDown() override;

  // A meeting of that kind in the directory at the meeting server (or at `at`), whose lists give
  // the user `role` (0 guest, 1 member, 2 assistant, 3 master); its id.
  int AddMeeting(int kind, int role, const std::wstring& name = L"Physics",
                 const TestServers::MeetingServer* at = nullptr);
  // Opens the meeting window as the meeting manager does (hidden) and pumps until it joined the
  // meeting server; null when no window was made.
  HWND Open(int kind, int role = MeetRoles::kMember);
  // The same for a meeting already added, without waiting for a join.
  HWND OpenMeeting(int meetingId);
  HWND Frame() const { return frame_; }
  CMeetView& View() const;
  int MeetingId() const { return static_cast<int>(View().GetConnectInfo().meetId); }
  htmlayout::dom::element Find(const char* id) const;
  std::wstring Body(const char* attribute) const;

  // A record as the core delivers the meeting server's: its header from `sender` to `extra` in
  // the window's meeting (or `meeting`).
  LRESULT Deliver(MEET::MeetData& record, int sender, int extra = 0, int* answer = nullptr, int meeting = -1);
  // A client event to the window.
  LRESULT Deliver(SmartData::IData& event, int* answer = nullptr);
  // An HTML command of `code` as the page sends it for the element of that id (an id the page
  // lacks has no element).
  LRESULT Command(const char* id, int code);
  // The join's answer, and the meeting's change, as the meeting server sends them; the change
  // events they post are delivered before these return.
  void Join(int chairman, int mode, const std::vector<Member>& members, int micCount = 3);
  void Change(int chairman, int mode, const std::vector<int>& holders, int micCount = 3);
  // The frames of that record the window sent the meeting server, in order.
  template <class Record>
  std::vector<Record> Sent() const;
  std::vector<std::string> SentFrames() const { return meeting_.FramesFrom(kSelf); }

  // What the windows told the core as they closed, since the last call.
  static std::vector<UI::MeetClosedT<UI::UiData>> TakeClosed();

  // The questions asked since the last call, each answered with `answer_`; the threads they were
  // asked on.
  std::vector<std::wstring> TakeQuestions();
  std::vector<DWORD> QuestionThreads();
  int answer_ = IDOK;

  // From now on the manual clock; Advance moves it on in steps of at most a second, pumping after
  // each, so every timer fires once per period. WhileClockMoves runs `f` while the clock moves on
  // by itself (the window's end waits 100 ms on it).
  void UseManualClock();
  void Advance(uint64_t ms);
  void WhileClockMoves(const std::function<void()>& f);
  // Closes the frame as the core does, and pumps until its window is gone.
  void CloseWindow();

  // Goes after the meeting server, whose thread reads the installed clock until it is joined.
  std::unique_ptr<Platform::ManualClock> clock_;
  TestServers::MeetingServer meeting_;

 private:
  HWND frame_ = nullptr;
  std::mutex questionsLock_;
  std::vector<std::wstring> questions_;
  std::vector<DWORD> questionThreads_;
};

// A side window's view behind its frame window; null for another window.
template <class View>
View* ViewOf(HWND frame) {
  auto* skin = dynamic_cast<typename View::Frame*>(htmlayout::CHTMLSkinBase::FromWindow(frame));
  return skin ? &skin->GetView() : nullptr;
}

template <class Record>
std::vector<Record> Fixture::Sent() const {
  std::vector<Record> sent;
  for (const std::string& frame : SentFrames()) {
    Record record;
    if (frame.size() < 8 || (static_cast<uint8_t>(frame[6]) | static_cast<uint8_t>(frame[7]) << 8) != Record::kType)
      continue;
    if (MEET::LoadData(record, frame.data(), frame.size())) sent.push_back(record);
  }
  return sent;
}

}  // namespace MeetWindowTest
