// The file-transfer window (frame kind 1005): one per offer, found again by the sender, the
// transfer id and the file name.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CFileTransView : public htmlayout::CHTMLView<CFileTransView> {
 public:
  static constexpr int kFrameKind = FrameKind::kFileTrans;

  BOOL Init(int senderId, int transferId, const wchar_t* fileName) {
    senderId_ = senderId;
    transferId_ = transferId;
    fileName_ = fileName ? fileName : L"";
    return TRUE;
  }
  int GetFrameKey1() const override { return senderId_; }
  int GetFrameKey2() const override { return transferId_; }
  std::wstring GetFrameKeyText() const override { return fileName_; }

 private:
  int senderId_ = 0;
  int transferId_ = 0;
  std::wstring fileName_;
};

// 340 x 200 on top of the other windows; each new frame of the process 30 pixels further right and
// down from the centre of the work area than the one before.
class CFileFramePolicy {
 public:
  static constexpr int kDefaultWidth = 340;
  static constexpr int kDefaultHeight = 200;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_TOPMOST; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CFileTransView, CFileFramePolicy> CFileTransFrame;
