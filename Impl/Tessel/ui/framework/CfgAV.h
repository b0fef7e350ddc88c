// The audio and video settings page (frame kind 3001, "cfgav.htm"): the camera, microphone and
// speaker lists, a camera test showing the camera in the preview tile, a microphone test playing
// the microphone back through the chosen speaker, and the automatic-video switch, all kept in the
// configuration section "media". Found again by its keys whatever panel is asked for.
#pragma once

#include <memory>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/VideoImpl.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVUserCtrl.h"

class CCfgAV : public CVideoImpl::ICallback, public CAudioSender, public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kCfgAV;
  static constexpr int kTileId = 1101;

  // The devices belong to a running call or meeting: then the notice ERROR_SERVICEEXIST for three
  // seconds and nothing opens; otherwise the own settings frame, by its frame type. Null when
  // nothing opened.
  static HWND OpenForUser();

  CCfgAV();
  ~CCfgAV() override;

  // The camera's thread.
  void OnCaptureFrame(const unsigned char* frame, int len) override;
  // One camera of the enumeration Reload runs.
  void OnVideoDevice(const wchar_t* name) override { OnUiData_EnumDevice(name); }
  // The audio engine's capture thread.
  void OnAudioFrame(const unsigned char* data, unsigned len) override;

  std::wstring GetHtmlFile() const override { return L"cfgav.htm"; }
  std::wstring GetCaption() const override;
  void Update() override;
  BOOL Reload() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  // The preview tile while the page shows it.
  NVUserCtrl* Tile() const { return tile_.get(); }
  bool CameraTestRunning() const { return cameraRunning_; }
  bool MicTestRunning() const { return micRunning_; }

 private:
  void OnUiData_EnumDevice(const wchar_t* name);
  bool ReloadWaveIn();
  bool ReloadWaveOut();
  void OnStartMic();
  void OnStopMic();
  void OnStartCamera();
  void OnStopCamera();
  htmlayout::dom::element Find(const char* id) const;

  CVideoImpl video_{this};
  CAudioImpl audio_;
  std::unique_ptr<NVUserCtrl> tile_;
  htmlayout::dom::element cameras_, microphones_, speakers_;
  htmlayout::dom::element startMic_, stopMic_, startCamera_, stopCamera_;
  bool micRunning_ = false;
  bool cameraRunning_ = false;
  bool firstCamera_ = false;
};

typedef htmlayout::CHTMLFrameT<CCfgAV, CConfigFramePolicy> CCfgAVFrame;
