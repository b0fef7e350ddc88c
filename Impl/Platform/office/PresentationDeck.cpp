#include "Platform/office/PresentationDeck.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Threads.h"
#include "Platform/office/SlidePictures.h"
#include "Platform/user/User.h"

namespace Platform {
namespace office {
namespace {

// Decks come as a zip package (the newer formats) or a compound file (the older one).
bool LooksLikeDeck(const std::wstring& path) {
  static const unsigned char kZip[] = {'P', 'K', 3, 4};
  static const unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  unsigned char head[8] = {};
  FILE* file = fopen(WideToUtf8(path).c_str(), "rb");
  if (!file) return false;
  const size_t read = fread(head, 1, sizeof head, file);
  fclose(file);
  return (read >= sizeof kZip && memcmp(head, kZip, sizeof kZip) == 0) ||
         (read == sizeof kCompound && memcmp(head, kCompound, sizeof kCompound) == 0);
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L"/\\") + 1); }

}  // namespace

bool SlideShow::Start(std::shared_ptr<ShownSlides> slides, const std::wstring& title) {
  End();
  if (!slides || slides->pictures.empty()) return false;
  slides->current = 1;
  slides_ = std::move(slides);
  window_ = CreateSlideShowWindow(slides_, title);
  return window_ != nullptr;
}

bool SlideShow::Running() const { return window_ && IsWindow(window_); }

bool SlideShow::Go(LONG slide) {
  if (!Running() || slide < 1 || slide > Count()) return false;
  slides_->current = slide;
  InvalidateRect(window_, nullptr, FALSE);
  return true;
}

void SlideShow::End() {
  if (!Running()) return;
  if (GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId()) {
    DestroyWindow(window_);
  } else {
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }
  window_ = nullptr;
}

OpenDeck::OpenDeck(std::shared_ptr<PowerPointSession> session, std::wstring copy, std::wstring name)
    : session_(std::move(session)), copy_(std::move(copy)), name_(std::move(name)) {}

std::shared_ptr<ShownSlides> OpenDeck::Slides() {
  if (slides_ || !IsOpen() || unrenderable_) return slides_;
  // One private folder per deck holds the office's profile, its PDF and the pictures.
  auto work = std::make_unique<PrivateFolder>();
  std::vector<std::wstring> pictures;
  if (work->Made()) pictures = RenderSlides(copy_, *work, session_->Runs());
  if (pictures.empty()) {
    // A deck the office cannot show stays so: each later ask would only run it again.
    unrenderable_ = true;
    return nullptr;
  }
  slides_ = std::make_shared<ShownSlides>();
  slides_->pictures = std::move(pictures);
  pictures_ = std::move(work);
  return slides_;
}

bool OpenDeck::Run() {
  std::shared_ptr<ShownSlides> slides = Slides();
  return slides && show_.Start(slides, L"Slide Show - " + name_);
}

void OpenDeck::Close() {
  show_.End();
  slides_.reset();
  pictures_.reset();
  if (!copy_.empty()) unlink(WideToUtf8(copy_).c_str());
  copy_.clear();
}

std::shared_ptr<OpenDeck> OpenDeckFile(std::shared_ptr<PowerPointSession> session, const std::wstring& path,
                                       HRESULT* why) {
  if (!HasContent(path) || !LooksLikeDeck(path)) {
    OutputDebugStringW((L"Open: not a deck: " + path + L"\n").c_str());
    *why = DISP_E_EXCEPTION;
    return nullptr;
  }
  const std::wstring extension = PlainExtension(path);
  const std::wstring name =
      L"deck-" + std::to_wstring(++session->opened) + (extension.empty() ? L"" : L"." + extension);
  const std::wstring copy = session->decks.CopyIn(path, name);
  if (copy.empty()) {
    OutputDebugStringW((L"Open: cannot read " + path + L"\n").c_str());
    *why = DISP_E_EXCEPTION;
    return nullptr;
  }
  *why = S_OK;
  auto deck = std::make_shared<OpenDeck>(session, copy, FileName(path));
  std::lock_guard<std::mutex> guard(session->lock);
  session->open.push_back(deck);
  return deck;
}

void EndShows(PowerPointSession& session) {
  std::vector<std::shared_ptr<OpenDeck>> decks;
  {
    std::lock_guard<std::mutex> guard(session.lock);
    for (const std::weak_ptr<OpenDeck>& open : session.open) {
      if (std::shared_ptr<OpenDeck> deck = open.lock()) decks.push_back(deck);
    }
    session.open.clear();
  }
  for (const std::shared_ptr<OpenDeck>& deck : decks) deck->Show().End();
}

HRESULT PlainGet(WORD flags, const std::vector<VARIANT>& arguments, const VARIANT* result) {
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (!arguments.empty()) return DISP_E_BADPARAMCOUNT;
  return result ? S_OK : E_POINTER;
}

HRESULT AnswerObject(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result,
                     const std::function<DispatchObject*()>& make) {
  const HRESULT get = PlainGet(flags, arguments, result);
  if (get != S_OK) return get;
  if (!make) return DISP_E_EXCEPTION;
  result->vt = VT_DISPATCH;
  result->pdispVal = make();
  return S_OK;
}

HRESULT AnswerNumber(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result, LONG value) {
  const HRESULT get = PlainGet(flags, arguments, result);
  if (get != S_OK) return get;
  result->vt = VT_I4;
  result->lVal = value;
  return S_OK;
}

HRESULT PutNumber(WORD flags, const std::vector<VARIANT>& arguments, LONG* value) {
  if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
  if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
  return ArgumentNumber(arguments[0], value) ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT PlainMethod(WORD flags, const std::vector<VARIANT>& arguments) {
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  return arguments.empty() ? S_OK : DISP_E_BADPARAMCOUNT;
}

}  // namespace office
}  // namespace Platform
