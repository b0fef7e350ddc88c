#include "Platform/office/DocObjectHost.h"

#include "Platform/kernel/Files.h"
#include "Platform/office/PresentationDeck.h"
#include "Platform/user/User.h"

namespace Platform {
namespace office {
namespace {

// The kinds of file the presentation application opens.
bool IsDeckName(const std::wstring& file) {
  static const wchar_t* const kDecks[] = {L"ppt", L"pps", L"pot", L"pptx", L"ppsx", L"potx",
                                          L"pptm", L"ppsm", L"potm", L"odp"};
  const std::wstring extension = PlainExtension(file);
  for (const wchar_t* deck : kDecks) {
    if (extension == deck) return true;
  }
  return false;
}

}  // namespace

DocObjectHost::DocObjectHost(HWND window) : window_(window) {}

DocObjectHost::~DocObjectHost() { Close(); }

HRESULT DocObjectHost::Open(const wchar_t* file, const BIND_OPTS&) {
  if (deck_) return E_UNEXPECTED;
  const std::wstring path = AbsolutePath(file ? file : L"");
  if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return STG_E_FILENOTFOUND;
  if (!IsDeckName(path)) return REGDB_E_CLASSNOTREG;
  // Each embedded document has its own application session: its own folder, its own runs.
  HRESULT opened = S_OK;
  deck_ = OpenDeckFile(std::make_shared<PowerPointSession>(), path, &opened);
  if (!deck_) return opened;
  presentation_ = CreatePresentation(deck_);
  return S_OK;
}

HRESULT DocObjectHost::ActivateInPlace() {
  if (!deck_ || !deck_->IsOpen()) return E_UNEXPECTED;
  std::shared_ptr<ShownSlides> slides = deck_->Slides();
  if (!slides) return E_FAIL;
  if (!documentWindow_ || !IsWindow(documentWindow_)) {
    RECT client{};
    GetClientRect(window_, &client);
    documentWindow_ = CreateDocumentWindow(window_, client, slides);
  }
  return documentWindow_ ? S_OK : E_FAIL;
}

HRESULT DocObjectHost::GetDocumentDispatch(IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  if (!presentation_ || !deck_->IsOpen()) return E_UNEXPECTED;
  presentation_->AddRef();
  *document = presentation_;
  return S_OK;
}

void DocObjectHost::OnResize(const RECT& client) {
  if (documentWindow_ && IsWindow(documentWindow_)) {
    MoveWindow(documentWindow_, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
  }
}

void DocObjectHost::Close() {
  if (deck_) deck_->Close();
  if (documentWindow_ && IsWindow(documentWindow_)) DestroyWindow(documentWindow_);
  documentWindow_ = nullptr;
  if (presentation_) presentation_->Release();
  presentation_ = nullptr;
  deck_.reset();
}

}  // namespace office
}  // namespace Platform
