// The file-transfer window (frame kind 1005): one per offered file, found again by the peer, the
// link and the file's path.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CFileTransView : public htmlayout::CHTMLView<CFileTransView> {
 public:
  static constexpr int kFrameKind = 1005;

  BOOL Init(int peerId, int linkId, const wchar_t* path) {
    peerId_ = peerId;
    linkId_ = linkId;
    path_ = path ? path : L"";
    return TRUE;
  }
  int GetFrameKey1() const override { return peerId_; }
  int GetFrameKey2() const override { return linkId_; }
  std::wstring GetFrameKeyText() const override { return path_; }

 private:
  int peerId_ = 0;
  int linkId_ = 0;
  std::wstring path_;
};

class CFileTransFramePolicy {
 public:
  static constexpr int kDefaultWidth = 400;
  static constexpr int kDefaultHeight = 300;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_APPWINDOW | WS_EX_WINDOWEDGE; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CFileTransView, CFileTransFramePolicy> CFileTransFrame;
