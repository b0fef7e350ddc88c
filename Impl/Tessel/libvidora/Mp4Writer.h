// The MP4 writer's three operations, bound by ordinal from "libmp4file.v2.dll" at first use.
#pragma once

#include <cstdint>

namespace Vidora {

struct Mp4Writer {
  int32_t (*open)(const char* utf8Path, int32_t sampleRate, int32_t channels, int32_t width, int32_t height,
                  int32_t setting, int32_t frameRate);
  void (*close)(int32_t file);
  void (*write)(int32_t file, int32_t kind, const void* data, int32_t length);
};

const int32_t kWriteSound = 1;
const int32_t kWriteFrame = 34;

// The writer in use: one installed by SetMp4Writer, else the library's; null when it cannot be
// loaded.
const Mp4Writer* CurrentMp4Writer();
// Installs writer operations in place of the library's (a test's double); null restores them.
void SetMp4Writer(const Mp4Writer* writer);

}  // namespace Vidora
