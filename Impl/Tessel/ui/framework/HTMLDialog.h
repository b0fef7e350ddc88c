// The client's modal HTML dialog: a page of the resource library in a window of its own, owned by
// a window that stays disabled while it runs. Its pictures and style sheets come from the resource
// library too; its named fields are filled from a value map and read back into it on OK (see the
// engine's dialog kit for the buttons and keys that end it). Its hyperlinks open in the browser,
// and only as web addresses: a page's link never starts a program or opens a local file.
#pragma once

#include <string>

#include "Platform/htmlayout/Dialog.h"

namespace htmlayout {

class CHTMLDialog : public dialog {
 public:
  // Popup with caption and system menu; modal frame, top-most, window edge. Centred on the screen.
  explicit CHTMLDialog(HWND owner, UINT style = 0x80C80000, UINT exStyle = 0x109);

  // Runs the page modally and returns the end code: 1 for OK, 2 when cancelled or closed. With
  // `length` 0, `page` is the path of a file. With a map, the page's fields "[name='...']" start
  // with its values, and after OK (RETRY, YES) the map holds exactly the page's named values.
  unsigned DoModal(const BYTE* page, size_t length);
  unsigned DoModal(const BYTE* page, size_t length, named_values& values);
  // The page of that file name from the resource library ("dlgcata.htm"); 0 when it is missing
  // and nothing was shown.
  unsigned DoModal(const std::wstring& file, named_values& values);

  // An http or https address through CTools::OpenUrl; any other is logged and left.
  void open_link(const std::wstring& address) override;
};

}  // namespace htmlayout
