// The automation objects of a presentation's slides and show (PowerPoint.h).
#include <algorithm>

#include "Platform/office/PresentationDeck.h"

namespace Platform {
namespace office {
namespace {

// What every object of an open deck checks first: a quit application, then a closed deck.
class DeckMember : public DispatchObject {
 public:
  explicit DeckMember(std::shared_ptr<OpenDeck> deck) : deck_(std::move(deck)) {}

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) final {
    if (deck_->Disconnected()) return RPC_E_DISCONNECTED;
    if (!deck_->IsOpen()) return DISP_E_EXCEPTION;
    return Member(id, flags, arguments, result);
  }
  virtual HRESULT Member(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) = 0;

  std::shared_ptr<OpenDeck> deck_;
};

class Slides : public DeckMember {
 public:
  using DeckMember::DeckMember;

 protected:
  HRESULT Member(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (id != kSlidesCount) return DISP_E_MEMBERNOTFOUND;
    const HRESULT get = PlainGet(flags, arguments, result);
    if (get != S_OK) return get;
    std::shared_ptr<ShownSlides> slides = deck_->Slides();
    if (!slides) return DISP_E_EXCEPTION;
    return AnswerNumber(flags, arguments, result, static_cast<LONG>(slides->pictures.size()));
  }
};

class SlideShowSettings : public DeckMember {
 public:
  using DeckMember::DeckMember;

 protected:
  HRESULT Member(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    switch (id) {
      case kSettingsShowType:
        return Setting(flags, arguments, result, &deck_->showType, [](LONG type) {
          return type >= kShowTypeSpeaker && type <= kShowTypeKiosk;
        });
      case kSettingsShowScrollbar:
        return Setting(flags, arguments, result, &deck_->showScrollbar, [](LONG) { return true; });
      case kSettingsRun: {
        const HRESULT plain = PlainMethod(flags, arguments);
        if (plain != S_OK) return plain;
        if (!deck_->Run()) return DISP_E_EXCEPTION;
        if (result) {
          result->vt = VT_DISPATCH;
          result->pdispVal = CreateSlideShowWindow(deck_);
        }
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  template <class Valid>
  static HRESULT Setting(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result, LONG* value, Valid valid) {
    if (!(flags & DISPATCH_PROPERTYPUT)) return AnswerNumber(flags, arguments, result, *value);
    LONG given = 0;
    const HRESULT put = PutNumber(flags, arguments, &given);
    if (put != S_OK) return put;
    if (!valid(given)) return DISP_E_EXCEPTION;
    *value = given;
    return S_OK;
  }
};

// The show's view: it works while the show runs (a new Run starts another show, which this view
// then steps too).
class View : public DeckMember {
 public:
  using DeckMember::DeckMember;

 protected:
  HRESULT Member(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    SlideShow& show = deck_->Show();
    if (id == kViewCurrentShowPosition) {
      const HRESULT get = PlainGet(flags, arguments, result);
      if (get != S_OK) return get;
      if (!show.Running()) return DISP_E_EXCEPTION;
      return AnswerNumber(flags, arguments, result, show.Position());
    }
    if (id == kViewGotoSlide) return GotoSlide(flags, arguments);
    LONG slide = 0;
    switch (id) {
      case kViewFirst: slide = 1; break;
      case kViewLast: slide = show.Count(); break;
      case kViewNext: slide = std::min(show.Position() + 1, show.Count()); break;
      case kViewPrevious: slide = std::max<LONG>(show.Position() - 1, 1); break;
      default: return DISP_E_MEMBERNOTFOUND;
    }
    const HRESULT plain = PlainMethod(flags, arguments);
    if (plain != S_OK) return plain;
    return show.Go(slide) ? S_OK : DISP_E_EXCEPTION;
  }

 private:
  // GotoSlide(index[, reset]): the reset of the slide's animations changes nothing here, the
  // slides being pictures.
  HRESULT GotoSlide(WORD flags, const std::vector<VARIANT>& arguments) {
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (arguments.empty() || arguments.size() > 2) return DISP_E_BADPARAMCOUNT;
    LONG slide = 0, reset = 0;
    if (!ArgumentNumber(arguments[0], &slide) || (arguments.size() > 1 && !ArgumentNumber(arguments[1], &reset))) {
      return DISP_E_TYPEMISMATCH;
    }
    return deck_->Show().Go(slide) ? S_OK : DISP_E_EXCEPTION;
  }
};

class SlideShowWindow : public DeckMember {
 public:
  using DeckMember::DeckMember;

 protected:
  HRESULT Member(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (id != kShowWindowView) return DISP_E_MEMBERNOTFOUND;
    return AnswerObject(flags, arguments, result, [this] { return new View(deck_); });
  }
};

}  // namespace

DispatchObject* CreateSlides(std::shared_ptr<OpenDeck> deck) { return new Slides(std::move(deck)); }

DispatchObject* CreateSlideShowSettings(std::shared_ptr<OpenDeck> deck) {
  return new SlideShowSettings(std::move(deck));
}

DispatchObject* CreateSlideShowWindow(std::shared_ptr<OpenDeck> deck) { return new SlideShowWindow(std::move(deck)); }

}  // namespace office
}  // namespace Platform
