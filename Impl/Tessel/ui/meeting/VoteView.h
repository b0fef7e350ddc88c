// The vote window (frame kind 2006, "vote.htm"): the chairman writes a subject and two to eight
// options, sends the vote to the class and watches the answers come in. One window per vote id
// and meeting; each send replaces the options and the counts and goes out under the same id.
//
// User-interface thread. Rows are built of elements whose texts are set, so an option's text
// shows as the characters typed.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/VoteSideView.h"

class CMeetView_Vote : public CVoteSideView<CMeetView_Vote> {
 public:
  static constexpr int kFrameKind = FrameKind::kVote;
  static constexpr int kMostOptions = 8;
  // A subject or an option keeps this many characters.
  static constexpr size_t kLongestText = 200;

  typedef MEET::MeetVoteT<MEET::MeetData> VoteMessage;
  typedef MEET::MeetVoteRetT<MEET::MeetData> AnswerMessage;

  std::wstring GetHtmlFile() const override { return L"vote.htm"; }
  LRESULT OnDocumentComplete() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  int RowCount() const { return rows_; }

 private:
  bool OnCommand(int code, const std::wstring& id);
  void BuildComposeTable();
  void AddOptionRow();
  void AppendOptionRow(htmlayout::dom::element& table, int number, bool sized);
  bool CollectVote();
  void SendVote();
  void OnMeetData_VoteRet(const AnswerMessage& answer);
  void ShowResults();
  void EndVote();

  int rows_ = 2;
};

typedef CMeetView_Vote::Frame CVoteFrame;
