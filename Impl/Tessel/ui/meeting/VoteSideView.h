// What the vote window and its answer window share: the vote as a VoteRecord reset for the
// window's vote id, closed with the page, the caption, and the question before the frame closes
// ("MSGBOX_CANCELVOTE").
#pragma once

#include <string>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/meeting/MeetSideView.h"
#include "Tessel/ui/meeting/PageElements.h"
#include "Tessel/ui/meeting/VoteRecord.h"

template <class T>
class CVoteSideView : public CMeetSideView<T, CVoteFramePolicy> {
 public:
  BOOL Init(int voteId, int meetingId, const wchar_t* text) {
    if (!CMeetSideView<T, CVoteFramePolicy>::Init(voteId, meetingId, text)) return FALSE;
    record_.Reset(voteId, 0, std::wstring());
    return TRUE;
  }
  std::wstring GetCaption() const override { return GetLanguageTable().GetText(L"KIVO"); }
  LRESULT OnDestoryPage() override {
    record_.Close();
    DebugPrintf(L"OnDestoryPage\n");
    return 0;
  }
  const VoteRecord& Record() const { return record_; }

 protected:
  // OK of an OK/Cancel box with the localized text of `key`.
  bool Ask(const wchar_t* key) const {
    return CTools::MsgBox(this->m_hWnd, GetLanguageTable().GetText(key).c_str(), nullptr, MB_OKCANCEL) == IDOK;
  }
  // The frame may close once the user agreed; true when the message was the frame's question.
  bool OnCloseQuery(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (message != UI::CloseQueryT<UI::UiData>::kType || !wParam) return false;
    const bool close = Ask(L"MSGBOX_CANCELVOTE");
    if (int* answer = reinterpret_cast<int*>(lParam)) *answer = close ? 1 : 0;
    return true;
  }

  // A table's header row of the localized texts of `keys`; a null key leaves its cell empty.
  static void AppendHeader(htmlayout::dom::element& table, std::initializer_list<const wchar_t*> keys) {
    htmlayout::dom::element row = PageElements::Append(table, "tr");
    for (const wchar_t* key : keys) PageElements::Append(row, "th", {}, key ? GetLanguageTable().GetText(key) : L"");
  }

  VoteRecord record_;
};
