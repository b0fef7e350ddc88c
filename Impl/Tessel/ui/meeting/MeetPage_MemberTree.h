// The class's member list (page type 7, "meetmembers2.htm"): one row per member of the roster,
// the chairman and the microphone holders on top, filtered by a text; the member menu through
// which staff and the chairman hand out microphones and the chair, ban and send members out; the
// feedback marks (a raised hand ...) members show while the chairman's feedback switch is on;
// and the meeting's notice, which staff send to every member list.
//
// Joins and leaves are queued and applied by a timer, at most 102 joins a step, so that a class
// starting costs one sort rather than one per member; above 50 rows a few pending changes wait
// for a larger batch, at most 5 s after the first wait.
//
// The page reads the roster only through the member map's own lookups and snapshots.
#pragma once

#include <deque>
#include <string>

#include "Tessel/ui/contacts/HTTreeHelper.h"
#include "Tessel/ui/meeting/MeetPage.h"

struct HtmlCommandRecord;

class CMeetPage_MemberTree : public CMeetPage, public CHTTreeHelper {
 public:
  static constexpr int kPageType = 7;
  static constexpr UINT_PTR kQueueTimer = 1001;
  static constexpr UINT kQueueMs = 3000;
  static constexpr size_t kMostJoinsPerStep = 102;
  static constexpr unsigned kBatchedRows = 50;
  static constexpr size_t kFewPending = 25;
  static constexpr DWORD kLongestWaitMs = 5000;
  static constexpr size_t kLongestNotice = 50;
  static constexpr int kBanSeconds = 3600;

  explicit CMeetPage_MemberTree(MEET::CMeetClient& client);
  ~CMeetPage_MemberTree() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"meetmembers2.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;

  // The client's feedback switch, stored and shown.
  void SetFeedbackSwitch(bool on);
  // A notice of staff: kept as the meeting's notice and shown in the alert box; an empty one
  // changes nothing.
  void ShowNotice(const std::wstring& text);
  // The whole roster again, the rows whose e-mail, name or display name hold the filter (with
  // exact case); an empty filter lists everybody.
  void Rebuild(const std::wstring& filter);
  // One step of the join and leave queues (the timer's).
  void ApplyQueues();

  size_t PendingJoins() const { return joins_.size(); }
  size_t PendingLeaves() const { return leaves_.size(); }
  unsigned RowCounter() const { return rows_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  BOOL OnHtmlCommand(int code, const HtmlCommandRecord& command);
  BOOL OnMenuItem(const std::wstring& id);
  void OnCameraButton(int userId);
  void OnFeedbackCommand(const std::wstring& id);
  void PrepareMenu(htmlayout::dom::element menu);
  void ToggleFeedbackSwitch();
  void ShowFeedbackSwitch(bool on);
  void ClearFeedback();
  void AskNotice();
  void ShowAlert(const std::wstring& text);

  void OnFeedBack(SmartData::IData* event);
  void OnSwitchOn(SmartData::IData* event, int* handled);
  void OnNotification(SmartData::IData* event);
  void OnJoinAck(SmartData::IData* event);

  void InsertRow(const MEET::ConfMember& member);
  htmlayout::dom::element RowOf(int userId) const;
  void ShowMicState(int userId);
  void ShowEveryMicState();
  void Sort();
  bool OwnStaffOrChair() const;
  bool SenderIsStaffOrChair(int sender);
  // The member of the checked row; 0 for none.
  int SelectedMemberId();

  std::deque<int> joins_;
  std::deque<int> leaves_;
  DWORD waitSince_ = 0;
  unsigned rows_ = 0;
};
