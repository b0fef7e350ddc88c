#include "Tessel/ui/main/WebLinks.h"

#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Platform/user/User.h"

namespace WebLinks {

void OpenInWebWindow(std::wstring url) {
  if (url.empty()) return;
  CTools::ExpandUrl(url);
  HWND main = Tessel::Instance()->QueryFrame(FrameKind::kMain, 0, 0, nullptr);
  FrameOpeners::Open(FrameType::kWeb, main, 0, 0, url.c_str(), SW_SHOW);
}

void FollowInBrowser(const wchar_t* url) {
  if (url && IsWebAddress(url)) CTools::OpenUrl(url);
}

void FollowInWebWindow(const wchar_t* url) {
  if (url && IsWebAddress(url)) OpenInWebWindow(url);
}

}  // namespace WebLinks
