#include "Tessel/ui/framework/HTMLDialog.h"

#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Tessel/core/Tools.h"

namespace htmlayout {

CHTMLDialog::CHTMLDialog(HWND owner, UINT style, UINT exStyle) : dialog(owner, style, exStyle) {
  use_page_library();
}

unsigned CHTMLDialog::DoModal(const BYTE* page, size_t length) { return show(page, length); }

unsigned CHTMLDialog::DoModal(const BYTE* page, size_t length, named_values& values) {
  return show(page, length, &values);
}

unsigned CHTMLDialog::DoModal(const std::wstring& file, named_values& values) { return show_page(file, &values); }

void CHTMLDialog::open_link(const std::wstring& address) {
  if (!IsWebAddress(address)) {
    CLogHelper::Log(2, L"CHTMLDialog::open_link()", L"Link refused: not a web address");
    return;
  }
  CTools::OpenUrl(address.c_str());
}

}  // namespace htmlayout
