// The meeting window (frame kind 1004): the classroom of one meeting, found again by its meeting
// id. It is at the same time the HTML view of the meeting frame and the meeting's client, so it
// holds the links, the roster and the meeting state, and every client operation that asks for
// its notify window gets this window. It places its pages into the elements of its page file,
// connects when its page is made, turns the meeting's records and the client's events into
// changes of its own page and offers what it leaves to its pages, one at a time.
//
// The pages are members, declared in the order of the page table; a page joins by its member,
// its row in the table (MakePageTable) and, where the window acts on its behalf, its handlers in
// the dispatch tables (MeetViewDispatch.cpp). An element of the page file whose page is not
// built stays empty.
//
// User-interface thread only, but for the reload task's questions (AskFromTask).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/VidoraImpl.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/meeting/MeetPage_CameraShare.h"
#include "Tessel/ui/meeting/MeetPage_Chat.h"
#include "Tessel/ui/meeting/MeetPage_BoardShare.h"
#include "Tessel/ui/meeting/MeetPage_DocShare.h"
#include "Tessel/ui/meeting/MeetPage_MemberTree.h"
#include "Tessel/ui/meeting/MeetPage_MemberVideo.h"
#include "Tessel/ui/meeting/MeetPage_PPTCastShare.h"
#include "Tessel/ui/meeting/MeetPage_Question.h"
#include "Tessel/ui/meeting/MeetPage_ScreenShare.h"
#include "Tessel/ui/meeting/MeetPage_StartPage.h"
#include "Tessel/ui/meeting/MeetPage_Wave.h"

class CMeetShareContainer;

class CMeetView : public htmlayout::CHTMLView<CMeetView>, public MEET::CMeetClient, public MEET::CVidoraImpl {
 public:
  static constexpr int kFrameKind = FrameKind::kMeeting;

  // The control ids of the pages' windows; the start page and the question page are told apart.
  enum PageControl : UINT {
    kMemberVideoControl = 0,
    kChatControl = 0,
    kMemberListControl = 0,
    kWaveControl = 1518,
    kDocShareControl = 1515,
    kWhiteboardControl = 1516,
    kCameraControl = 1511,
    kDesktopControl = 1510,
    kPptControl = 1517,
    kStartPageControl = 1519,
    kQuestionControl = 1520,
  };
  // One row of the page table: the element of the page file, its page, the window's control id.
  struct PageRow {
    const char* element;
    CMeetPage* page;
    UINT controlId;
  };

  // The window's timers.
  enum : UINT_PTR {
    kTickTimer = 1500,
    kCloseTimer = 2100,
    kConnectTimer = 2102,
    kClockTimer = 2104,
    kPrivateChairTimer = 5001
  };
  static constexpr UINT kTickMs = 1000;
  static constexpr UINT kCloseMs = 10000;
  // Sent by the reload task from an engine thread: wParam the language key of an OK/Cancel
  // question, asked over the frame; the result is the button pressed.
  static constexpr UINT kMsgAskFromTask = 4331;
  // The microphone level before the user sets one.
  static constexpr int kDefaultMicLevel = 204;

  CMeetView();
  ~CMeetView() override;

  // A meeting whose information cannot be loaded gets no window.
  BOOL Init(int meetingId, int, const wchar_t*);
  int GetFrameKey1() const override { return static_cast<int>(GetConnectInfo().meetId); }
  // Asks the meeting manager for the meeting's connection record and hands it to the client;
  // false (the client left as it was) when the meeting cannot be joined.
  bool LoadMeetInfo(int meetingId);

  std::wstring GetHtmlFile() const override;
  std::wstring GetCaption() const override;
  HWND GetNotifyWindow() override { return m_hWnd; }
  void OnNetState(int state) override { SetNetState(state); }
  // Share requests from outside (MeetViewRequests.cpp): a local file or a file of the meeting's
  // file server becomes a page of the document share page; a web address and a page list are
  // taken and left.
  void OnShareLocal(const wchar_t* file) override;
  void OnShareFile(const wchar_t* url) override;
  void OnShareUrl(const wchar_t*) override {}
  void OnSharePageXml(const wchar_t*) override {}

  // The body attributes "role" and "host", and the link state on "CTRL_NETSTATE" ("vl").
  void SetRole(int role);
  void SetHost(int userId);
  void SetNetState(int state);
  // Chairman or not, the layout shown; the chairman sends it to the meeting too.
  void SetLayout(int layout);
  // Level 0-255; the client's microphone (speaker) gets 0 while muted.
  void SetMicVolume(int level, bool mute);
  void SetSpeakerVolume(int level, bool mute);

  bool Joined() const { return joined_ != 0; }
  // Ticks of the one-second timer since the first connect.
  int Ticks() const { return ticks_; }
  int PartnerId() const { return partnerId_; }
  int Layout() const { return layoutNumber_; }
  const std::vector<int>& Applicants() const { return applicants_; }
  CMeetPage_StartPage& StartPage() { return startPage_; }
  CMeetPage_MemberVideo& MemberVideo() { return memberVideo_; }
  CMeetPage_Chat& ChatPage() { return chat_; }
  CMeetPage_Wave& Wave() { return wavePage_; }
  CMeetPage_MemberTree& MemberTree() { return memberTree_; }
  CMeetPage_CameraShare& CameraShare() { return cameraShare_; }
  CMeetPage_ScreenShare& ScreenShare() { return screenShare_; }
  CMeetPage_Question& QuestionPage() { return questionPage_; }
  CMeetPage_PPTCastShare& PptCastPage() { return pptCastPage_; }
  CMeetPage_DocShare& DocSharePage() { return docShare_; }
  CMeetPage_BoardShare& BoardSharePage() { return boardShare_; }
  // The registered page of that type whose window exists; null when there is none.
  CMeetPage* FindPage(int type) const;

  // The recording library of the windows made from now on (empty: the program's own); tests
  // record through a library of their own.
  static void UseRecorderLibrary(const std::wstring& library);

  // Asks whether to close the meeting, one question at a time; OK closes the frame.
  void QueryCloseMeeting();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  int OnButtonStateChanged(HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;
  int OnElementExpanded(HELEMENT element, BOOL expanded) override;
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  // A handler of the dispatch tables: the window's own part of an event. It runs with the
  // handled flag set and clears it to let the pages see the event too.
  typedef LRESULT (CMeetView::*EventHandler)(SmartData::IData* event, int& handled);
  // Who may send a record that acts on the meeting; records of others are logged and dropped.
  enum class Sender { kAnyone, kServer, kChairman, kChairmanOrStaff, kChairmanOrSubject };
  struct EventRow {
    EventHandler handler;  // null: nothing of the window's own
    Sender from;
  };
  // An HTML command's handler, with the number of its row.
  typedef LRESULT (CMeetView::*CommandHandler)(const HtmlCommandRecord& command, int arg);
  struct CommandRow {
    int code;
    const wchar_t* id;
    CommandHandler handler;
    int arg;
  };

 private:
  template <class Record, LRESULT (CMeetView::*Handler)(Record&, int&)>
  LRESULT Typed(SmartData::IData* event, int& handled);
  // A row of the record and event tables: the type of the handler's record, its handler.
  template <auto Handler>
  static std::pair<const int, EventRow> On(Sender from = Sender::kAnyone);
  // A row of a record the window leaves to its pages but only from entitled senders.
  template <class Record>
  static std::pair<const int, EventRow> Gate(Sender from) {
    return {Record::kType, EventRow{nullptr, from}};
  }
  static const std::map<int, EventRow>& MeetRecords();
  static const std::map<int, EventRow>& UiEvents();
  static const std::vector<CommandRow>& Commands();

  typedef MEET::MemberJoinT<MEET::MeetData> MemberJoin;
  typedef MEET::MemberJoinAckT<MEET::MeetData> MemberJoinAck;
  typedef MEET::MemberLeaveT<MEET::MeetData> MemberLeave;
  typedef MEET::MeetChangedT<MEET::MeetData> MeetChanged;
  typedef MEET::ApplyChairmanT<MEET::MeetData> ApplyChairmanRecord;
  typedef MEET::ForceLeaveT<MEET::MeetData> ForceLeave;
  typedef MEET::MeetMessageT<MEET::MeetData> MeetMessage;
  typedef MEET::TimeStampT<MEET::MeetData> TimeStamp;
  typedef MEET::LayoutT<MEET::MeetData> LayoutRecord;
  typedef MEET::MeetQuestionT<MEET::MeetData> MeetQuestion;
  typedef MEET::MeetQuestionsT<MEET::MeetData> MeetQuestions;
  typedef MEET::MeetContentT<MEET::MeetData> MeetContent;
  typedef MEET::MediaServerListT<MEET::MeetData> MediaServerList;
  typedef MEET::MeetVoteT<MEET::MeetData> VoteRecord;
  typedef MEET::MeetVoteRetT<MEET::MeetData> VoteAnswer;

  std::vector<PageRow> MakePageTable();
  HWND Frame() const;

  // Dispatch (MeetViewDispatch.cpp).
  BOOL OnEvent(UINT message, SmartData::IData* event, int* answer, LRESULT& result);
  bool Entitled(Sender from, const MEET::MeetData& record) const;
  BOOL OnHtmlCommand(int code, const HtmlCommandRecord& command, LRESULT& result);
  void OnTimer(UINT_PTR id);
  void OnTickTimer();
  void OnClockTimer();
  void OnPrivateChairTimer();
  // Rights of a member: the own role, the role of its roster entry, 0 for a stranger.
  int RightsOf(int userId) const;
  bool IsChairman() const;
  bool IsStaff() const;

  // Starting and ending (MeetView.cpp). `result` is Connect's.
  void OnConnectResult(int result, bool first);
  void OnConnectTimer();
  void PostMeetClosed();
  LRESULT OnUiData_CloseQuery(UI::CloseQueryT<UI::UiData>& query, int& handled);

  // Roster, chair, microphones (MeetViewRoster.cpp).
  LRESULT OnMeetData_MemberJoin(MemberJoin& join, int& handled);
  LRESULT OnMeetData_MemberJoinAck(MemberJoinAck& ack, int& handled);
  LRESULT OnMeetData_MemberLeave(MemberLeave& leave, int& handled);
  LRESULT OnMeetData_MeetChanged(MeetChanged& changed, int& handled);
  LRESULT OnMeetData_ApplyChairman(ApplyChairmanRecord& apply, int& handled);
  LRESULT OnMeetData_Layout(LayoutRecord& layout, int& handled);
  LRESULT OnUiData_MeetChanged(UI::MeetChangedT<UI::UiData>& changed, int& handled);
  MEET::ConfMemberPtr NewMember(const MEET::MeetMemberT<SmartData::IData>& record, int micPosition) const;
  void ApplyOwnMediaFlags();
  int OwnMicPosition() const;
  int SpeakerCount() const;
  void PostChangeEvents();
  void OnChairmanChanged();
  void OnMeetModeChanged();
  void SetMeetMode(const wchar_t* mode);
  void OnMicCountChanged();
  void ShowMemberCount();
  void OnMicHolderChanged();
  void ShowMicWait();
  void ShowText(const char* id, const std::wstring& text);

  // Other records and events (MeetViewEvents.cpp).
  LRESULT OnMeetData_ForceLeave(ForceLeave& force, int& handled);
  LRESULT OnMeetData_MeetMessage(MeetMessage& message, int& handled);
  LRESULT OnMeetData_MeetQuestion(MeetQuestion& question, int& handled);
  LRESULT OnMeetData_MeetQuestions(MeetQuestions& questions, int& handled);
  LRESULT OnMeetData_TimeStamp(TimeStamp& stamp, int& handled);
  LRESULT OnMeetData_MediaServerList(MediaServerList& list, int& handled);
  LRESULT OnUiData_PersonInfoChanged(UI::PersonInfoChangedT<UI::UiData>& changed, int& handled);
  LRESULT OnUiData_MeetNetError(UI::MeetNetErrorT<SmartData::IData>& error, int& handled);
  LRESULT OnUiData_DesktopShare(UI::DesktopShareT<UI::UiData>& share, int& handled);
  LRESULT OnUiData_StopShare(UI::StopShareT<UI::UiData>& stop, int& handled);
  LRESULT OnUiData_UrlCommand(UI::UrlCommandT<UI::UiData>& command, int& handled);
  CMeetShareContainer* ShareContainerFor(const wchar_t* command);
  bool OnFileServer(const std::wstring& url) const;
  void MarkTab(const char* id);

  // Class information, state transfer, context reload (MeetViewState.cpp).
  LRESULT OnMeetData_MeetContent(MeetContent& content, int& handled);
  void SendMeetState(int newcomer);
  void StartClassInfo();
  void StartReload();
  LRESULT AskFromTask(const wchar_t* key);

  // HTML commands (MeetViewCommands.cpp).
  LRESULT OnCmd_Consumed(const HtmlCommandRecord&, int);
  LRESULT OnCmd_GiveUpChair(const HtmlCommandRecord&, int);
  LRESULT OnCmd_ApplyMic(const HtmlCommandRecord&, int);
  LRESULT OnCmd_GiveUpMic(const HtmlCommandRecord&, int);
  LRESULT OnCmd_Exit(const HtmlCommandRecord&, int);
  LRESULT OnCmd_Mode(const HtmlCommandRecord&, int mode);
  LRESULT OnCmd_TakeChair(const HtmlCommandRecord&, int);
  LRESULT OnCmd_EndClass(const HtmlCommandRecord&, int);
  LRESULT OnCmd_PostShare(const HtmlCommandRecord&, int start);
  LRESULT OnCmd_DesktopResize(const HtmlCommandRecord&, int);
  LRESULT OnCmd_ChairMenu(const HtmlCommandRecord& command, int);
  LRESULT OnCmd_VolumeMenu(const HtmlCommandRecord& command, int);
  LRESULT OnOtherCommand(const std::wstring& id);

  // The side windows (MeetViewSideWindows.cpp).
  LRESULT OnCmd_Invite(const HtmlCommandRecord&, int);
  LRESULT OnCmd_LaunchVote(const HtmlCommandRecord&, int);
  LRESULT OnMeetData_Vote(VoteRecord& vote, int& handled);
  LRESULT OnMeetData_VoteRet(VoteAnswer& answer, int& handled);
  void ShowVolume(const char* levelId, const char* muteId, int level, bool open);

  // Recording (MeetViewRecording.cpp).
  static const wchar_t* RecorderLibrary();
  // The proposed recording: "<year><month><day>_<hour><minute>_<milliseconds>.mp4" in the user's
  // course files, the folder made.
  static std::wstring ProposedRecordingPath();
  static std::wstring WithMp4Extension(const std::wstring& path);
  LRESULT OnCmd_RecordStart(const HtmlCommandRecord&, int);
  LRESULT OnCmd_RecordPause(const HtmlCommandRecord&, int);
  LRESULT OnCmd_RecordStop(const HtmlCommandRecord&, int);

  // The pages, in the order of the page table.
  CMeetPage_MemberVideo memberVideo_;
  CMeetPage_Chat chat_;
  CMeetPage_MemberTree memberTree_;
  CMeetPage_CameraShare cameraShare_;
  CMeetPage_ScreenShare screenShare_;
  CMeetPage_StartPage startPage_;
  CMeetPage_Question questionPage_;
  CMeetPage_Wave wavePage_;
  CMeetPage_PPTCastShare pptCastPage_;
  CMeetPage_BoardShare boardShare_;
  CMeetPage_DocShare docShare_;
  const std::vector<PageRow> pages_;

  // Users who applied for the chair, in order, each once.
  std::vector<int> applicants_;
  // What the window last showed; -1 until it showed anything.
  int lastChairman_ = -1;
  int lastMode_ = -1;
  int lastMicCount_ = -1;
  int lastMicPosition_ = -1;
  int lastMemberCount_ = -1;
  int lastSpeakerCount_ = -1;
  int micLevel_ = kDefaultMicLevel;
  // In a private meeting, the other member.
  int partnerId_ = 0;
  int layoutNumber_ = 1;
  // The chairman confirmed leaving: the meeting's context is stored.
  bool exitSaved_ = false;
  // "BTN_STOP": the chairman's leaving ends the class.
  bool endClass_ = false;
  // At most one "close the meeting?" question at a time.
  LONG closeQuestion_ = 0;
  int ticks_ = 0;
  LONG joined_ = 0;
  // The attempt the connect timer brings back is the first one, which shows the window.
  bool firstPending_ = false;
  // "CMD_RECORD_PAUSE" marked the running recording paused.
  bool recordPaused_ = false;
  // The meeting could not be joined again: the window closes, and tries nothing more meanwhile.
  bool closing_ = false;
};

typedef htmlayout::CHTMLFrameT<CMeetView, CMeetFramePolicy> CMeetFrame;
