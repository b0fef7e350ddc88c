#include "Tessel/kivoshare_ppt/KivoShare_PPT.h"

#include <new>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Tessel/kivoshare_ppt/PPTPage.h"

KivoShare_PPT::KivoShare_PPT() : KivoSharePlugin(nullptr) {}

KivoShare_PPT::~KivoShare_PPT() = default;

CPPTPage* KivoShare_PPT::Page() const { return static_cast<CPPTPage*>(page_); }

void KivoShare_PPT::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) {
  CreatePage(parent, id, type, user, creator, nullptr, nullptr, page_window);
}

void KivoShare_PPT::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, const wchar_t* file,
                               const wchar_t* url, LONG_PTR* page_window) {
  if (page_window) *page_window = 0;
  // The old page's show and document end before the new page opens its own.
  delete page_;
  page_ = new (std::nothrow) CPPTPage();
  if (!page_) return;
  if (url) page_->SetUrl(Platform::WideToUtf8(url));
  KivoSharePlugin::CreatePage(parent, id, type, user, creator, page_window);
  if (file) OpenFile(file);
}

void KivoShare_PPT::OpenFile(const wchar_t* file) {
  if (Page() && file) Page()->OpenFile(file);
}

void KivoShare_PPT::SetHandler(Handler* handler) {
  if (Page()) Page()->SetHandler(handler);
}

void KivoShare_PPT::First() {
  if (Page()) Page()->First();
}

void KivoShare_PPT::Last() {
  if (Page()) Page()->Last();
}

void KivoShare_PPT::Next() {
  if (Page()) Page()->Next();
}

void KivoShare_PPT::Previous() {
  if (Page()) Page()->Previous();
}

void KivoShare_PPT::Goto(unsigned int slide) {
  if (Page()) Page()->Goto(static_cast<LONG>(slide > 0x7fffffffu ? 0x7fffffffu : slide));
}

long KivoShare_PPT::GetPageCount() { return Page() ? Page()->SlideCount() : 0; }

long KivoShare_PPT::GetCurrentPositon() { return Page() ? Page()->Position() : 0; }
