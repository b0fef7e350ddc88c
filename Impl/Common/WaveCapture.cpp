#include "Common/WaveCapture.h"

#include <cstring>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"

namespace Common {

CWaveCaptureImpl::CWaveCaptureImpl(UINT deviceId, DataCallback callback)
    : m_deviceId(deviceId), m_callback(std::move(callback)) {}

CWaveCaptureImpl::~CWaveCaptureImpl() {
  // The object goes away: wait for its thread as long as it takes rather than free what it uses.
  Shutdown(INFINITE);
  m_callback = nullptr;
}

void CWaveCaptureImpl::Start(const WAVEFORMATEX& format) {
  m_format = format;
  Open();
}

void CWaveCaptureImpl::Stop() { Shutdown(3000); }

void CWaveCaptureImpl::Open() {
  if (m_device) return;
  m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  MMRESULT result = waveInOpen(nullptr, WAVE_MAPPER, &m_format, 0, 0, WAVE_FORMAT_QUERY);
  if (result == MMSYSERR_NOERROR) {
    result = waveInOpen(&m_device, m_deviceId, &m_format, reinterpret_cast<DWORD_PTR>(m_event), 0, CALLBACK_EVENT);
  }
  if (result != MMSYSERR_NOERROR) {
    DropError(result);
    m_device = nullptr;
    CloseEvent();
    return;
  }
  if (QueueBuffers() && Thread::Start()) return;
  waveInReset(m_device);
  Sleep(10);
  FreeBuffers();
  waveInClose(m_device);
  m_device = nullptr;
  CloseEvent();
}

bool CWaveCaptureImpl::QueueBuffers() {
  WaitForSingleObject(m_event, INFINITE);  // the device tells when it is open
  for (int i = 0; i < kBufferCount; ++i) {
    WAVEHDR& header = m_buffers[i];
    header = WAVEHDR{};
    header.lpData = new char[m_format.nAvgBytesPerSec]();
    header.dwBufferLength = m_format.nAvgBytesPerSec;
    MMRESULT result = waveInPrepareHeader(m_device, &header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR && !(header.dwFlags & WHDR_PREPARED)) result = MMSYSERR_ERROR;
    if (result == MMSYSERR_NOERROR) result = waveInAddBuffer(m_device, &header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR && i == 0) result = waveInStart(m_device);
    if (result != MMSYSERR_NOERROR) {
      DropError(result);
      return false;
    }
  }
  return true;
}

DWORD CWaveCaptureImpl::Run() {
  if (!m_running) return 0;
  for (int index = 0;; index = (index + 1) % kBufferCount) {
    if (WaitForSingleObject(m_event, INFINITE) != WAIT_OBJECT_0) return 0;
    WAVEHDR& header = m_buffers[index];
    if (m_callback) m_callback(reinterpret_cast<const BYTE*>(header.lpData), static_cast<int>(header.dwBytesRecorded));
    MMRESULT result = waveInUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) {
      DropError(result);
      return 1;
    }
    memset(header.lpData, 0, m_format.nAvgBytesPerSec);
    header.dwBufferLength = m_format.nAvgBytesPerSec;
    header.dwFlags = 0;
    if (waveInPrepareHeader(m_device, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return 2;
    if (waveInAddBuffer(m_device, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return 3;
    if (!m_running) return 0;
  }
}

void CWaveCaptureImpl::Shutdown(DWORD lastWaitMs) {
  if (!m_thread) return;
  if (!Thread::Stop(3000)) {
    // The device stopped delivering: a reset hands back the queued buffers, which wakes the loop.
    waveInReset(m_device);
    if (!Thread::Stop(lastWaitMs)) {
      CLogHelper::Log(1, L"CWaveCaptureImpl::Stop()", L"Capture thread still busy: device and buffers kept");
      return;
    }
  }
  ReleaseDevice();
}

void CWaveCaptureImpl::ReleaseDevice() {
  CloseEvent();
  if (waveInReset(m_device) != MMSYSERR_NOERROR) return;
  Sleep(10);
  FreeBuffers();
  if (waveInClose(m_device) == MMSYSERR_NOERROR) m_device = nullptr;
}

void CWaveCaptureImpl::FreeBuffers() {
  for (WAVEHDR& header : m_buffers) {
    if (header.dwFlags & WHDR_PREPARED) waveInUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
    delete[] header.lpData;
    header = WAVEHDR{};
  }
}

void CWaveCaptureImpl::CloseEvent() {
  if (m_event) CloseHandle(m_event);
  m_event = nullptr;
}

// Device failures only keep the capture from running; their text goes to the debug output.
void CWaveCaptureImpl::DropError(MMRESULT error) {
  wchar_t text[1024] = {};
  waveInGetErrorTextW(error, text, 1024);
  DebugPrintf(L"CWaveCaptureImpl: %ls\n", text);
}

}  // namespace Common
