#include "Tessel/kivoshare_ppt/PPTPage.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"

namespace {

// The share type of slide shows, which the page's info must carry.
const int kSlideShowType = 5;

}  // namespace

CPPTPage::~CPPTPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

HWND CPPTPage::CreatePageWindow(HWND parent) { return Create(parent, RECT{0, 0, 0, 0}, nullptr, kPageStyle); }

BOOL CPPTPage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      result = 0;
      return TRUE;
    case WM_SIZE:
      OnSize();
      result = 0;
      return TRUE;
    case WM_DESTROY:
      // The container and its deck go with the window as its child.
      result = 0;
      return TRUE;
    default:
      break;
  }
  if (!OnPageMessage(message, wParam, lParam)) return FALSE;
  result = 0;
  return TRUE;
}

void CPPTPage::OnCreate() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!container_.Create(m_hWnd, client, nullptr, CAxContainer::kStyle, CAxContainer::kExStyle)) return;
  FlushPageInfo();
}

void CPPTPage::OnSize() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!container_.m_hWnd || client.right <= client.left || client.bottom <= client.top) return;
  CoverClientArea(m_hWnd, container_.m_hWnd);
}

void CPPTPage::OpenFile(const std::wstring& file) {
  SetDocumentPath(Platform::WideToUtf8(file));
  container_.Open(file);
}

void CPPTPage::First() {
  container_.First();
  Stepped(kGoto);
}

void CPPTPage::Last() {
  container_.Last();
  Stepped(kGoto);
}

void CPPTPage::Next() {
  container_.Next();
  Stepped(kNext);
}

void CPPTPage::Previous() {
  container_.Previous();
  Stepped(kPrevious);
}

void CPPTPage::Goto(LONG slide) {
  container_.Goto(slide);
  Stepped(kGoto);
}

void CPPTPage::Stepped(INT action) {
  action_ = action;
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgContentChanged, 1, 0);
}

TiXmlDocument* CPPTPage::BuildPageInfo() {
  std::unique_ptr<TiXmlDocument> document = NewPageInfo(*this, "tics");
  if (GetStatus() > 0) {
    auto* content = new TiXmlElement("content");
    content->SetAttribute("url", GetUrl().c_str());
    content->SetAttribute("action", action_);
    content->SetAttribute("current_document", static_cast<int>(Position()));
    document->RootElement()->LinkEndChild(content);
  }
  return document.release();
}

void CPPTPage::ApplyPageInfo(const std::string& text) {
  PageInfoReading reading;
  if (!ReadPageInfo(text, &reading) || reading.type != kSlideShowType ||
      reading.id != static_cast<int>(GetPageId())) {
    return;
  }
  SetCreator(static_cast<ULONG>(reading.creator));
  SetStatus(reading.status);
  if (!reading.content) return;
  int action = 0, position = 0;
  const char* url = reading.content->Attribute("url");
  if (reading.content->QueryIntAttribute("action", &action) != TIXML_SUCCESS ||
      reading.content->QueryIntAttribute("current_document", &position) != TIXML_SUCCESS || !url) {
    return;
  }
  SetUrl(url);
  if (action >= kGoto && action <= kPrevious) action_ = action;
  // The presenter's slide is where the presenter's step led: that slide alone is followed.
  if (position < 1 || position == Position()) return;
  container_.Goto(position);
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgContentChanged, 1, 0);
}
