#include "Tessel/libvidora/LiveEncoder.h"

#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/libvidora/Mp4Writer.h"

namespace {

// The path's short form when it has one, else the path as given; never cut short.
std::string WriterPath(const std::wstring& path) {
  std::wstring chosen = path;
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed > 0) {
    std::vector<wchar_t> shortPath(needed);
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
    if (length > 0 && length < needed) chosen.assign(shortPath.data(), length);
  }
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, chosen.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, chosen.c_str(), -1, &utf8[0], bytes, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(bytes) - 1);
  return utf8;
}

}  // namespace

CLiveEncoder::~CLiveEncoder() {
  // No capture thread delivers any more; a file still open is finished rather than left broken.
  capture_.Shutdown();
  StopRecord();
}

void CLiveEncoder::StartRecord(const std::wstring& path) {
  const VideoThread* frames = capture_.Frames();
  const Vidora::Mp4Writer* writer = Vidora::CurrentMp4Writer();
  if (!frames || !writer) return;
  const std::string utf8 = WriterPath(path);
  std::lock_guard<std::mutex> guard(fileLock_);
  if (file_) return;
  file_ = std::make_unique<int32_t>(0);
  *file_ = writer->open(utf8.c_str(), capture_.SampleRate(), capture_.Channels(), frames->OutputWidth(),
                        frames->OutputHeight(), frames->Setting(), frames->FrameRate());
}

void CLiveEncoder::StopRecord() {
  std::lock_guard<std::mutex> guard(fileLock_);
  if (!file_) return;
  if (*file_ != 0) Vidora::CurrentMp4Writer()->close(*file_);
  file_.reset();
}

void CLiveEncoder::SetCallbacks(VidoraSoundCallback sound, VidoraFrameCallback frame) {
  soundCallback_ = sound;
  frameCallback_ = frame;
}

void CLiveEncoder::Write(int32_t kind, const void* data, int32_t length) {
  std::lock_guard<std::mutex> guard(fileLock_);
  if (file_ && *file_ != 0) Vidora::CurrentMp4Writer()->write(*file_, kind, data, length);
}

void CLiveEncoder::OnSound(const void* data, int32_t length) {
  Write(Vidora::kWriteSound, data, length);
  if (VidoraSoundCallback callback = soundCallback_) callback(data, length);
}

void CLiveEncoder::OnFrame(const void* data, int32_t length, bool key) {
  // The key flag is the caller's only: the writer finds its own key frames.
  Write(Vidora::kWriteFrame, data, length);
  if (VidoraFrameCallback callback = frameCallback_) callback(data, length, key);
}
