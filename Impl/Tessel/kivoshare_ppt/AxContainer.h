// The window of class "PPT_AX_CONTAINER" inside the slide-show page that holds the open deck: the
// deck embedded through the document-object host, its show run as a kiosk without scroll bar, and
// the show's window (class "screenClass") taken in to cover the container, where the slide-cast
// page finds it. The steps go through the presentation's automation; without a deck they do
// nothing, and the count and position are 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/office/DocObjectHost.h"
#include "Platform/ole/DispatchDriver.h"
#include "Platform/user/AtlWindow.h"

class CAxContainer : public ATL::CWindowImpl<CAxContainer> {
 public:
  DECLARE_WND_CLASS_EX(L"PPT_AX_CONTAINER", 0, COLOR_WINDOW + 1)
  // Child, visible, clip siblings and children, both scroll bars; a client edge.
  static constexpr DWORD kStyle = 0x56300000;
  static constexpr DWORD kExStyle = 0x200;

  CAxContainer() = default;
  ~CAxContainer() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // Opens the deck and runs its show in the container; false when the deck could not be opened
  // or has no automation (the container is then without deck). A show whose window is not found
  // runs outside the container and still steps.
  bool Open(const std::wstring& file);
  bool HasDeck() const { return presentation_.m_lpDispatch != nullptr; }
  // The show's window once taken in, else null.
  HWND Show() const { return show_; }

  void First();
  void Last();
  // The show wraps: the first after the last, the last before the first.
  void Next();
  void Previous();
  // A slide beyond the deck gives the last.
  void Goto(LONG slide);
  LONG SlideCount();
  LONG Position();

 private:
  bool RunShow();
  void TakeInShow();
  void Invoke(DISPID step, std::vector<VARIANT> arguments = {});
  // The running show's view; false when no show runs.
  bool View(COleDispatchDriver& view);
  void OnSize();
  void Repaint();
  void CloseDeck();

  std::unique_ptr<Platform::office::DocObjectHost> host_;
  COleDispatchDriver settings_;
  COleDispatchDriver presentation_;
  HWND show_ = nullptr;
};
