#include "Tessel/ui/chat/FileTransView.h"

BOOL CFileTransView::Init(int senderId, int transferId, const wchar_t* fileName) {
  senderId_ = senderId;
  transferId_ = transferId;
  fileName_ = fileName ? fileName : L"";
  return TRUE;
}
