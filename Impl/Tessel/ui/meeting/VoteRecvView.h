// The vote answer window (frame kind 2007, "voterecv.htm"): a vote of the chairman as a subject
// and a check box per option; the member's ticks go back to the chairman once, then the window
// closes. A vote of anybody else is not shown. A second vote of the same id replaces the shown one.
//
// User-interface thread. Rows are built of elements whose texts are set.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetSideView.h"
#include "Tessel/ui/meeting/VoteRecord.h"

class CMeetView_VoteRecv : public CMeetSideView<CMeetView_VoteRecv, CVoteFramePolicy> {
 public:
  static constexpr int kFrameKind = FrameKind::kVoteRecv;

  typedef MEET::MeetVoteT<MEET::MeetData> VoteMessage;
  typedef MEET::MeetVoteRetT<MEET::MeetData> AnswerMessage;

  BOOL Init(int voteId, int meetingId, const wchar_t* text);
  std::wstring GetHtmlFile() const override { return L"voterecv.htm"; }
  std::wstring GetCaption() const override;
  LRESULT OnDestoryPage() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  const VoteRecord& Record() const { return record_; }

 private:
  bool OnCommand(const std::wstring& id);
  // False when the vote is not the chairman's.
  bool OnMeetData_Vote(const VoteMessage& vote);
  void ShowVote();
  bool CollectAnswer();
  void SendAnswer();
  void CancelAnswer();
  bool Ask(const wchar_t* key);

  VoteRecord record_;
};

typedef CMeetView_VoteRecv::Frame CVoteRecvFrame;
