// The camera page (page type 6, "meetshare_camera.htm"), the share page of camera mode: the
// chairman's camera large in one member tile, at a video size the chairman chooses and every
// member follows through CameraChanged. Outside camera mode the tile is empty and the page takes
// no packets. The tile's snapshot is offered to the pages as an image file, which the document
// page shares.
//
// The packet operations run on the meeting's receive threads under the client's page lock; they
// read only the tile's shown member, which the tile keeps atomic.
#pragma once

#include <string>

#include "Tessel/ui/meeting/LayoutDelegate.h"
#include "Tessel/ui/meeting/MeetCtrl_MemberCtrl2.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_CameraShare : public CMeetPage, public ILayoutDelegate {
 public:
  static constexpr int kPageType = 6;
  // The size the chairman's camera opens at until a size is chosen, and the size a choice of
  // no number gives.
  static constexpr int kInitialSize = 960;
  static constexpr int kFallbackSize = 640;

  explicit CMeetPage_CameraShare(MEET::CMeetClient& client);
  ~CMeetPage_CameraShare() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  std::wstring GetHtmlFile() const override { return L"meetshare_camera.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  // Receive threads: the shown member's packets go to the tile and on to the later pages.
  void OnAudioPacket(const char* packet, int len, int* handled) override;
  void OnVideoPacket(const char* packet, int len, int* handled) override;

  // The tile's own layout command has nothing to switch here.
  int GetLayout() override { return 0; }
  void OnLayoutChanged() override {}

  // The chairman tells the class the size; everybody's tile opens at it.
  void SetVideoSize(int size);
  // The value of a size choice as the page reads it: its number, the fallback for none or 0;
  // 0 (nothing to change) for an empty value.
  static int SizeOfChoice(const std::wstring& value);
  CMeetCtrl_MemberCtrl2& Tile() { return tile_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  void OnCameraChanged(const SmartData::IData* event);
  void OnMemberJoin(const SmartData::IData* event);
  void OnMeetChanged(const SmartData::IData* event);
  void ApplyShareMode();
  bool SelfIsChairman() const;
  // The value a choice of the size select gives, from the option chosen or from the select.
  std::wstring ChoiceValue(HELEMENT changed);
  // The size the page's choice shows.
  void ShowSize(int size);

  CMeetCtrl_MemberCtrl2 tile_;
};
