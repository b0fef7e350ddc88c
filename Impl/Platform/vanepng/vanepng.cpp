#include "Platform/vanepng/vanepng.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

png_FILE_p png_open_file(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return _wfopen(Platform::Utf8ToWide(path).c_str(), Platform::Utf8ToWide(mode).c_str());
}

int png_close_file(png_FILE_p file) { return file ? std::fclose(file) : 0; }
