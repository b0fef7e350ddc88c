#include "Tessel/kivoshare_draw/KivoShare_Draw.h"

#include <tinyxml.h>

#include <new>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace {

// The thread's ANSI code page is UTF-8 on this platform.
std::string Ansi(const wchar_t* text) { return Platform::WideToUtf8(text); }

bool Drawing(int tool) { return tool == 16 || tool == 17 || tool == 18 || tool == 19 || tool == 33; }

}  // namespace

KivoShare_Draw::KivoShare_Draw() : page_(new (std::nothrow) CWhiteboardPage()) {}

KivoShare_Draw::KivoShare_Draw(const KivoShare_Draw& other) : KivoCtrl(other), page_(other.page_) {}

KivoShare_Draw& KivoShare_Draw::operator=(const KivoShare_Draw& other) {
  page_ = other.page_;
  return *this;
}

KivoShare_Draw::~KivoShare_Draw() = default;

void KivoShare_Draw::SetHandler(Handler* handler) {
  if (page_) page_->SetHandler(handler);
}

void KivoShare_Draw::SetHost(ULONG host) {
  if (!page_) return;
  page_->SetHost(host);
  if (page_->m_hWnd) InvalidateRect(page_->m_hWnd, nullptr, FALSE);
}

void KivoShare_Draw::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) {
  CreatePage(parent, id, type, user, creator, nullptr, nullptr, page_window);
}

void KivoShare_Draw::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, const wchar_t* document,
                                const wchar_t* url, LONG_PTR* page_window) {
  if (!page_) return;
  page_->SetPageId(id);
  page_->SetPageType(static_cast<INT>(type));
  page_->SetUser(user);
  page_->SetCreator(creator);
  page_->SetStatus(1);
  if (url) page_->SetUrl(Ansi(url));
  if (document) page_->SetDocumentPath(Ansi(document));
  // One window per page object.
  if (page_->m_hWnd) return;
  const HWND window = page_->Create(parent, RECT{0, 0, 0, 0});
  if (window && page_window) *page_window = reinterpret_cast<LONG_PTR>(window);
}

void KivoShare_Draw::ClosePage(LONG) {
  if (!page_) return;
  page_->SetStatus(-1);
  if (page_->m_hWnd && IsWindow(page_->m_hWnd)) {
    SendMessageW(page_->m_hWnd, WM_PAGE_CLOSING, page_->IsPresenter() ? 1 : 0, 0);
  }
}

UINT KivoShare_Draw::AllocPageInfo(char** text) { return AllocPageInfo(text, true, 0, 0); }

UINT KivoShare_Draw::AllocPageInfo(char** text, bool key, ULONG page, ULONG object_id) {
  if (!page_ || !text) return 0;
  CWhiteboardPage::ShapePtr shape;
  if (page <= static_cast<ULONG>(page_->ShapePageCount())) shape = page_->FindShape(object_id, static_cast<int>(page));
  std::unique_ptr<TiXmlDocument> document = page_->BuildPageDocument(key, shape.get());
  if (!document) return 0;
  return CopyPageInfo(CWhiteboardPage::PrintDocument(*document), text);
}

void KivoShare_Draw::FreePageInfo(char* text) { FreePageInfoText(text); }

void KivoShare_Draw::ParsePageInfo(const char* text) {
  if (page_) page_->QueuePageInfo(text);
}

void KivoShare_Draw::ParsePageInfo(const char* text, ULONG sender) {
  if (page_ && sender != 0 && sender == page_->GetHost()) page_->QueuePageInfo(text);
}

void KivoShare_Draw::SetPen(bool pen_device, ULONG colour, ULONG width) {
  if (!page_) return;
  page_->SetInputSource(pen_device ? CWhiteboardPage::kSourcePen : CWhiteboardPage::kSourceMouse);
  page_->SetNewShapeColor(static_cast<COLORREF>(colour));
  // One and a half times the low byte, in whole numbers and kept to a byte: a double beyond 255
  // has no byte to become.
  page_->SetNewShapePenSize(static_cast<BYTE>(((width & 0xFF) * 3 / 2) & 0xFF));
}

void KivoShare_Draw::Select(int tool) {
  if (!page_) return;
  if (tool == 35) {
    page_->SetPointerMode();
  } else if (tool == 36) {
    page_->SetSelectionMode();
  } else {
    page_->ArmTool(Drawing(tool) ? tool : CWhiteboardPage::kToolPen);
  }
}

void KivoShare_Draw::Delete() {
  if (page_) page_->DeleteSelected();
}

void KivoShare_Draw::Undo() {
  if (page_) page_->UndoLast();
}

void KivoShare_Draw::Clear() {
  if (page_) page_->ClearPage();
}

int KivoShare_Draw::Goto(int page) {
  if (page_) page_->Goto(page);
  return 0;
}

int KivoShare_Draw::GetPageCount() { return page_ ? page_->GetPageCount() : 0; }

int KivoShare_Draw::GetCurrentPosition() { return page_ ? page_->GetCurrentPage() : 0; }

float KivoShare_Draw::ZoomValue() { return page_ ? page_->GetZoom() : 0.0f; }

void KivoShare_Draw::SetGrid(bool show) {
  if (page_) page_->SetGrid(show);
}

void KivoShare_Draw::SetXAxis(bool show) {
  if (page_) page_->SetXAxis(show);
}

void KivoShare_Draw::SetYAxis(bool show) {
  if (page_) page_->SetYAxis(show);
}

void KivoShare_Draw::SetFile(const wchar_t* path) {
  if (page_) page_->SetFile(path ? path : L"");
}

void KivoShare_Draw::SelfAdapt(unsigned char mode) {
  if (page_) page_->SetFitMode(mode);
}

void KivoShare_Draw::Zoom(float factor) {
  if (page_) page_->SetZoom(factor);
}

void KivoShare_Draw::SetBackgroundClr(ULONG colour) {
  if (page_) page_->SetBackgroundColor(static_cast<COLORREF>(colour));
}

// The folder is joined to the name with a separator unless it already ends with one.
void KivoShare_Draw::Snaphot(const wchar_t* folder, const wchar_t* name) {
  if (!page_ || !name) return;
  std::wstring path = folder ? folder : L"";
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'/';
  page_->Snapshot(path + name);
}

void KivoShare_Draw::AppendMathShape(ULONG kind) {
  if (page_) page_->ArmTool(CWhiteboardPage::kToolMath, static_cast<int>(kind));
}

void KivoShare_Draw::AppendText() {
  if (page_) page_->ArmTool(CWhiteboardPage::kToolText, 0, 1);
}

void KivoShare_Draw::AppendTips() {
  if (page_) page_->ArmTool(CWhiteboardPage::kToolText, 0, 0);
}
