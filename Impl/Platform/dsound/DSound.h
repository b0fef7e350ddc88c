// Sound capture as the recording library uses it: the default capture device, a looping capture
// buffer in a PCM format, its capture and read positions, a lock of one or two parts, and
// notification positions that signal events as the capture passes them. The buffer is filled from
// the default wave-in source (WaveInSources.h) at the pace of the platform clock; a test can
// script it instead (SoundCaptureScript.h).
#pragma once

#include "Platform/kernel/WinTypes.h"
#include "Platform/media/WaveIn.h"
#include "Platform/ole/Ole.h"

#define DS_OK S_OK
#define DSERR_NODRIVER static_cast<HRESULT>(0x88780078u)
#define DSERR_INVALIDPARAM static_cast<HRESULT>(0x80070057u)
#define DSERR_BADFORMAT static_cast<HRESULT>(0x88780064u)
#define DSERR_INVALIDCALL static_cast<HRESULT>(0x88780032u)

#define DSCBSTART_LOOPING 0x00000001u
#define DSCBLOCK_ENTIREBUFFER 0x00000001u

extern const IID IID_IDirectSoundCaptureBuffer8;
extern const IID IID_IDirectSoundNotify;

struct DSCEFFECTDESC;

struct DSCBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  DWORD dwFXCount;
  DSCEFFECTDESC* lpDSCFXDesc;
};
typedef const DSCBUFFERDESC* LPCDSCBUFFERDESC;

struct DSBPOSITIONNOTIFY {
  DWORD dwOffset;
  HANDLE hEventNotify;
};
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

class IDirectSoundCaptureBuffer : public IUnknown {
 public:
  // The capture position (how far the device has captured) and the read position (up to which
  // the bytes are in the buffer and safe to read), byte offsets into the buffer.
  virtual HRESULT GetCurrentPosition(LPDWORD capturePosition, LPDWORD readPosition) = 0;
  // `bytes` from `offset`: the first part up to the buffer's end, the rest (if any) from its start.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
  virtual HRESULT Start(DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
};
typedef IDirectSoundCaptureBuffer IDirectSoundCaptureBuffer8;
typedef IDirectSoundCaptureBuffer* LPDIRECTSOUNDCAPTUREBUFFER;

class IDirectSoundNotify : public IUnknown {
 public:
  virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;
};

class IDirectSoundCapture : public IUnknown {
 public:
  virtual HRESULT CreateCaptureBuffer(LPCDSCBUFFERDESC description, LPDIRECTSOUNDCAPTUREBUFFER* buffer,
                                      IUnknown* outer) = 0;
};
typedef IDirectSoundCapture IDirectSoundCapture8;
typedef IDirectSoundCapture* LPDIRECTSOUNDCAPTURE8;

// Null (or all-zero) device: the default capture device. DSERR_NODRIVER when there is none.
HRESULT DirectSoundCaptureCreate8(const GUID* device, LPDIRECTSOUNDCAPTURE8* capture, IUnknown* outer);
