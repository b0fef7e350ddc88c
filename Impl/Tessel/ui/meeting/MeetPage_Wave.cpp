#include "Tessel/ui/meeting/MeetPage_Wave.h"

#include <cmath>
#include <cstring>

#include "Platform/htmlayout/Dom.h"
#include "Platform/media/WaveIn.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

namespace {

const DWORD kGraphStyle = 0x56000000;
const WORD kGridSize = 5;
const WORD kStepPixels = 5;
const COLORREF kGridColor = RGB(0, 70, 0);
// 11025 Hz, 16-bit, mono.
const DWORD kCaptureFormat = 4;

}  // namespace

CMeetPage_Wave::CMeetPage_Wave(MEET::CMeetClient& client)
    : CMeetPage(client), capture_(WAVE_MAPPER, [this](const BYTE* data, int length) { OnWaveData(data, length); }) {
  Register();
}

// The capture's thread writes into the block: it ends before the block and its lock go.
CMeetPage_Wave::~CMeetPage_Wave() {
  Unregister();
  capture_.Stop();
}

LRESULT CMeetPage_Wave::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_WAVE") return 0;
  const RECT none{0, 0, 0, 0};
  if (!graph_.Create(request->inHwndParent, none, nullptr, kGraphStyle, 0,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kGraphControlId)))) {
    return 0;
  }
  graph_.SetGridSize(kGridSize);
  graph_.SetStep(kStepPixels);
  // A level has no unit a member would read: no scale labels, and a dim grid under the line.
  graph_.ShowLabels(false);
  graph_.SetGridColor(kGridColor);
  request->outControlHwnd = graph_.m_hWnd;
  return 0;
}

LRESULT CMeetPage_Wave::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != graph_.m_hWnd) return 0;
  notice->inoutControlHwnd = nullptr;
  graph_.DestroyWindow();
  return 0;
}

LRESULT CMeetPage_Wave::OnCreatePage() {
  graph_.AddLine(kLineId, kLineColor);
  graph_.ShowLine(kLineId, false);
  graph_.SetRange(kLowestLevel, kHighestLevel);
  if (CTools::GetWaveFormat(kCaptureFormat, format_)) capture_.Start(format_);
  SetTimer(m_hWnd, kLevelTimer, kLevelMs, nullptr);
  return CMeetPage::OnCreatePage();
}

// The capture stops before the line and the graph go.
LRESULT CMeetPage_Wave::OnDestoryPage() {
  KillTimer(m_hWnd, kLevelTimer);
  capture_.Stop();
  graph_.RemoveLine(kLineId);
  if (graph_.IsWindow()) {
    InvalidateRect(graph_.m_hWnd, nullptr, TRUE);
    UpdateWindow(graph_.m_hWnd);
  }
  return CMeetPage::OnDestoryPage();
}

BOOL CMeetPage_Wave::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (mapId == 0 && window == m_hWnd && message == WM_TIMER && wParam == kLevelTimer) {
    OnLevelTimer();
    result = 0;
    return TRUE;
  }
  if (CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  // What the graph tells its parent goes back to it, as controls expect of their host.
  if (mapId == 0 && window == m_hWnd && message == WM_NOTIFY && lParam && graph_.IsWindow() &&
      reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == graph_.m_hWnd) {
    result = ::SendMessageW(graph_.m_hWnd, OCM_NOTIFY, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

void CMeetPage_Wave::OnWaveData(const BYTE* data, int length) {
  if (!data || length < 0) return;
  std::lock_guard<std::mutex> guard(blockLock_);
  block_.assign(data, data + length);
}

std::vector<int> CMeetPage_Wave::Levels(const std::vector<BYTE>& block, int bitsPerSample) {
  std::vector<int> levels;
  if (bitsPerSample != 16) return levels;
  const size_t samples = block.size() * 8 / static_cast<size_t>(bitsPerSample);
  levels.reserve(samples);
  for (size_t i = 0; i < samples; ++i) {
    int16_t sample = 0;
    std::memcpy(&sample, &block[i * 2], sizeof sample);
    levels.push_back(sample > 0 ? static_cast<int>(20.0 * std::log(static_cast<double>(sample))) : kLowestLevel);
  }
  return levels;
}

void CMeetPage_Wave::OnLevelTimer() {
  std::vector<int> levels;
  {
    std::lock_guard<std::mutex> guard(blockLock_);
    levels = Levels(block_, format_.wBitsPerSample);
  }
  if (levels.empty()) return;
  for (int level : levels) graph_.AddValue(level, kLineId);
  if (!graph_.IsWindow()) return;
  InvalidateRect(graph_.m_hWnd, nullptr, TRUE);
  UpdateWindow(graph_.m_hWnd);
}
