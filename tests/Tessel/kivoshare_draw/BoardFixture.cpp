#include "BoardFixture.h"

#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace BoardTest {

void RecordingHandler::OnPageAction(const char* text, int length) {
  actions.emplace_back(text, static_cast<size_t>(length));
  if (forward_to) forward_to->ParsePageInfo(text, sender);
}

void RecordingHandler::OnPagesChanged(bool whole_page, int page, int object_id) {
  changes.push_back(Changed{whole_page, page, object_id});
}

Board::Board(ULONG host, ULONG user, int width, int height, const std::wstring& document)
    : draw_(std::make_unique<KivoShare_Draw>()) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"BoardTestParent";
  RegisterClassExW(&wc);
  parent_ = CreateWindowExW(0, L"BoardTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                            nullptr, nullptr);
  ShowWindow(parent_, SW_SHOW);
  handler.sender = user;
  draw_->SetHandler(&handler);
  draw_->SetHost(host);
  LONG_PTR handle = 0;
  draw_->CreatePage(parent_, 5, 1, user, 9, document.empty() ? nullptr : document.c_str(), nullptr, &handle);
  window_ = reinterpret_cast<HWND>(handle);
  MoveWindow(window_, 0, 0, width, height, TRUE);
}

Board::~Board() {
  DestroyWindow(parent_);
  draw_.reset();
}

void BoardTestBase::SetUp() { Platform::SetClock(&clock_); }

void BoardTestBase::TearDown() { presenter_.reset(); }

Board& BoardTestBase::Presenter() { return presenter_ ? *presenter_ : FreshPresenter(); }

Board& BoardTestBase::FreshPresenter() {
  presenter_.reset();
  presenter_.emplace(7, 7);
  Pump();
  return *presenter_;
}

void BoardTestBase::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void BoardTestBase::Mouse(Board& board, UINT message, POINT point, WPARAM keys) {
  SendMessageW(board.window(), message, keys, MAKELPARAM(point.x, point.y));
}

void BoardTestBase::Drag(Board& board, POINT from, POINT to, WPARAM keys) {
  Mouse(board, WM_LBUTTONDOWN, from, keys);
  for (int step = 1; step <= 4; ++step) {
    const POINT p{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
    Mouse(board, WM_MOUSEMOVE, p, keys);
  }
  Mouse(board, WM_LBUTTONUP, to, keys == MK_LBUTTON ? 0 : keys & ~static_cast<WPARAM>(MK_LBUTTON));
}

std::wstring BoardTestBase::WritePicture(const std::string& name, int width, int height, COLORREF colour) {
  Gdiplus::Bitmap picture(width, height);
  {
    Gdiplus::Graphics g(&picture);
    g.Clear(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  }
  const std::wstring path = Platform::Utf8ToWide(TestEnv::Root() + "/" + name);
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  Gdiplus::GetImageEncoders(count, size, encoders.data());
  EXPECT_EQ(picture.Save(path.c_str(), &encoders[0].Clsid), Gdiplus::Ok);
  return path;
}

std::unique_ptr<Gdiplus::Bitmap> BoardTestBase::Snapshot(Board& board) {
  const std::wstring folder = Platform::Utf8ToWide(TestEnv::Root());
  board.draw().Snaphot(folder.c_str(), L"snapshot.png");
  return std::make_unique<Gdiplus::Bitmap>((folder + L"/snapshot.png").c_str());
}

COLORREF BoardTestBase::At(const Gdiplus::Bitmap& picture, int x, int y) {
  Gdiplus::Color c;
  picture.GetPixel(x, y, &c);
  return RGB(c.GetR(), c.GetG(), c.GetB());
}

int BoardTestBase::DarkIn(const Gdiplus::Bitmap& picture, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const COLORREF c = At(picture, x, y);
      count += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100 ? 1 : 0;
    }
  }
  return count;
}

}  // namespace BoardTest
