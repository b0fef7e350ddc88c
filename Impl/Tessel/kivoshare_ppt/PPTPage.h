// The slide-show plug-in's page: a child window of the host control covered by its container
// (AxContainer.h), in which the deck's show runs. Each step, local or followed, posts message
// 2024 with wParam 1 to the page, which tells the handler and sends the page info
//   <page type id creator status><content url action current_document /></page>
// where action is the last step (-1 none yet, 0 go to, first or last, 1 next, 2 previous) and
// current_document the shown slide (0 without a deck).
//
// A follower goes to the presenter's slide, current_document, and nowhere else: the presenter's
// slide is already where the presenter's last step led, so taking that step again would leave
// the follower one slide off.
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"
#include "Tessel/kivoshare_ppt/AxContainer.h"
#include "Tessel/kivoshare_ppt/KivoShare_PPT.h"

class CPPTPage : public ATL::CWindowImpl<CPPTPage>, public CSharePluginPageT<KivoShare_PPT::Handler> {
 public:
  DECLARE_WND_CLASS_EX(L"Tessel.PPTPage", 0, COLOR_WINDOW + 1)

  // The last step, as the page info carries it.
  enum Action : INT { kNone = -1, kGoto = 0, kNext = 1, kPrevious = 2 };

  CPPTPage() = default;
  ~CPPTPage() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // CSharePluginPage.
  HWND PageWindow() const override { return m_hWnd; }
  HWND CreatePageWindow(HWND parent) override;
  TiXmlDocument* BuildPageInfo() override;
  void ApplyPageInfo(const std::string& text) override;
  bool IsReady() override { return m_hWnd && container_.m_hWnd; }

  void OpenFile(const std::wstring& file);
  void First();
  void Last();
  void Next();
  void Previous();
  void Goto(LONG slide);
  LONG SlideCount() { return container_.SlideCount(); }
  LONG Position() { return container_.Position(); }
  INT LastAction() const { return action_; }

 protected:
  void NotifyChanged(LPARAM) override { handler_->OnPagesChanged(); }

 private:
  void OnCreate();
  void OnSize();
  // The step is taken: the action kept, the handler told and the page info sent.
  void Stepped(INT action);

  CAxContainer container_;
  INT action_ = kNone;
};
