// The meeting-number dialog the main window asks with, run by the client's HTML dialog: empty,
// and with a number typed.
#include "Gallery.h"
#include "Tessel/ui/framework/HTMLDialog.h"

namespace {

void Ask() {
  htmlayout::named_values values;
  htmlayout::CHTMLDialog(nullptr).DoModal(L"dlgjoinmeet.htm", values);
}

const bool registered = Gallery::Register({"dlgjoinmeet", {
    Gallery::Modal("empty", L"Join a meeting", Ask),
    Gallery::Modal("filled", L"Join a meeting", Ask,
                   [](htmlayout::dom::element root) { Gallery::SetValue(root, "MEETID", L"20481"); }),
}});

}  // namespace
