// The host control of one shared page: a small HTML view inside the share page's tab that first
// brings the page's file to this computer, showing progress and errors while it does so, then
// makes the widget "CTRL_SHARE" in its element "CTRL_BOX" in which the derived control's plug-in
// draws the page.
//
// Its host, the page-list container (MeetShareContainer.h), owns it, fills it (Configure), gives
// it its window and closes it (StopTasks, then the window, then the object). What the host asks:
//
//   StartShare    at the page's load, and again from "BTN_RETRY": a local path is uploaded (a
//                 path with an address too is uploaded, never downloaded); else the address of a
//                 document, image or slide deck (types 2, 4 and 5) is downloaded; else the widget
//                 shows at once.
//   progress      the workers' stages (message 2026: code, per cent) in "CTRL_TEXT", as the
//                 code's text with " (40%)" after it while the per cent is above 0, and in
//                 "CTRL_PROC"; the result (UI::SharePage, 8713) of this page's id alone ends the
//                 workers and shows the widget, or the code's text in "CTRL_ERROR" with the retry
//                 button (its texts for a failed upload, 4103, and download, 4105).
//   IsReady       the window exists and no file task runs: only a ready page is written into a
//                 page list.
//   GetPageXml    the plug-in's page-info text as a document whose root is "page" (any case).
//
// The body attribute "load" tells the page's style sheet the state: "true" while a task runs,
// "error" after one failed, "false" once the widget exists. User-interface thread only; the
// workers reach the control only through posted messages.
#pragma once

#include <memory>
#include <string>

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/ShareFileWorkers.h"

class TiXmlDocument;

class CMeetShareBaseCtrl : public htmlayout::CHTMLView<CMeetShareBaseCtrl> {
 public:
  // The share types of the page lists.
  enum ShareType { kBoard = 1, kDocument = 2, kWeb = 3, kImage = 4, kSlides = 5, kMedia = 9 };
  // From the workers: a task stopped or ended (wParam the code); a stage (wParam the code, lParam
  // the per cent).
  enum : UINT { kMsgTaskStopped = 2025, kMsgTaskProgress = 2026 };
  // A worker that does not end within this is left to end by itself.
  static constexpr DWORD kStopWaitMs = 3000;

  explicit CMeetShareBaseCtrl(CMeetShareContainer* owner) : owner_(owner) {}
  // Stops no worker of its own: the container stops them first.
  ~CMeetShareBaseCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnCreatePage() override;

  // The share operations.
  virtual void StopTasks(int code);
  virtual void StartUpload();
  virtual void StartDownload();
  // The plug-in's page inside the control window; null in the base.
  virtual HWND CreatePage(ULONG /*pageId*/, int /*type*/, ULONG /*creator*/, const std::wstring& /*localPath*/,
                          const std::wstring& /*fileUrl*/) {
    return nullptr;
  }
  virtual void ClosePage() {}
  // Page information into the meeting (derived controls decide who may send).
  virtual void SendPageInfo(const char* /*text*/, int /*length*/) {}
  // The page-info text, freed by FreePageInfo; its length, 0 without one.
  virtual UINT AllocPageInfo(char** /*text*/) { return 0; }
  virtual void FreePageInfo(char* /*text*/) {}
  virtual bool GetPageXml(TiXmlDocument& document);
  virtual void ParsePageInfo(const char* /*text*/, int /*length*/) {}
  virtual void SetHost(ULONG /*userId*/) {}
  virtual void SetPen(bool /*on*/) {}
  virtual bool IsReady() const;
  virtual int GetPageCount() = 0;
  // 1-based.
  virtual int GetCurrentPosition() = 0;

  void Configure(const ShareCtrlParams& params);
  void StartShare();
  void ShowShareWidget();
  void OnShareResult(const UI::SharePageT<UI::UiData>& result);

  ULONG PageId() const { return pageId_; }
  int Type() const { return shareType_; }
  ULONG Creator() const { return creator_; }
  ULONG HostId() const { return hostId_; }
  const std::wstring& LocalPath() const { return localPath_; }
  const std::wstring& FileUrl() const { return fileUrl_; }
  HWND PageWindow() const { return pageWindow_; }
  bool Busy() const { return busy_ != 0; }
  bool HasWorker() const { return getFile_ || shareFile_; }

 protected:
  void ShowProgress(int code, int percent);

  std::unique_ptr<thread_GetFile> getFile_;
  std::unique_ptr<thread_ShareFile> shareFile_;
  CMeetShareContainer* owner_;
  int meetKind_ = 0;
  ULONG pageId_ = 0;
  ULONG creator_ = 0;
  int shareType_ = 0;
  std::wstring fileUrl_;
  std::wstring localPath_;
  std::wstring uploadAddress_;
  ULONG hostId_ = 0;
  bool penMode_ = false;
  HWND pageWindow_ = nullptr;
  int busy_ = 0;

 private:
  template <class Worker>
  void StopWorker(std::unique_ptr<Worker>& worker, int code);
};
