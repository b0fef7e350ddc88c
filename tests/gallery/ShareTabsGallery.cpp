// The share pages' tab strip as a share page holds it: three shared pages, the second selected,
// over the panel of the selected page (whose control the page's window gives; empty here).
#include <string>

#include "Gallery.h"
#include "Tessel/ui/meeting/ShareTabs.h"

namespace {

const char kPage[] =
    "<html><head><link rel=\"stylesheet\" href=\"theme.css\"><link rel=\"stylesheet\" href=\"meet.css\">"
    "<style>html, body { height: 100%; } body { position: relative; }</style></head>"
    "<body><div class=\"tabs8\"><div class=\"strip\"><div panels></div></div></div></body></html>";

HWND ThreeTabs() {
  static CShareTabs tabs;
  return Gallery::OpenHtml(kPage, 520, 220, [](htmlayout::dom::element root) {
    tabs.BindStrip(root);
    tabs.AddTab(1741003, {L"", L"Angles of a triangle.pdf"}, false);
    tabs.AddTab(1741009, {L"", L"Whiteboard"}, true);
    tabs.AddTab(1741017, {L"", L"Exercises.docx"}, false);
  });
}

const bool registered = Gallery::Register({"share-tabs", {
    Gallery::Shown("three", ThreeTabs),
}});

}  // namespace
