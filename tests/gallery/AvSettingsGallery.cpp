// The audio and video settings page with the devices of a typical desk, during the camera test
// (the camera's pictures in the preview) and on a machine without a camera and a microphone; the
// member video tile with its placeholder and with a wide picture; the wave graph with bars and
// with a line.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/framework/CfgAV.h"
#include "Tessel/ui/framework/NVUserCtrl.h"
#include "Tessel/ui/framework/NVWaveGraphCtrl.h"

namespace {

const int kLin = 4711;

void UseDeskCameras() {
  const std::vector<Platform::CameraFormat> formats{{640, 480, 30}};
  Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Integrated camera", formats),
                              Platform::MakeGeneratedCamera(L"USB document camera", formats)});
}

HWND Page() {
  UseDeskCameras();
  return CCfgAVFrame::OpenFrame(nullptr, kLin, 0, nullptr, SW_SHOW);
}

HWND CameraTest() {
  HWND frame = Page();
  if (!frame) return nullptr;
  htmlayout::dom::element root = htmlayout::dom::element::root_element(GetWindow(frame, GW_CHILD));
  SendHtmlCommandRecord(root.find_first("[id='BTN_STARTCAMERA']"), HTMLCMD_BUTTON_CLICK);
  // The camera's pictures come on the gallery's clock, each on the camera's own thread.
  for (int i = 0; i < 2; ++i) {
    Gallery::Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return frame;
}

// A machine without a camera and without a microphone, as the client finds it when nobody asked
// for the generated devices.
HWND NoDevices() {
  Platform::SetCameraSources({});
  Platform::SetWaveInSources({});
  setenv("TESSEL_CAMERA", "none", 1);
  setenv("TESSEL_WAVEIN", "none", 1);
  HWND frame = CCfgAVFrame::OpenFrame(nullptr, kLin, 0, nullptr, SW_SHOW);
  setenv("TESSEL_CAMERA", "generated", 1);
  setenv("TESSEL_WAVEIN", "tone", 1);
  return frame;
}

// Controls shown on their own delete themselves with their window.
template <class Control>
class Owned : public Control {
 public:
  using Control::Control;
  void OnFinalMessage(HWND) override { delete this; }
};

// A bottom-up 24-bit picture: sky over a green field, a sun at the left.
std::vector<BYTE> Landscape(int width, int height) {
  const int stride = ((width * 24 + 31) / 32) * 4;
  std::vector<BYTE> bits(static_cast<size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int top = height - 1 - y;
      const bool sun = std::hypot(x - width / 5, top - height / 3) < height / 8;
      const bool field = top > height * 2 / 3;
      BYTE* p = &bits[static_cast<size_t>(y) * stride + x * 3];
      p[0] = sun ? 60 : field ? 40 : static_cast<BYTE>(230 - top / 2);
      p[1] = sun ? 210 : field ? static_cast<BYTE>(150 + x % 20) : static_cast<BYTE>(170 - top / 3);
      p[2] = sun ? 250 : field ? 50 : 110;
    }
  }
  return bits;
}

// A control is a child window: shown in a panel of the theme under a title, at (14, 40).
HWND Host(const char* title, int width, int height) {
  const std::string html = std::string("<html><head><link rel=\"stylesheet\" href=\"theme.css\"></head><body>") +
                           "<div style=\"position:absolute; left:14px; top:10px; right:14px\" class=\"section\">" +
                           "<div class=\"legend\">" + title + "</div></div></body></html>";
  return Gallery::OpenHtml(html, width + 28, height + 54);
}

HWND Tile(bool picture) {
  HWND host = Host(picture ? "Camera" : "Waiting for video", 240, 180);
  auto* tile = new Owned<NVUserCtrl>(0);
  RECT rect{14, 40, 254, 220};
  if (!host || !tile->Create(host, rect, nullptr, WS_CHILD | WS_VISIBLE)) {
    delete tile;
    if (host) DestroyWindow(host);
    return nullptr;
  }
  tile->ShowPlaceholder(kLin);
  if (picture) {
    const std::vector<BYTE> bits = Landscape(480, 200);
    tile->EnableVideo(TRUE);
    tile->OnVideoFrame(bits.data(), static_cast<int>(bits.size()), 480, 200, 24);
  }
  return host;
}

HWND Wave(bool bars) {
  HWND host = Host("Microphone level", 360, 120);
  auto* graph = new Owned<NVWaveGraphCtrl>();
  RECT rect{14, 40, 374, 160};
  if (!host || !graph->Create(host, rect, nullptr, WS_CHILD | WS_VISIBLE)) {
    delete graph;
    if (host) DestroyWindow(host);
    return nullptr;
  }
  // The first paint counts the columns; each then gets two values half a level apart.
  ReleaseDC(graph->m_hWnd, GetWindowDC(graph->m_hWnd));
  const COLORREF colour = bars ? RGB(0, 200, 0) : RGB(0, 220, 255);
  graph->AddLine(1, colour);
  graph->ShowLine(1, bars);
  for (int j = 0; j < graph->GetColumnCount(); ++j) {
    const int level = static_cast<int>(45 + 40 * std::sin(j / 5.0) * std::cos(j / 17.0));
    graph->AddValue(-level / 2, 1);
    graph->AddValue(level / 2, 1);
  }
  return host;
}

const bool page = Gallery::Register({"cfgav", {
    Gallery::Shown("devices", [] { return Page(); }),
    Gallery::Shown("camera-test", [] { return CameraTest(); }),
    Gallery::Shown("no-devices", [] { return NoDevices(); }),
}});

const bool tile = Gallery::Register({"usertile", {
    Gallery::Shown("placeholder", [] { return Tile(false); }),
    Gallery::Shown("picture", [] { return Tile(true); }),
}});

const bool wave = Gallery::Register({"wavegraph", {
    Gallery::Shown("bars", [] { return Wave(true); }),
    Gallery::Shown("line", [] { return Wave(false); }),
}});

}  // namespace
