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

  BOOL Init(int senderId, int transferId, const wchar_t* fileName);
  int GetFrameKey1() const override { return senderId_; }
  int GetFrameKey2() const override { return transferId_; }
  std::wstring GetFrameKeyText() const override { return fileName_; }

 private:
  int senderId_ = 0;
  int transferId_ = 0;
  std::wstring fileName_;
};

typedef htmlayout::CHTMLFrameT<CFileTransView, CFileFramePolicy> CFileTransFrame;
