#include "Platform/kernel/Debug.h"
#include "Platform/office/OfficeConvert.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/office/PresentationDeck.h"

namespace Platform {
namespace office {
namespace {

HRESULT Refused(const wchar_t* what, const std::wstring& path) {
  OutputDebugStringW((std::wstring(what) + path + L"\n").c_str());
  return DISP_E_EXCEPTION;
}

class Presentation : public DispatchObject {
 public:
  explicit Presentation(std::shared_ptr<OpenDeck> deck) : deck_(std::move(deck)) {}
  // The show and the copy go with the last hold on the deck: the host's, or this one's.
  ~Presentation() override = default;

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (deck_->Disconnected()) return RPC_E_DISCONNECTED;
    switch (id) {
      case kPresentationClose: {
        const HRESULT plain = PlainMethod(flags, arguments);
        if (plain == S_OK) deck_->Close();
        return plain;
      }
      case kPresentationSaveAs:
        return SaveAs(flags, arguments);
      case kPresentationSlides:
        return AnswerObject(flags, arguments, result, [this] { return CreateSlides(deck_); });
      case kPresentationSlideShowSettings:
        return AnswerObject(flags, arguments, result, [this] { return CreateSlideShowSettings(deck_); });
      case kPresentationSlideShowWindow: {
        // There is one only while a show runs.
        std::function<DispatchObject*()> make;
        if (deck_->Show().Running()) make = [this] { return CreateSlideShowWindow(deck_); };
        return AnswerObject(flags, arguments, result, make);
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  HRESULT SaveAs(WORD flags, const std::vector<VARIANT>& arguments) {
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (arguments.empty() || arguments.size() > 3) return DISP_E_BADPARAMCOUNT;
    std::wstring target;
    LONG format = kSaveAsPresentation, embedFonts = 0;
    if (!ArgumentText(arguments[0], &target) || (arguments.size() > 1 && !ArgumentNumber(arguments[1], &format)) ||
        (arguments.size() > 2 && !ArgumentNumber(arguments[2], &embedFonts))) {
      return DISP_E_TYPEMISMATCH;
    }
    if (format != kSaveAsPresentation) return Refused(L"SaveAs: no such format for ", target);
    return SaveAs(AbsolutePath(target));
  }

  HRESULT SaveAs(const std::wstring& target) {
    if (!deck_->IsOpen()) return Refused(L"SaveAs: the presentation is closed: ", target);
    if (target.empty() || target.back() == L'/') return Refused(L"SaveAs: not a file path: ", target);
    PrivateFolder work;
    const std::wstring written = ConvertWithOffice(deck_->Copy(), L"ppt", work, deck_->Session().Runs());
    if (written.empty()) return Refused(L"SaveAs: the office wrote nothing for ", target);
    if (!PlaceCopy(written, target, true)) return Refused(L"SaveAs: cannot write ", target);
    return S_OK;
  }

  std::shared_ptr<OpenDeck> deck_;
};

class Presentations : public DispatchObject {
 public:
  explicit Presentations(std::shared_ptr<PowerPointSession> session) : session_(std::move(session)) {}

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (session_->quit) return RPC_E_DISCONNECTED;
    if (id != kPresentationsOpen || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (arguments.empty() || arguments.size() > 4) return DISP_E_BADPARAMCOUNT;
    std::wstring path;
    if (!ArgumentText(arguments[0], &path)) return DISP_E_TYPEMISMATCH;
    LONG flag = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
      if (!ArgumentNumber(arguments[i], &flag)) return DISP_E_TYPEMISMATCH;
    }
    if (!result) return E_POINTER;
    // Read-only or not, the deck is opened as an untitled copy: saving never writes the source.
    HRESULT opened = S_OK;
    std::shared_ptr<OpenDeck> deck = OpenDeckFile(session_, AbsolutePath(path), &opened);
    if (!deck) return opened;
    result->vt = VT_DISPATCH;
    result->pdispVal = CreatePresentation(std::move(deck));
    return S_OK;
  }

 private:
  std::shared_ptr<PowerPointSession> session_;
};

}  // namespace

DispatchObject* CreatePresentation(std::shared_ptr<OpenDeck> deck) { return new Presentation(std::move(deck)); }

DispatchObject* CreatePresentations(std::shared_ptr<PowerPointSession> session) {
  return new Presentations(std::move(session));
}

}  // namespace office
}  // namespace Platform
