// The whiteboard plug-in's class: the share-plug-in interface for whiteboard pages, with the
// operations of the meeting window's tool bar, and the callbacks through which its page reports
// to the host. Every call lands on one page object, a child window of the host's window.
#pragma once

#include <memory>

#include "Tessel/kivoshare_draw/KivoCtrl.h"

class CWhiteboardPage;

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

  KivoShare_Draw();
  // A copy refers to the same page; the page goes with the last object that refers to it.
  KivoShare_Draw(const KivoShare_Draw& other);
  KivoShare_Draw& operator=(const KivoShare_Draw& other);
  virtual ~KivoShare_Draw();

  void SetHost(ULONG host) override;
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) override;
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, const wchar_t* document,
                  const wchar_t* url, LONG_PTR* page_window);
  void ClosePage(LONG unused) override;
  UINT AllocPageInfo(char** text) override;
  UINT AllocPageInfo(char** text, bool key, ULONG page, ULONG object_id);
  void FreePageInfo(char* text) override;
  // A text the host holds itself (a stored page it restores).
  void ParsePageInfo(const char* text) override;
  // A text that came from the meeting: applied only when `sender` (the member the meeting server
  // names as its sender) presents the page; any other member's text changes nothing, on the
  // presenter's page as on a viewer's.
  void ParsePageInfo(const char* text, ULONG sender);

  void SetHandler(Handler* handler);
  void SetPen(bool pen_device, ULONG colour, ULONG width);
  void Select(int tool);
  void Delete();
  void Undo();
  void Clear();
  int Goto(int page);
  int GetPageCount();
  int GetCurrentPosition();
  float ZoomValue();
  void SetGrid(bool show);
  void SetXAxis(bool show);
  void SetYAxis(bool show);
  void SetFile(const wchar_t* path);
  void SelfAdapt(unsigned char mode);
  void Zoom(float factor);
  void SetBackgroundClr(ULONG colour);
  void Snaphot(const wchar_t* folder, const wchar_t* name);
  void AppendMathShape(ULONG kind);
  void AppendText();
  void AppendTips();

  // The page object, for the host's tests and the gallery.
  CWhiteboardPage* Page() const { return page_.get(); }

 private:
  std::shared_ptr<CWhiteboardPage> page_;
};
