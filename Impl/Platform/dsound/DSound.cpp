#include "Platform/dsound/DSound.h"

#include <memory>
#include <thread>
#include <vector>

#include "Platform/dsound/CaptureRing.h"
#include "Platform/dsound/SoundCaptureScript.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/ole/ComObject.h"

const IID IID_IDirectSoundCaptureBuffer8 = {0x7e1a9c30, 0x5b21, 0x4d7e, {0x9a, 0x61, 0x2f, 0x0c, 0x84, 0x3d, 0x51, 0xa7}};
const IID IID_IDirectSoundNotify = {0x7e1a9c31, 0x5b21, 0x4d7e, {0x9a, 0x61, 0x2f, 0x0c, 0x84, 0x3d, 0x51, 0xa7}};

namespace Platform {
namespace {

std::mutex scriptLock;
std::shared_ptr<SoundCaptureScript> installedScript;

std::shared_ptr<SoundCaptureScript> Script() {
  std::lock_guard<std::mutex> guard(scriptLock);
  return installedScript;
}

// Reads the wave-in stream into the ring for as long as the buffer runs.
class Feeder {
 public:
  Feeder(std::unique_ptr<WaveInStream> stream, std::shared_ptr<CaptureRing> ring, size_t block)
      : stream_(std::move(stream)), ring_(std::move(ring)), block_(block) {}
  ~Feeder() { End(); }
  void Begin() {
    if (thread_.joinable()) return;
    stream_->Start();
    thread_ = std::thread([this] {
      std::vector<BYTE> data(block_);
      for (size_t got; (got = stream_->Read(data.data(), data.size())) > 0;) ring_->Capture(data.data(), got);
    });
  }
  void End() {
    if (!thread_.joinable()) return;
    stream_->Stop();
    thread_.join();
  }

 private:
  std::unique_ptr<WaveInStream> stream_;
  std::shared_ptr<CaptureRing> ring_;
  size_t block_;
  std::thread thread_;
};

class CaptureBuffer : public IDirectSoundCaptureBuffer, public IDirectSoundNotify {
 public:
  CaptureBuffer(std::shared_ptr<CaptureRing> ring, std::unique_ptr<Feeder> feeder)
      : ring_(std::move(ring)), feeder_(std::move(feeder)) {}
  virtual ~CaptureBuffer() { Stop(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return ComLookup(iid, object, {{&IID_IDirectSoundCaptureBuffer8, static_cast<IDirectSoundCaptureBuffer*>(this)},
                                   {&IID_IDirectSoundNotify, static_cast<IDirectSoundNotify*>(this)}});
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    const ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetCurrentPosition(LPDWORD capturePosition, LPDWORD readPosition) override {
    const DWORD position = ring_->Position();
    if (capturePosition) *capturePosition = position;
    if (readPosition) *readPosition = position;
    return DS_OK;
  }

  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
               DWORD flags) override {
    const DWORD size = ring_->Size();
    if (flags & DSCBLOCK_ENTIREBUFFER) bytes = size;
    if (!part1 || !bytes1 || offset >= size || bytes > size) return DSERR_INVALIDPARAM;
    const DWORD first = bytes < size - offset ? bytes : size - offset;
    *part1 = ring_->Data() + offset;
    *bytes1 = first;
    if (part2) *part2 = first < bytes ? ring_->Data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    return DS_OK;
  }

  HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DS_OK; }

  HRESULT Start(DWORD) override {
    ring_->SetRunning(true);
    if (feeder_) feeder_->Begin();
    return DS_OK;
  }

  HRESULT Stop() override {
    if (feeder_) feeder_->End();
    ring_->SetRunning(false);
    return DS_OK;
  }

  HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::vector<DSBPOSITIONNOTIFY> list(positions, positions + count);
    for (const DSBPOSITIONNOTIFY& n : list) {
      if (n.dwOffset >= ring_->Size() || !n.hEventNotify) return DSERR_INVALIDPARAM;
    }
    ring_->SetNotifications(std::move(list));
    return DS_OK;
  }

 private:
  ComReferences references_;
  std::shared_ptr<CaptureRing> ring_;
  std::unique_ptr<Feeder> feeder_;
};

bool ValidFormat(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && f->nChannels >= 1 && f->nChannels <= 2 &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec > 0 &&
         f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8 && f->nAvgBytesPerSec == f->nSamplesPerSec * f->nBlockAlign;
}

class CaptureDevice : public ComObject<IDirectSoundCapture> {
 public:
  CaptureDevice(std::shared_ptr<SoundCaptureScript> script, std::shared_ptr<WaveInSource> source)
      : ComObject(IID_IUnknown), script_(std::move(script)), source_(std::move(source)) {}

  HRESULT CreateCaptureBuffer(LPCDSCBUFFERDESC description, LPDIRECTSOUNDCAPTUREBUFFER* buffer, IUnknown* outer) override {
    if (!buffer || outer || !description || description->dwSize < sizeof(DSCBUFFERDESC)) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    const WAVEFORMATEX* format = description->lpwfxFormat;
    if (!ValidFormat(format) || description->dwBufferBytes == 0 || description->dwBufferBytes % format->nBlockAlign) {
      return DSERR_BADFORMAT;
    }
    auto ring = std::make_shared<CaptureRing>(description->dwBufferBytes);
    std::unique_ptr<Feeder> feeder;
    if (script_) {
      script_->Attach(ring);
    } else {
      MMRESULT error = MMSYSERR_NOERROR;
      auto stream = source_->Supports(*format) == MMSYSERR_NOERROR ? source_->Open(*format, &error) : nullptr;
      if (!stream) return DSERR_BADFORMAT;
      // Blocks of about 10 ms keep the capture position close to the device's.
      const size_t block = format->nAvgBytesPerSec / 100 / format->nBlockAlign * format->nBlockAlign;
      feeder = std::make_unique<Feeder>(std::move(stream), ring, block ? block : format->nBlockAlign);
    }
    *buffer = new CaptureBuffer(std::move(ring), std::move(feeder));
    return DS_OK;
  }

 private:
  std::shared_ptr<SoundCaptureScript> script_;
  std::shared_ptr<WaveInSource> source_;
};

bool IsDefaultDevice(const GUID* device) {
  static const GUID none{};
  return !device || IsEqualIID(*device, none);
}

}  // namespace

void SetSoundCaptureScript(std::shared_ptr<SoundCaptureScript> script) {
  std::lock_guard<std::mutex> guard(scriptLock);
  installedScript = std::move(script);
}

}  // namespace Platform

HRESULT DirectSoundCaptureCreate8(const GUID* device, LPDIRECTSOUNDCAPTURE8* capture, IUnknown* outer) {
  if (!capture || outer) return DSERR_INVALIDPARAM;
  *capture = nullptr;
  if (!Platform::IsDefaultDevice(device)) return DSERR_NODRIVER;
  auto script = Platform::Script();
  std::shared_ptr<Platform::WaveInSource> source;
  if (script) {
    if (!script->HasDevice()) return DSERR_NODRIVER;
  } else {
    auto sources = Platform::WaveInSources();
    if (sources.empty()) return DSERR_NODRIVER;
    source = sources.front();
  }
  *capture = new Platform::CaptureDevice(std::move(script), std::move(source));
  return DS_OK;
}
