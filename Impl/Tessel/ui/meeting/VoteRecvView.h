// The vote answer window (frame kind 2007, "voterecv.htm"): a vote of the chairman as a subject
// and a check box per option; the member's ticks go back to the chairman once, then the window
// closes. A vote of anybody else is not shown. A second vote of the same id replaces the shown one.
//
// User-interface thread. Rows are built of elements whose texts are set.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/VoteSideView.h"

class CMeetView_VoteRecv : public CVoteSideView<CMeetView_VoteRecv> {
 public:
  static constexpr int kFrameKind = FrameKind::kVoteRecv;

  typedef MEET::MeetVoteT<MEET::MeetData> VoteMessage;
  typedef MEET::MeetVoteRetT<MEET::MeetData> AnswerMessage;

  std::wstring GetHtmlFile() const override { return L"voterecv.htm"; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  bool OnCommand(const std::wstring& id);
  // False when the vote is not the chairman's.
  bool OnMeetData_Vote(const VoteMessage& vote);
  void ShowVote();
  bool CollectAnswer();
  void SendAnswer();
  void CancelAnswer();
};

typedef CMeetView_VoteRecv::Frame CVoteRecvFrame;
