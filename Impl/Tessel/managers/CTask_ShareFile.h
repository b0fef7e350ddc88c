// Shares a file of the presenter: a document is printed to page images by the printing tool
// (Leafpress, "-word" or "-ppt"), a newer slide deck converted to the older format by the
// converter (deckfold), then the file is packed (media files are not) and uploaded by FTP, and
// the address members fetch it from is reported with UI::SharePage. The programs hand their result
// to the client's file receiver, where each task waits for its own with an event of its own.
#pragma once

#include <mutex>
#include <string>

#include "Tessel/core/NVAdapter.h"
#include "Tessel/managers/CSharePageTask.h"

class CTask_ShareFile : public CSharePageTask, public NVAdapterCallback {
 public:
  ~CTask_ShareFile() override;

  // On the user-interface thread. Works on a temporary copy of the file and becomes a receiver
  // of files; false without a file server (the argument, else [domain] file).
  bool Init(HWND notify, int value1, int shareType, int value3, const std::wstring& filePath,
            const std::wstring& fileServer);
  void DoComplete() override;
  void OnProgress(double done, double total) override;
  void Finish(int code) override;

  void OnFileReceived(const std::wstring& path) override;
  bool WaitsForFile(const std::wstring& path) override;

  // How often the wait for a program's answer looks, 100 ms apart (1024 unless set).
  void SetPollLimit(int checks) { pollLimit_ = checks; }

 private:
  enum class Awaited { kNothing, kPrintedPage, kConvertedDeck };

  int Run();
  int PrintDocument();
  int ConvertSlides();
  int Upload();
  // Starts the program and waits for its answer: 0, 4108 (not started) or 4113 (no answer).
  int StartAndAwait(const wchar_t* program, const std::wstring& first, const std::wstring& second,
                    Awaited awaited, const std::wstring& expected);
  bool Poll(bool printing);

  std::wstring workingPath_;
  std::wstring sharedUrl_;
  std::wstring fileServer_;
  bool received_ = false;
  HANDLE complete_ = nullptr;
  int packed_ = 1;
  std::wstring protocol_;
  int pollLimit_ = 1024;

  std::mutex lock_;  // what the receiver (user-interface thread) and the worker both touch
  Awaited awaited_ = Awaited::kNothing;
  std::wstring expectedPath_;
};
