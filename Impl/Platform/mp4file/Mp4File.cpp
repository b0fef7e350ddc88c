#include "Platform/mp4file/Mp4File.h"

#include <map>
#include <memory>
#include <mutex>

#include "Platform/mp4file/Mp4Muxer.h"

namespace Platform {
namespace {

// Files by their 32-bit handles, which rise and are not reused.
struct FileTable {
  std::mutex lock;
  std::map<int32_t, std::shared_ptr<Mp4Muxer>> files;
  int32_t last = 0;
};

FileTable& Files() {
  static FileTable* table = new FileTable;
  return *table;
}

std::shared_ptr<Mp4Muxer> Find(int32_t file) {
  FileTable& table = Files();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.files.find(file);
  return it == table.files.end() ? nullptr : it->second;
}

}  // namespace
}  // namespace Platform

int32_t MP4File_Open(const char* utf8Path, int32_t sampleRate, int32_t channels, int32_t width, int32_t height,
                     int32_t setting, int32_t frameRate) {
  if (!utf8Path || !*utf8Path) return 0;
  std::shared_ptr<Platform::Mp4Muxer> muxer =
      Platform::Mp4Muxer::Open(utf8Path, {sampleRate, channels, width, height, setting, frameRate});
  if (!muxer) return 0;
  Platform::FileTable& table = Platform::Files();
  std::lock_guard<std::mutex> guard(table.lock);
  const int32_t file = ++table.last;
  table.files[file] = std::move(muxer);
  return file;
}

void MP4File_Close(int32_t file) {
  std::shared_ptr<Platform::Mp4Muxer> muxer;
  {
    Platform::FileTable& table = Platform::Files();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.files.find(file);
    if (it == table.files.end()) return;
    muxer = std::move(it->second);
    table.files.erase(it);
  }
  muxer->Close();
}

void MP4File_Write(int32_t file, int32_t kind, const void* data, int32_t length) {
  if (!data || length <= 0) return;
  std::shared_ptr<Platform::Mp4Muxer> muxer = Platform::Find(file);
  if (!muxer) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (kind == MP4FILE_FRAME) muxer->WriteFrame(bytes, static_cast<size_t>(length));
  if (kind == MP4FILE_SOUND) muxer->WriteSound(bytes, static_cast<size_t>(length));
}
