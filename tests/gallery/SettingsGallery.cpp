// The information and user settings windows on every panel, and in their frames. Their web panels
// need a logged-in client's browser, so these are their pages as the settings pages load them.
#include "Gallery.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/framework/CfgInfo.h"
#include "Tessel/ui/main/CfgUser.h"

namespace {

using htmlayout::dom::element;

// Shows `panel` as the tabs behaviour does when its tab is clicked.
void ShowPanel(element root, const char* panel) {
  for (element tab : root.find_all(".strip > [panel]")) {
    const bool on = tab.attribute("panel") == Platform::Utf8ToWide(panel);
    tab.set_attribute("selected", on ? L"true" : L"false");
    tab.set_state(on ? STATE_CURRENT : 0u, on ? 0u : STATE_CURRENT, false);
  }
  for (element page : root.find_all(".tabs > [name]")) {
    const bool on = page.attribute("name") == Platform::Utf8ToWide(panel);
    page.set_attribute("selected", on ? L"true" : L"false");
    page.set_state(on ? STATE_EXPANDED : STATE_COLLAPSED, on ? STATE_COLLAPSED : STATE_EXPANDED, false);
  }
}

Gallery::State Panel(const char* state, const wchar_t* page, const char* panel, const wchar_t* auth = nullptr,
                     bool webTabs = true) {
  return Gallery::Shown(state, [page, panel, auth, webTabs] {
    return Gallery::OpenPage(page, 500, 350, [panel, auth, webTabs](element root) {
      ShowPanel(root, panel);
      if (auth) Gallery::SetValue(root, "CTRL_FRIENDAUTH", auth);
      // As the user page hides the tab of each web panel whose address setting is empty.
      if (!webTabs) {
        for (const char* tab : {"panel-id1", "panel-id2", "panel-id3", "panel-id4"})
          root.find_first("div[panel='%s']", tab).set_style_attribute("display", L"none");
      }
    });
  });
}

const bool info = Gallery::Register({"cfgInfo", {
    Gallery::Shown("in-frame", [] { return CCfgInfoFrame::OpenFrame(nullptr, 5, 0, L"panel-news", SW_SHOW); }),
    Panel("requests", L"cfgInfo.htm", "panel-request"),
    Panel("system", L"cfgInfo.htm", "panel-system"),
    Panel("news", L"cfgInfo.htm", "panel-news"),
}});

const bool user = Gallery::Register({"cfguser", {
    Gallery::Shown("in-frame", [] {
      Tessel::Instance()->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 1);
      return CCfgUserFrame::OpenFrame(nullptr, 5, 0, L"panel-id5", SW_SHOW);
    }),
    Panel("information", L"cfguser.htm", "panel-id1"),
    Panel("more", L"cfguser.htm", "panel-id2"),
    Panel("head", L"cfguser.htm", "panel-id3"),
    Panel("password", L"cfguser.htm", "panel-id4"),
    Panel("friends", L"cfguser.htm", "panel-id5", L"1"),
    Panel("no-web-pages", L"cfguser.htm", "panel-id5", L"0", false),
}});

}  // namespace
