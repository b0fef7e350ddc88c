// The slide-show plug-in's class: a shared page that shows a slide deck as a running show, which
// the presenter steps through; the slide number and the last step go to the host as page info,
// so that the other members' pages show the same slide.
//
// Unlike the other plug-ins the page object exists only from CreatePage on, and each CreatePage
// replaces it (its show and document go with it): SetHost, SetHandler and page info before the
// first CreatePage have no effect.
#pragma once

#include "Tessel/kivoshare_draw/KivoSharePlugin.h"

class CPPTPage;

class KivoShare_PPT : public KivoSharePlugin {
 public:
  class Handler {
   public:
    // The shown slide may have changed.
    virtual void OnPagesChanged() = 0;
    virtual void OnPageClosing() = 0;
    // The page info to publish; `length` without the terminating zero, the text lives only
    // during the call.
    virtual void OnPageAction(const char* text, int length) = 0;

   protected:
    ~Handler() = default;
  };

  KivoShare_PPT();
  ~KivoShare_PPT() override;

  // A new page object; `page_window` gets its window, or null when none could be made.
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) override;
  // The same, the page's address `url` (when given), then the deck `file` opened and its show
  // run inside the page.
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, const wchar_t* file,
                  const wchar_t* url, LONG_PTR* page_window);
  // Opens the deck in the page and runs its show there; the page keeps the path.
  void OpenFile(const wchar_t* file);
  void SetHandler(Handler* handler);

  // The show's steps. Next on the last slide shows the first, Previous on the first the last, a
  // slide beyond the deck the last.
  void First();
  void Last();
  void Next();
  void Previous();
  void Goto(unsigned int slide);
  // The deck's slides, 0 without a deck.
  long GetPageCount();
  // The shown slide, 1 for the first; 0 without a deck.
  long GetCurrentPositon();

 private:
  CPPTPage* Page() const;
};
