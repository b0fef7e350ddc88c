// The playback side of a cast session: it takes over the painting of a window of the caller's
// (every other message goes to the window's own procedure) and shows there the frames that the
// session reassembles, decoded on a thread of its own and fitted into the window.
#pragma once

#include <atomic>

#include "Common/Thread.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/DoubleBuffer.h"
#include "Tessel/KivoCast2/BlockQueue.h"
#include "Tessel/KivoCast2/DibFrame.h"

class CCanvasWindow : public ATL::CWindowImpl<CCanvasWindow>,
                      public WTL::CDoubleBufferImpl<CCanvasWindow>,
                      public Thread {
 public:
  // Encoded frames waiting beyond this many are dropped oldest first.
  static constexpr size_t kQueueBound = 64;
  // Wake-ups the frame semaphore counts at most.
  static constexpr LONG kMaxWaiting = 2000;

  CCanvasWindow();
  ~CCanvasWindow() override;

  // Subclasses the window and starts the decode thread (stopping a running one first); 1 when the
  // thread started.
  int Play(HWND window);
  // Ends the decode thread and gives the window its procedure back; frames still queued stay.
  void Stop();
  // A complete encoded frame (its 8-byte prefix first), from the session's receive threads; 0 when
  // it is not taken (not playing, no data).
  int Push(const char* data, int length);

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  void DoPaint(HDC dc);

  CDibFrame& Picture() { return picture_; }
  size_t Queued() { return queue_.Size(); }
  // Frames decoded and handed to the picture so far; decoder opens so far.
  int Decoded() const { return decoded_.load(); }
  int DecoderOpens() const { return decoderOpens_.load(); }

 protected:
  DWORD Run() override;

 private:
  CBlockQueue queue_{kQueueBound};
  CDibFrame picture_;
  HANDLE semaphore_ = nullptr;
  std::atomic<int> decoded_{0};
  std::atomic<int> decoderOpens_{0};
};
