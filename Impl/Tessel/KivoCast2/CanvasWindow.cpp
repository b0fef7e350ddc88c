#include "Tessel/KivoCast2/CanvasWindow.h"

#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/VideoCodec.h"
#include "Platform/user/WindowState.h"
#include "Tessel/KivoCast2/CastPackets.h"

using KivoCast::kFramePrefix;

CCanvasWindow::CCanvasWindow() = default;

CCanvasWindow::~CCanvasWindow() { queue_.WaitIdle(); }

int CCanvasWindow::Play(HWND window) {
  if (m_running) Stop();
  SubclassWindow(window);
  // Each window has its own semaphore: a shared one would hand one window's wake-ups to another.
  if (!semaphore_) semaphore_ = CreateSemaphoreW(nullptr, 0, kMaxWaiting, nullptr);
  return Start();
}

void CCanvasWindow::Stop() {
  if (!InterlockedExchange(&m_running, 0)) return;
  if (semaphore_) ReleaseSemaphore(semaphore_, 1, nullptr);
  // A thread that does not end in time keeps waiting on the semaphore, which then stays.
  if (Thread::Stop(3000) && semaphore_) {
    CloseHandle(semaphore_);
    semaphore_ = nullptr;
  }
  UnsubclassWindow();
}

int CCanvasWindow::Push(const char* data, int length) {
  if (!m_running || !data || length <= 0) return 0;
  auto block = std::make_shared<DataBlock>();
  block->Set(0, 0, data, length);
  queue_.Push(std::move(block));
  ReleaseSemaphore(semaphore_, 1, nullptr);
  return length;
}

BOOL CCanvasWindow::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD) {
  return ProcessDoubleBufferMessage(window, message, wParam, lParam, result);
}

void CCanvasWindow::DoPaint(HDC dc) {
  RECT client{};
  GetClientRect(m_hWnd, &client);
  picture_.DoPaint(dc, client);
}

DWORD CCanvasWindow::Run() {
  CDecoder decoder;
  KivoCast::FramePrefix previous;
  std::vector<unsigned char> output;
  while (m_running) {
    if (WaitForSingleObject(semaphore_, INFINITE) != WAIT_OBJECT_0) continue;
    DataBlockPtr block;
    if (!queue_.Pop(block)) continue;
    KivoCast::FramePrefix prefix;
    if (!KivoCast::ReadFramePrefix(block->Data(), block->Length(), &prefix)) continue;
    if (prefix != previous) {
      previous = prefix;
      if (decoder.IsOpen()) decoder.Close();
      Sleep(100);
      if (!decoder.Open(prefix.codec, prefix.width, prefix.height)) {
        DebugPrintf(L"CanvasWindow: Open _codec Failed!!\r\n");
        break;
      }
      ++decoderOpens_;
      output.assign(static_cast<size_t>(prefix.bpp / 8 + 1) * prefix.width * prefix.height, 0);
    }
    int written = static_cast<int>(output.size());
    const int result = decoder.Decode(const_cast<unsigned char*>(block->Data()) + kFramePrefix,
                                      block->Length() - kFramePrefix, output.data(), written);
    if (result > 0 && written > kFramePrefix &&
        picture_.SetFrame(output.data() + kFramePrefix, written - kFramePrefix, 0, 0, prefix.width, prefix.height,
                          prefix.bpp)) {
      ++decoded_;
    }
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  if (decoder.IsOpen()) decoder.Close();
  return 0;
}
