// The speakers' video (page type 12): one member tile per speaker position, the chairman's first,
// in the grid of the page's "container" ("page_cast.htm"; private and public meetings keep the
// tiles their own pages hold, a widget marked "framed" giving its tile a frame). The grid shows
// every speaker (layout 1) or one (layout 2); a layout event rebuilds it, and the tiles move from
// the old grid's widgets into the new one's.
// The page hands each received packet to the tile of its sender, passes the meeting's events to
// its tiles, and stops the own sound and video when the user loses the floor.
//
// The tile list is read on the receive threads while the window thread grows it or, as the page
// ends, empties it: both hold the list's lock, and a tile is destroyed only once it left the list.
#pragma once

#include <memory>
#include <vector>

#include "Platform/kernel/Sync.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/meeting/LayoutDelegate.h"
#include "Tessel/ui/meeting/MeetCtrl_MemberCtrl2.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_MemberVideo : public CMeetPage, public ILayoutDelegate {
 public:
  static constexpr int kPageType = 12;
  typedef std::shared_ptr<CMeetCtrl_MemberCtrl2> TilePtr;

  explicit CMeetPage_MemberVideo(MEET::CMeetClient& client);
  ~CMeetPage_MemberVideo() override;

  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  std::wstring GetHtmlFile() const override;
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  LRESULT OnDestoryPage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  // Receive threads: the packet goes to the tile showing its sender and on to the later pages.
  void OnAudioPacket(const char* packet, int len, int* handled) override;
  void OnVideoPacket(const char* packet, int len, int* handled) override;

  // 0 before the first layout event.
  int GetLayout() override { return layout_; }
  void OnLayoutChanged() override {}

  // The tiles by position; an entry whose widget has not yet appeared is empty.
  std::vector<TilePtr> Tiles();

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  void CheckOwnFloor(const SmartData::IData* event);
  void PostAutomaticLayout();
  void BuildGrid(const UI::LayoutChangedT<UI::UiData>& layout);
  static void PlaceInGrid(htmlayout::dom::element widget, int index, int count);
  LRESULT OfferToTiles(UINT type, SmartData::IData* event, int* handled);
  TilePtr TileOfWindow(HWND window);
  // With the list's lock held.
  CMeetCtrl_MemberCtrl2* TileShowing(uint32_t sender) const;

  CRITICAL_SECTION tilesLock_;
  std::vector<TilePtr> tiles_;
  int layout_ = 0;
};
