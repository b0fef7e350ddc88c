// The stored messages of one conversation (a friend's, type 3, or a group's, type 4), twenty to a
// page with the newest page first: first, last, previous, next and typed pages, deleting the
// conversation's history, fetching it again from the directory server, and fetching and opening
// the pictures, voice clips, micro-lectures and files the messages carry. The list in memory is
// read again only after a deletion or a finished fetch. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "Tessel/db/tMessage.h"

namespace SmartData {
class IData;
}
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVMessageParser.h"

class CChatPage_History : public htmlayout::CHTMLView<CChatPage_History>, public NVMessageParser {
 public:
  static constexpr int kPageSize = 20;
  enum MessageType { kFriendMessages = 3, kGroupMessages = 4 };

  CChatPage_History() = default;
  ~CChatPage_History() override;

  // Before the window is made.
  BOOL Init(int peerId, int msgType);
  // The conversation read again from the local database; the newest page becomes current.
  void LoadMessages();
  // Shows page n (the current page stays); false when the page has no message list.
  bool RenderPage(int n);
  // The notice line, shown literally; the empty text clears it.
  void ShowNotice(const std::wstring& text);
  // Sets the attribute of the first element with that id inside the message list.
  void SetMessageAttribute(const std::wstring& id, const char* name, const std::wstring& value);

  int GetCurrentPage() const { return page_; }
  int GetPageCount() const { return pageCount_; }

  int GetFrameKey1() const override { return peerId_; }
  int GetFrameKey2() const override { return msgType_; }
  std::wstring GetHtmlFile() const override { return L"history.htm"; }
  std::wstring GetCaption() const override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  int OnButtonClick(HELEMENT target) override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;

 private:
  bool OnCommand(const std::wstring& id, WPARAM kind);
  bool OnEvent(UINT message, SmartData::IData* data);
  void GoTo(int n);
  void Previous();
  void Next();
  void GoToTyped();
  void DeleteHistory();
  void Refresh();
  std::wstring AvatarPath() const;
  htmlayout::dom::element FindMessageElement(const std::wstring& id) const;
  void ShowProgress(const std::wstring& id, int percent);

  int peerId_ = 0;
  int msgType_ = kFriendMessages;
  int page_ = 0;
  int pageCount_ = 1;
  std::vector<DB::tMessage> messages_;  // oldest first
};
