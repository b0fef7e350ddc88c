#include "Platform/media/AlsaNames.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

#include "Platform/kernel/CodePages.h"

namespace Platform {

std::wstring AlsaDeviceName(const std::string& device) {
  int card = -1;
  if (snd_card_next(&card) < 0 || card < 0) return std::wstring();
  if (!device.empty() && device != "default") return Utf8ToWide(device);
  char* name = nullptr;
  if (snd_card_get_name(card, &name) < 0 || !name) return L"Sound card";
  const std::wstring wide = Utf8ToWide(name);
  free(name);
  return wide;
}

}  // namespace Platform
