// A peer's screen picture as the chat window stores it: the ScreenCapImage record read from its
// datagram, its block inflated and the name it is saved under made from the sender's. Promises:
// the block inflates only within what its stored length and its size allow, and what it gives
// deflates and inflates again to itself; the file name is the sender, the tick and a plain name
// that no path can be made of.
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "Common/Compress.h"
#include "RecordRoundTrip.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace {

typedef MSGR::ScreenCapImageT<MSGR::MsgrData> ScreenCapImage;

const uint32_t kTick = 123456;
const size_t kLongestName = 64;
// zlib gives at most about 1032 bytes for one.
const uint64_t kLongestExpansion = 1032;

void CheckBlock(const std::vector<uint8_t>& block) {
  std::vector<BYTE> pixels;
  const int produced = UncompressBuffer(block.data(), static_cast<int>(block.size()), pixels);
  if (produced <= 0) return;
  const uint32_t stored = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  FUZZ_CHECK(pixels.size() == stored && static_cast<uint32_t>(produced) <= stored);
  FUZZ_CHECK(stored <= (block.size() - 4) * kLongestExpansion + 64);
  std::vector<BYTE> again;
  const int packed = CompressBuffer(pixels.data(), produced, again);
  FUZZ_CHECK(packed > 4);
  std::vector<BYTE> back;
  FUZZ_CHECK(UncompressBuffer(again.data(), packed, back) == produced);
  FUZZ_CHECK(std::equal(back.begin(), back.end(), pixels.begin()));
}

bool IsPlain(wchar_t c) { return (c < 0x80 && std::iswalnum(static_cast<wint_t>(c))) || c == L'.' || c == L'-' || c == L'_'; }

void CheckName(int sender, const std::wstring& offered) {
  const std::wstring name = MSGR::ScreenCapFileName(sender, kTick, offered);
  const std::wstring head = std::to_wstring(sender) + L"_" + std::to_wstring(kTick) + L"_";
  FUZZ_CHECK(name.compare(0, head.size(), head) == 0);
  const std::wstring own = name.substr(head.size());
  FUZZ_CHECK(!own.empty() && own.size() <= kLongestName && own[0] != L'.');
  for (wchar_t c : own) FUZZ_CHECK(IsPlain(c));
}

std::string Seed(const std::wstring& name, const std::string& picture) {
  ScreenCapImage image;
  FillMsgrHeader(MSGR::kMsgrAcked, 1001, 1002, &image);
  image.sender = 1001;
  image.image_name = name;
  std::vector<BYTE> block;
  const int packed = CompressBuffer(picture.data(), static_cast<int>(picture.size()), block);
  image.image.assign(block.begin(), block.begin() + packed);
  return Fuzz::Encode(image);
}

}  // namespace

TESSEL_FUZZ_TARGET(ScreenImages) {
  ScreenCapImage image;
  if (!LoadData(image, data, size)) return 0;
  CheckBlock(image.image);
  CheckName(image.sender, image.image_name);
  return 0;
}

TESSEL_FUZZ_SEEDS(ScreenImages) {
  std::string picture = "BM";
  for (int i = 0; i < 3000; ++i) picture += static_cast<char>(i % 251 < 200 ? 0xFF : i);
  return {Seed(L"shot.bmp", picture), Seed(L"C:\\Users\\me\\..\\..\\.hidden name \u4e2d.bmp", "x"),
          Seed(std::wstring(100, L'a') + L".png", std::string(70000, '\0'))};
}
