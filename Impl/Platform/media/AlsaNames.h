// Inside the media area: the names ALSA devices list under.
#pragma once

#include <string>

namespace Platform {

// "default" (or empty) is named after the machine's first sound card, any other device by itself;
// empty when the machine has no card.
std::wstring AlsaDeviceName(const std::string& device);

}  // namespace Platform
