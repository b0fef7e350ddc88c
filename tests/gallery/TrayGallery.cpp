// The tray's menu as its right click builds it, offline and online: a native menu, pictured as a
// page of the client's theme drawn from the menu's items, with the status sub-menu open where it
// can be.
#include <string>
#include <vector>

#include "Gallery.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/main/TrayIconWnd.h"

namespace {

using htmlayout::dom::element;

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : Platform::WideToUtf8(text)) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

struct ItemState {
  std::string id;
  UINT state;
};

std::string MenuHtml(const std::vector<Platform::MenuCopy>& items, const std::string& prefix, const char* cls,
                     std::vector<ItemState>* states) {
  std::string html = std::string("<menu class=\"") + cls + "\">";
  for (size_t i = 0; i < items.size(); ++i) {
    const Platform::MenuItem& item = items[i].item;
    const std::string id = prefix + std::to_string(i);
    if (item.state & MF_SEPARATOR) {
      html += "<li class=\"separator\"></li>";
      continue;
    }
    html += "<li id=\"" + id + "\"" + (item.state & MF_POPUP ? " class=\"submenu\"" : "") + ">" +
            Escaped(item.text) + "</li>";
    states->push_back({id, item.state});
  }
  return html + "</menu>";
}

HWND TrayMenu(int state) {
  Tessel* core = Tessel::Instance();
  const int before = core->GetClientState();
  core->SetClientState(state);
  std::vector<Platform::MenuCopy> menu;
  {
    TrayIconWnd tray;
    menu = Platform::CaptureMenu(tray.m_hWnd, [&] {
      SendMessageW(tray.m_hWnd, TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_RBUTTONUP);
    });
  }
  core->SetClientState(before);
  if (menu.empty()) return nullptr;
  std::vector<ItemState> states;
  std::string html =
      "<html><head><link rel=\"stylesheet\" href=\"theme.css\"><style>"
      "body { margin: 0; padding: 12px 12px 24px 12px; }"
      "table { border-spacing: 0; } td { padding: 0; vertical-align: top; }"
      "menu { display: block; }"
      "menu.sub { margin-left: -3px; }"
      "menu > li:checked:before { content: \"\\2713  \"; }"
      "</style></head><body><table><tr><td>" +
      MenuHtml(menu, "m", "main", &states) + "</td>";
  // The status sub-menu opens beside its item when it can be chosen.
  const bool open = !(menu[0].item.state & (MF_GRAYED | MF_DISABLED)) && !menu[0].children.empty();
  if (open) html += "<td>" + MenuHtml(menu[0].children, "s", "sub", &states) + "</td>";
  html += "</tr></table></body></html>";
  return Gallery::OpenHtml(html, 0, 0, [&](element root) {
    for (const ItemState& item : states) {
      element li = root.find_first("[id='%s']", item.id.c_str());
      UINT add = 0;
      if (item.state & (MF_GRAYED | MF_DISABLED)) add |= STATE_DISABLED;
      if (item.state & MF_CHECKED) add |= STATE_CHECKED;
      if (open && item.id == "m0") add |= STATE_CURRENT;
      if (add) li.set_state(add, 0, false);
    }
  });
}

const bool registered = Gallery::Register({"traymenu", {
    Gallery::Shown("offline", [] { return TrayMenu(Tessel::kOffline); }),
    Gallery::Shown("online", [] { return TrayMenu(Tessel::kOnline); }),
}});

}  // namespace
