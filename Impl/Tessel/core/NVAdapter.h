// The receiver of finished files from the virtual printer and the slide-deck converter: a hidden
// window of class "WQ-PD Classroom" that takes WM_COPYDATA (dwData 0 or 1001) with a file's ANSI
// path. A path is accepted only when it names an existing regular file inside the client's
// temporary folder, where the printer writes its pages ("vaneprint") and the converter its decks;
// the window system lets only the user's own processes reach the window. The path goes to the
// first added receiver that waits for it (tasks that started a program each add their own), else
// to the installed callback, or else to the open meeting window as an ImageFile event.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

class NVAdapterCallback {
 public:
  virtual ~NVAdapterCallback() = default;
  virtual void OnFileReceived(const std::wstring& path) = 0;
  // Whether an added receiver waits for this file now.
  virtual bool WaitsForFile(const std::wstring&) { return true; }
};

class NVAdapter {
 public:
  // The process's receiver; its window is created again when it does not exist.
  static NVAdapter* Instance();
  // The receiver of paths (not owned); null removes it.
  void SetCallback(NVAdapterCallback* callback) { callback_ = callback; }
  // Receivers of their own, asked oldest first (not owned). Any thread; once RemoveCallback has
  // returned, the receiver is not called any more.
  void AddCallback(NVAdapterCallback* callback);
  static void RemoveCallback(NVAdapterCallback* callback);
  HWND Window() const { return window_; }

  LRESULT ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Whether a handed-in path may be taken.
  static bool IsReceivableFile(const std::wstring& path);

 private:
  NVAdapter() = default;
  ~NVAdapter();
  NVAdapter(const NVAdapter&) = delete;
  NVAdapter& operator=(const NVAdapter&) = delete;

  static NVAdapter& Object();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Create();
  LRESULT OnCopyData(const COPYDATASTRUCT* copy);

  // Hands the path to the first added receiver that waits for it; false when none does.
  bool OfferToReceivers(const std::wstring& path);

  HWND window_ = nullptr;
  NVAdapterCallback* callback_ = nullptr;
  std::mutex receiversLock_;
  std::vector<NVAdapterCallback*> receivers_;
};
