#include "CallProbe.h"

#include <cmath>
#include <cstdlib>

#include "ChatProbe.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"

namespace CallTest {

double PlayedSound::DominantHz(unsigned ms) {
  int rate = 0;
  const std::vector<int16_t> played = Played(rate);
  const size_t count = static_cast<size_t>(rate) * ms / 1000;
  if (rate == 0 || count == 0 || played.size() < count) return 0;
  return MediaTest::Strongest(played, played.size() - count, count, rate, 100, 3000, 5).hz;
}

std::shared_ptr<PlayedSound> InstallMedia(double toneHz) {
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone, toneHz)});
  Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Generated camera", {{320, 240, 20}, {640, 480, 20}})});
  auto sink = std::make_shared<PlayedSound>();
  Platform::SetWaveOutSink(sink);
  return sink;
}

void RemoveMedia() {
  Platform::SetWaveOutSink(nullptr);
  Platform::SetCameraSources({});
  Platform::SetWaveInSources({});
}

CChat_P2PView* CallView(int peer) {
  HWND frame = Tessel::Instance()->QueryFrame(CChat_P2PView::kFrameKind, peer, 0, nullptr);
  HWND view = frame ? ChatTest::ViewWindow(frame) : nullptr;
  auto* object = view ? static_cast<ATL::CWindowImplRoot*>(GetPropW(view, L"ATL.CWindowImpl")) : nullptr;
  return object ? dynamic_cast<CChat_P2PView*>(object) : nullptr;
}

ShownPicture Shown(const NVUserCtrl& tile) {
  ShownPicture shown;
  std::vector<BYTE> bits;
  BITMAPINFOHEADER header{};
  if (!tile.CopyFrame(bits, header) || header.biBitCount != 24) return shown;
  const int width = header.biWidth, height = std::abs(header.biHeight);
  if (static_cast<size_t>(width) * height * 3 != bits.size()) return shown;
  shown.number = Platform::ReadGeneratedFrameNumber(bits.data(), width, height);
  if (shown.number < 0) return shown;
  std::vector<uint8_t> made(bits.size());
  Platform::DrawGeneratedFrame(static_cast<uint32_t>(shown.number), width, height, made.data());
  double total = 0;
  for (size_t i = 0; i < bits.size(); ++i) total += std::abs(static_cast<int>(bits[i]) - made[i]);
  shown.meanError = total / static_cast<double>(bits.size());
  return shown;
}

int EndedCallLength(const std::vector<std::wstring>& lines, int type) {
  const std::wstring pattern = GetLanguageTable().GetText(L"MSG_P2PSTATE_CLOSED");
  const std::wstring kind = GetLanguageTable().GetText(type == 1 ? L"NAME_VOIP" : L"NAME_VIDEO");
  for (DWORD seconds = 0; seconds < 600; ++seconds) {
    std::wstring text = pattern;
    ReplaceAll(text, L"%NAME%", kind);
    ReplaceAll(text, L"%TIME%", CTools::FormatDuration(seconds));
    for (const std::wstring& line : lines)
      if (line == text) return static_cast<int>(seconds);
  }
  return -1;
}

}  // namespace CallTest
