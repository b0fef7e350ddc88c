// The file-transfer window (frame kind 1005): one file between the user and one peer, found again
// by the peer and the file id. It offers, answers and cancels over the messenger server, then owns
// the P2P::FileClient that moves the file over a NAT-traversal link, and shows name, size,
// progress and speed on "file.htm". User-interface thread, but for OnClientState.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

#include "Common/SysSection.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/chat/FileClient.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

// The file record of one offer.
struct FileInfo {
  FileInfo(int peerId, int fileId, const std::wstring& path);

  int peer_id;
  int file_id;
  std::wstring file_name;
  int file_size;
  std::wstring path;  // the source, or the offered name and then the chosen destination
  DWORD created;
  int server_id = 0;
  int role = 0;  // 1 sending side, 2 receiving side
  int state = -1;
  int done = 0;
  int connected = 0;
};

class CFileView : public htmlayout::CHTMLView<CFileView> {
 public:
  static constexpr int kFrameKind = FrameKind::kFileTrans;
  enum : UINT {
    kMsgTimeout = 4235,
    kMsgCompleted = 4236,
    kMsgProgress = 4238,
    kMsgError = 4239,
    kMsgOfferTimeout = 4240,
  };
  enum : UINT_PTR { kTimerOffer = 2002, kTimerProgress = 2003 };
  static constexpr DWORD kOfferMs = 120000;
  static constexpr int kLargestOffer = 0x20000000;
  static constexpr int kFileHistoryType = 1000;

  CFileView();
  ~CFileView() override;

  // One window per peer and file id: the path is no key.
  static const wchar_t* FrameQueryText(const wchar_t*) { return nullptr; }
  BOOL Init(int peerId, int fileId, const wchar_t* path);
  int GetFrameKey1() const override { return peer_.friend_id; }
  int GetFrameKey2() const override { return info_ ? info_->file_id : 0; }
  std::wstring GetHtmlFile() const override { return L"file.htm"; }
  std::wstring GetCaption() const override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;

  bool InitConnection();
  // InitConnection, and when no link can be made the user told, the peer told and the window closed.
  void Connect();
  void Disconnect();
  // The file client's reports (its own and the network's threads).
  void OnClientState(int state, int total, int done, int reason);

  const FileInfo& Info() const { return *info_; }
  bool AutoClose() const { return autoClose_ != 0; }
  P2P::FileClient* Client() const { return client_.get(); }

  // "%1.2fMB", "%1.2fKB" or "%dBytes": units change only above 1 MiB and above 1 KiB.
  static std::wstring SizeText(int bytes);
  // Bytes done of the size in the unit of the size; empty while nothing is done.
  static std::wstring ProgressText(DWORD done, int size);
  static std::wstring SpeedText(DWORD done, DWORD seconds);

 private:
  typedef MSGR::FileTransReqT<MSGR::MsgrData> FileTransReq;
  typedef MSGR::FileTransAckT<MSGR::MsgrData> FileTransAck;
  typedef MSGR::FileTransCancelT<MSGR::MsgrData> FileTransCancel;

  bool OnEvent(UINT message, SmartData::IData* data, int* answer, LRESULT& result);
  bool OnPrivate(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCommand(const std::wstring& id);
  LRESULT OnUiData_CmdTransFile(SmartData::IData* data);
  bool OnMsgrData_FileTransReq(SmartData::IData* data);
  bool OnMsgrData_FileTransAck(SmartData::IData* data);
  bool OnMsgrData_FileTransCancel(SmartData::IData* data);
  bool OnUiData_CloseQuery();
  void OnUiData_FileStateChanged(int state);
  void OnTimer(UINT_PTR id);
  void OnFileSaveas();
  void OnRejectFile();
  void OnCancelFile();
  void OnOpenFile();
  void OnOpenFolder();
  void OnProgress(DWORD done, int size);
  void OnFileCompleted();
  void OnFailure(UINT message);
  void OnFileReqTimeOut();
  void SetState(int state);
  void SetSizes();
  void UpdatePanel();
  std::wstring CaptionText() const;
  // Is the datagram from the record's peer about the record's file?
  bool FromPeer(const MSGR::MsgrData& record, int fileId) const;
  int SendAck(bool accepted);
  void SendCancel();
  // Shows the text of `key` with the file's name; the text shown.
  std::wstring Notice(const wchar_t* key);
  bool Ask(const wchar_t* key);
  void CloseFrame();
  void MakeRecord(int peerId, int fileId, const std::wstring& path, int role);
  bool DownloadReady() const;

  boost::shared_ptr<FileInfo> info_;
  int autoClose_ = 0;
  boost::shared_ptr<P2P::FileClient> client_;
  DWORD speedStart_ = 0;
  float sizeKB_ = 0;
  float sizeMB_ = 0;
  DB::tFriend peer_;
  std::unique_ptr<CSysSection> lock_;
};

typedef htmlayout::CHTMLFrameT<CFileView, CFileFramePolicy> CFileFrame;
