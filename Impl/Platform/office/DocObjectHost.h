// The document-object host: a document from a file embedded in a window of the caller's as an
// active document, as the slide-show page embeds a deck. The kind of document is chosen from the
// file's name: slide decks (".ppt", ".pptx", ".pps" and their kin) are the presentation
// application's presentations (PowerPoint.h), shown in place in a document window of class
// "mdiClass" that covers the host window, and driven through the presentation's automation
// interface; a show it runs has its window of class "screenClass", which the caller may take into
// the host window. The document is a copy of the file, so nothing is ever written back. Use it on
// the thread of the host window.
#pragma once

#include <memory>

#include "Platform/ole/OleEmbedding.h"

namespace Platform {
namespace office {

class OpenDeck;

class DocObjectHost {
 public:
  explicit DocObjectHost(HWND window);
  ~DocObjectHost();
  DocObjectHost(const DocObjectHost&) = delete;
  DocObjectHost& operator=(const DocObjectHost&) = delete;

  // Opens a copy of the file as a document. The options are the caller's binding: the office asks
  // the user nothing, the deadline is a hint that a copy does not need, and every mode reads.
  // STG_E_FILENOTFOUND for no such file, REGDB_E_CLASSNOTREG for a kind of file no application
  // here opens, DISP_E_EXCEPTION for one that is no deck, E_UNEXPECTED while one is open.
  HRESULT Open(const wchar_t* file, const BIND_OPTS& options);
  // Shows the open document in place: its slides are made (the office runs on this thread, within
  // its run limit) and its document window covers the host window's client area. E_UNEXPECTED with
  // none open, E_FAIL when the office cannot show it (no office, no picture maker, a deck it
  // cannot read).
  HRESULT ActivateInPlace();
  // The open document's automation interface, the presentation, with a reference of the caller's.
  HRESULT GetDocumentDispatch(IDispatch** document);
  // The host window's client area is now `client`: the document window follows.
  void OnResize(const RECT& client);
  HWND DocumentWindow() const { return documentWindow_; }
  // Closes the document: its show ends, its windows go, the copy and its pictures are removed,
  // and members of the presentation still held elsewhere fail from now on.
  void Close();

 private:
  HWND window_;
  std::shared_ptr<OpenDeck> deck_;
  IDispatch* presentation_ = nullptr;
  HWND documentWindow_ = nullptr;
};

}  // namespace office
}  // namespace Platform
