// The tab strip of the share pages (documents, whiteboard): one tab and one panel per shared page,
// kept in the page's document under its "div[class='tabs8']". A tab stands in the strip's tab box
// ordered by page id and is titled by its place ("Page 1", "Page 2" ...); its panel holds the
// widget through which the page's window asks for the page's share control. The strip works on
// the document only and runs on the owning page's thread.
//
// Markup it expects: "div.tabs8 > div.strip" holding an element with the attribute "panels" (the
// tab box), and the panels as children of "div.tabs8"; the page may hold tabs of its own in the
// strip (a "default" one among them).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/htmlayout/Dom.h"

class CShareTabs {
 public:
  // What a new tab shows: an empty text numbers it, an empty title gives it no tooltip.
  struct Tab {
    std::wstring text;
    std::wstring title;
  };

  // The strip of the document whose root is given; none when the document has no "div.tabs8".
  void BindStrip(const htmlayout::dom::element& documentRoot);
  htmlayout::dom::element Root() const { return root_; }

  // The tab of that page with its panel and widget ("control_<id>"); none without a strip.
  htmlayout::dom::element AddTab(uint32_t pageId, const Tab& tab, bool select);
  void RemoveTab(uint32_t pageId);
  // A selected tab hands the selection to its neighbour (the one before, else after, else the
  // strip's default tab) before it goes with its panel.
  void RemoveTabElement(htmlayout::dom::element tab);
  // Expands the tab's panel and posts the tabs' expand and collapse events; nothing (and nothing
  // posted) when it is selected already.
  bool SelectTab(htmlayout::dom::element tab);
  void SelectTabById(uint32_t pageId);
  void SelectTabByName(const std::wstring& name);
  // 0 without a selected page tab.
  uint32_t GetSelectedPageId() const;
  std::wstring GetSelectedName() const;
  // The page tabs' titles by their place in the strip, from 1.
  void RenumberTabs();
  static std::wstring MakeTabTitle(int n);

 private:
  htmlayout::dom::element FindTab(uint32_t pageId) const;
  htmlayout::dom::element SelectedTab() const;
  htmlayout::dom::element PanelOf(const htmlayout::dom::element& tab) const;

  htmlayout::dom::element root_;
  int32_t tabCounter_ = 0;
};
