// A camera preview with a shutter: the cameras in a list, the chosen one's picture in a user
// tile, and a snapshot saved as a picture file and handed on. No window of the client opens it;
// it stands on its own for whoever hosts it.
#pragma once

#include <string>

#include "Tessel/meeting/VideoImpl.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVUserCtrl.h"

class CCameraView : public CVideoImpl::ICallback, public htmlayout::CHTMLView<CCameraView> {
 public:
  static constexpr UINT kTileId = 1101;
  // The size a picture is taken at when the size list names none.
  static constexpr int kDefaultSize = 640;

  CCameraView();
  ~CCameraView() override;

  std::wstring GetHtmlFile() const override { return L"camera.htm"; }
  std::wstring GetCaption() const override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  void OnCaptureFrame(const unsigned char* frame, int len) override;
  void OnVideoDevice(const wchar_t* name) override;

  NVUserCtrl& Tile() { return tile_; }
  bool CameraOpen() const { return cameraOpen_ != 0; }
  // The camera the list shows chosen, and the size the last opening used.
  std::wstring ChosenCamera();
  int OpenedSize() const { return openedSize_; }

 private:
  void OpenChosen();
  void OnShutter();

  NVUserCtrl tile_;
  htmlayout::dom::element cameras_;
  htmlayout::dom::element sizes_;
  int cameraOpen_ = 0;
  int openedSize_ = 0;
  CVideoImpl video_;
};
