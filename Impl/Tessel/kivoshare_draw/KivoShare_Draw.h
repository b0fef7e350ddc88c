// The whiteboard plug-in's class and the callbacks through which its page reports to the host.
#pragma once

#include "Tessel/kivoshare_draw/KivoCtrl.h"

class KivoShare_Draw : public KivoCtrl {
 public:
  class Handler {
   public:
    // A page-info text to publish (one changed shape, or the whole page); `length` excludes the
    // terminating zero and the text lives only during the call.
    virtual void OnPageAction(const char* text, int length) = 0;
    // The content changed: `whole_page` when no single shape is named, `object_id` 0 then.
    virtual void OnPagesChanged(bool whole_page, int page, int object_id) = 0;
    virtual void OnPageClosing() = 0;
    // A math figure has just been placed: the host returns its tool bar to the pen.
    virtual void OnToolReset() = 0;

   protected:
    ~Handler() = default;
  };

 protected:
  ~KivoShare_Draw() = default;
};
