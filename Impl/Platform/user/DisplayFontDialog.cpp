// The font dialog on the display: GTK's font chooser over the owner's window, opened at the
// request's face, size and style. It has no colour or line effects: those stay as asked.
#include <gtk/gtk.h>

#include <algorithm>
#include <cwchar>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/Display.h"
#include "Platform/user/FontDialog.h"

namespace Platform {
namespace user {

bool ChooseDisplayFont(CHOOSEFONTW& dialog) {
  auto* owner = static_cast<GtkWidget*>(NativeWindowOf(dialog.hwndOwner));
  if (!owner) return false;
  LOGFONTW& font = *dialog.lpLogFont;
  GtkWidget* chooser = gtk_font_chooser_dialog_new(nullptr, GTK_WINDOW(owner));
  PangoFontDescription* asked = pango_font_description_new();
  pango_font_description_set_family(asked, WideToUtf8(font.lfFaceName).c_str());
  pango_font_description_set_size(asked, std::max(10, dialog.iPointSize) * PANGO_SCALE / 10);
  pango_font_description_set_weight(asked, font.lfWeight >= 700 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(asked, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(chooser), asked);
  pango_font_description_free(asked);
  const bool chosen = gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_OK;
  PangoFontDescription* got = chosen ? gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(chooser)) : nullptr;
  gtk_widget_destroy(chooser);
  if (!got) return false;
  const std::wstring face = Utf8ToWide(pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "");
  std::wcsncpy(font.lfFaceName, face.c_str(), 31);
  font.lfFaceName[31] = L'\0';
  font.lfWeight = pango_font_description_get_weight(got) >= PANGO_WEIGHT_BOLD ? 700 : 400;
  font.lfItalic = pango_font_description_get_style(got) != PANGO_STYLE_NORMAL ? 1 : 0;
  dialog.iPointSize = pango_font_description_get_size(got) * 10 / PANGO_SCALE;
  pango_font_description_free(got);
  return true;
}

}  // namespace user
}  // namespace Platform
