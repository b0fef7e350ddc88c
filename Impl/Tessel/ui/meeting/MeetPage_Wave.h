// The microphone's level in a meeting (page type 9, "meetpage_wave.htm"): the page records the
// default input device by itself, apart from the meeting's own sound, and draws the latest
// recorded block as a running line every half second, so that a member can check the microphone.
// It takes no meeting event.
//
// Threads: the capture's thread only replaces the latest block under its lock; the window thread
// reads it under the same lock on its timer.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Common/WaveCapture.h"
#include "Tessel/ui/framework/NVWaveGraphCtrl.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_Wave : public CMeetPage {
 public:
  static constexpr int kPageType = 9;
  static constexpr int kLineId = 11;
  static constexpr COLORREF kLineColor = 0x00FF00;
  static constexpr UINT_PTR kLevelTimer = 1502;
  static constexpr UINT kLevelMs = 500;
  static constexpr UINT kGraphControlId = 1502;
  // The level scale: 20 x ln(s) of a full-scale sample is about 207.
  static constexpr int kLowestLevel = 0;
  static constexpr int kHighestLevel = 255;

  explicit CMeetPage_Wave(MEET::CMeetClient& client);
  ~CMeetPage_Wave() override;

  std::wstring GetHtmlFile() const override { return L"meetpage_wave.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;

  // The capture's thread: the block replaces the one kept before.
  void OnWaveData(const BYTE* data, int length);
  // The level of each 16-bit sample of the block (whole samples only): 20 x ln(s), the lowest
  // level for silence and negative samples.
  static std::vector<int> Levels(const std::vector<BYTE>& block, int bitsPerSample);

  NVWaveGraphCtrl& Graph() { return graph_; }

 private:
  void OnLevelTimer();

  NVWaveGraphCtrl graph_;
  Common::CWaveCaptureImpl capture_;
  WAVEFORMATEX format_{};
  std::vector<BYTE> block_;
  std::mutex blockLock_;
};
