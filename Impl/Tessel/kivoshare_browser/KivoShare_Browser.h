// The web-browser plug-in's class: a shared page that shows a web page, the address of every
// navigation of the page itself going to the host as page info, so that the other members' pages
// go to the same address. It also takes a picture of the whole page into an image file.
#pragma once

#include "Tessel/kivoshare_draw/KivoSharePlugin.h"

class CBrowserPage;

class KivoShare_Browser : public KivoSharePlugin {
 public:
  class Handler {
   public:
    // A picture of the page was written to `path` (also when writing it failed).
    virtual void OnSnapshot(const wchar_t* path) = 0;
    // The page's current address changed (asked for, or a link followed in the page).
    virtual void OnUrlChanged(const wchar_t* url) = 0;
    virtual void OnPageClosing() = 0;
    // The page info to publish; `length` without the terminating zero, the text lives only
    // during the call.
    virtual void OnPageAction(const char* text, int length) = 0;

   protected:
    ~Handler() = default;
  };

  KivoShare_Browser();
  ~KivoShare_Browser() override;

  void SetHandler(Handler* handler);
  // The page goes to `url`; the host hears of it at once, whether or not the load succeeds.
  void OpenURL(const wchar_t* url);
  // A picture of the whole page to `folder` followed directly by `fileName` (the caller ends the
  // folder with its separator), encoded by the name's extension: JPEG, PNG or BMP.
  void Snapshot(const wchar_t* folder, const wchar_t* fileName);

 private:
  CBrowserPage* Page() const;
};
