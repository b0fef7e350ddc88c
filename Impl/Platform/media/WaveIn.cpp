#include "Platform/media/WaveIn.h"

#include <algorithm>
#include <vector>
#include <cwchar>
#include <deque>
#include <mutex>
#include <thread>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Platform/media/WaveInSources.h"

namespace Platform {
namespace {

bool IsRecordable(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1 &&
         f.nSamplesPerSec <= 192000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
         f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// An open device: the queue of the application's buffers, filled in order by a worker thread
// that runs while recording.
class WaveInDevice : public KernelObject {
 public:
  WaveInDevice(std::unique_ptr<WaveInStream> stream, const WAVEFORMATEX& format, DWORD flags, DWORD_PTR callback,
               DWORD_PTR instance)
      : stream_(std::move(stream)),
        discardBytes_(std::max<size_t>(1, format.nSamplesPerSec / 10) * format.nBlockAlign),
        flags_(flags & CALLBACK_TYPEMASK),
        callback_(callback),
        instance_(instance) {}
  ~WaveInDevice() override { Halt(); }

  void SetHandle(HWAVEIN handle) { handle_ = handle; }
  void Notify(UINT message, WAVEHDR* header) {
    if (flags_ == CALLBACK_EVENT) SetEvent(reinterpret_cast<HANDLE>(callback_));
    if (flags_ == CALLBACK_FUNCTION) {
      reinterpret_cast<LPWAVEINPROC>(callback_)(handle_, message, instance_, reinterpret_cast<DWORD_PTR>(header), 0);
    }
  }

  MMRESULT Add(WAVEHDR* header) {
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    std::lock_guard<std::mutex> guard(lock_);
    header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
    header->dwBytesRecorded = 0;
    queue_.push_back(header);
    return MMSYSERR_NOERROR;
  }

  void Start() {
    std::lock_guard<std::mutex> guard(lock_);
    if (recording_) return;
    recording_ = true;
    stream_->Start();
    worker_ = std::thread([this] { Record(); });
  }

  // Ends recording and hands back the partly filled buffer (or, on a reset, every buffer).
  void Stop(bool returnAll) {
    Halt();
    std::deque<WAVEHDR*> done;
    {
      std::lock_guard<std::mutex> guard(lock_);
      while (!queue_.empty() && (returnAll || queue_.front()->dwBytesRecorded > 0)) {
        done.push_back(queue_.front());
        queue_.pop_front();
        if (!returnAll) break;
      }
    }
    for (WAVEHDR* header : done) Finish(header);
  }

  bool HasQueued() {
    std::lock_guard<std::mutex> guard(lock_);
    return !queue_.empty();
  }

 private:
  void Halt() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!recording_) return;
      recording_ = false;
    }
    stream_->Stop();
    worker_.join();
  }

  void Finish(WAVEHDR* header) {
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    Notify(WIM_DATA, header);
  }

  void Record() {
    std::vector<BYTE> discard(discardBytes_);
    for (;;) {
      WAVEHDR* header = nullptr;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (!recording_) return;
        if (!queue_.empty()) header = queue_.front();
      }
      if (!header) {
        // No buffer to record into: the sound of this moment is lost, as on a real card.
        stream_->Read(discard.data(), discard.size());
        continue;
      }
      size_t room = header->dwBufferLength - header->dwBytesRecorded;
      size_t got = stream_->Read(reinterpret_cast<BYTE*>(header->lpData) + header->dwBytesRecorded, room);
      bool full = false;
      {
        std::lock_guard<std::mutex> guard(lock_);
        header->dwBytesRecorded += static_cast<DWORD>(got);
        full = got == room;
        if (full) queue_.pop_front();
      }
      if (full) Finish(header);
    }
  }

  std::unique_ptr<WaveInStream> stream_;
  const size_t discardBytes_;
  const DWORD flags_;
  const DWORD_PTR callback_;
  const DWORD_PTR instance_;
  HWAVEIN handle_ = nullptr;
  std::mutex lock_;
  std::deque<WAVEHDR*> queue_;
  bool recording_ = false;
  std::thread worker_;
};

std::shared_ptr<WaveInDevice> Lookup(HWAVEIN device) {
  return LookupHandleAs<WaveInDevice>(reinterpret_cast<HANDLE>(device));
}

bool ValidHeader(const WAVEHDR* header, UINT size) {
  return header && size >= sizeof(WAVEHDR) && header->lpData && header->dwBufferLength > 0;
}

}  // namespace
}  // namespace Platform

UINT waveInGetNumDevs() { return static_cast<UINT>(Platform::WaveInSources().size()); }

MMRESULT waveInOpen(LPHWAVEIN device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags) {
  const auto sources = Platform::WaveInSources();
  const UINT index = deviceId == WAVE_MAPPER ? 0 : deviceId;
  if (index >= sources.size()) return MMSYSERR_BADDEVICEID;
  if (!format) return MMSYSERR_INVALPARAM;
  const DWORD kind = flags & CALLBACK_TYPEMASK;
  if (kind != CALLBACK_NULL && kind != CALLBACK_EVENT && kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (!Platform::IsRecordable(*format)) return WAVERR_BADFORMAT;
  MMRESULT result = sources[index]->Supports(*format);
  if (result != MMSYSERR_NOERROR || (flags & WAVE_FORMAT_QUERY)) return result;
  if (!device) return MMSYSERR_INVALPARAM;
  auto stream = sources[index]->Open(*format, &result);
  if (!stream) return result;
  auto object = std::make_shared<Platform::WaveInDevice>(std::move(stream), *format, flags, callback, instance);
  *device = reinterpret_cast<HWAVEIN>(Platform::RegisterHandle(object));
  object->SetHandle(*device);
  object->Notify(WIM_OPEN, nullptr);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN device) {
  auto object = Platform::Lookup(device);
  if (!object) return MMSYSERR_INVALHANDLE;
  if (object->HasQueued()) return WAVERR_STILLPLAYING;
  object->Stop(false);
  object->Notify(WIM_CLOSE, nullptr);
  CloseHandle(reinterpret_cast<HANDLE>(device));
  return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize) {
  if (!Platform::Lookup(device)) return MMSYSERR_INVALHANDLE;
  if (!Platform::ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN device, LPWAVEHDR header, UINT headerSize) {
  if (!Platform::Lookup(device)) return MMSYSERR_INVALHANDLE;
  if (!Platform::ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN device, LPWAVEHDR header, UINT headerSize) {
  auto object = Platform::Lookup(device);
  if (!object) return MMSYSERR_INVALHANDLE;
  if (!Platform::ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
  return object->Add(header);
}

MMRESULT waveInStart(HWAVEIN device) {
  auto object = Platform::Lookup(device);
  if (!object) return MMSYSERR_INVALHANDLE;
  object->Start();
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN device) {
  auto object = Platform::Lookup(device);
  if (!object) return MMSYSERR_INVALHANDLE;
  object->Stop(false);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN device) {
  auto object = Platform::Lookup(device);
  if (!object) return MMSYSERR_INVALHANDLE;
  object->Stop(true);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInGetErrorTextW(MMRESULT error, LPWSTR text, UINT size) {
  const wchar_t* message = nullptr;
  switch (error) {
    case MMSYSERR_NOERROR: message = L"The operation succeeded."; break;
    case MMSYSERR_ERROR: message = L"The sound device failed."; break;
    case MMSYSERR_BADDEVICEID: message = L"There is no sound input device with that number."; break;
    case MMSYSERR_ALLOCATED: message = L"The sound input device is in use or cannot be opened."; break;
    case MMSYSERR_INVALHANDLE: message = L"The sound input device handle is not valid."; break;
    case MMSYSERR_NODRIVER: message = L"There is no sound input driver."; break;
    case MMSYSERR_NOMEM: message = L"There is not enough memory for the sound input."; break;
    case MMSYSERR_INVALFLAG: message = L"The way of notification is not supported."; break;
    case MMSYSERR_INVALPARAM: message = L"A parameter is not valid."; break;
    case WAVERR_BADFORMAT: message = L"The sound input device cannot record in this format."; break;
    case WAVERR_STILLPLAYING: message = L"The buffer is still queued for recording."; break;
    case WAVERR_UNPREPARED: message = L"The buffer is not prepared."; break;
    default: return MMSYSERR_BADERRNUM;
  }
  if (!text || size == 0) return MMSYSERR_INVALPARAM;
  wcsncpy(text, message, size - 1);
  text[size - 1] = 0;
  return MMSYSERR_NOERROR;
}
