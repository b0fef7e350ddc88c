#include "Tessel/kivoshare_draw/KivoSharePlugin.h"

#include <string>

#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"

KivoSharePlugin::~KivoSharePlugin() { delete page_; }

void KivoSharePlugin::SetHost(ULONG host) {
  if (page_) page_->SetHost(host);
}

void KivoSharePlugin::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) {
  if (!page_) return;
  page_->SetPageId(id);
  page_->SetPageType(static_cast<INT>(type));
  page_->SetUser(user);
  page_->SetCreator(creator);
  page_->SetStatus(1);
  const HWND window = page_->PageWindow() ? page_->PageWindow() : page_->CreatePageWindow(parent);
  if (window && page_window) *page_window = reinterpret_cast<LONG_PTR>(window);
}

void KivoSharePlugin::ClosePage(LONG) {
  if (!page_) return;
  page_->SetStatus(-1);
  const HWND window = page_->PageWindow();
  if (window && IsWindow(window)) SendMessageW(window, CSharePluginPage::kMsgClosing, page_->ClosingFlag(), 0);
}

UINT KivoSharePlugin::AllocPageInfo(char** text) {
  if (!page_ || !text) return 0;
  const std::string printed = page_->PrintPageInfo();
  return printed.empty() ? 0 : CopyPageInfo(printed, text);
}

void KivoSharePlugin::FreePageInfo(char* text) { FreePageInfoText(text); }

void KivoSharePlugin::ParsePageInfo(const char* text) {
  if (page_) page_->QueuePageInfo(text);
}
