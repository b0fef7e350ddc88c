#include "Tessel/ui/meeting/ShareTabs.h"

#include <cwchar>
#include <initializer_list>
#include <utility>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"

using htmlayout::dom::element;

namespace {

const char kPageTabs[] = ":root>.strip [panel]";
const char kSelectedTab[] = ":root>.strip [panel][selected=\"true\"]";

// The leading decimal digits of "page_id"; 0 without any or beyond 32 bits.
uint32_t PageIdOf(const element& e) {
  const std::wstring text = e.attribute("page_id");
  if (text.empty() || text[0] < L'0' || text[0] > L'9') return 0;
  const unsigned long long id = std::wcstoull(text.c_str(), nullptr, 10);
  return id <= 0xFFFFFFFFull ? static_cast<uint32_t>(id) : 0;
}

// An attribute value as a quoted selector value.
std::string Quoted(const std::wstring& value) {
  std::string quoted = "\"";
  for (char c : Platform::WideToUtf8(value)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

element NewElement(const char* tag, const std::wstring& id, std::initializer_list<std::pair<const char*, std::wstring>> attributes) {
  element made = element::create(tag);
  for (const auto& [name, value] : attributes) made.set_attribute(name, value.c_str());
  if (!id.empty()) made.set_attribute("page_id", id.c_str());
  return made;
}

// Before the first tab of a higher page id; at the end when there is none.
unsigned InsertionIndex(const element& box, uint32_t pageId) {
  const unsigned count = box.children_count();
  for (unsigned i = 0; i < count; ++i) {
    const element child = box.child(i);
    if (child.get_attribute("page_id") && PageIdOf(child) > pageId) return i;
  }
  return count;
}

}  // namespace

void CShareTabs::BindStrip(const element& documentRoot) {
  root_ = documentRoot.is_valid() ? documentRoot.find_first("div[class='tabs8']") : element();
  if (!root_.is_valid()) return;
  // The page file marks its first tab selected; the states say so too, so that the first change
  // of tab closes that tab's panel like any other.
  element tab = SelectedTab();
  element panel = tab.is_valid() ? PanelOf(tab) : element();
  if (!panel.is_valid()) return;
  tab.set_state(STATE_CURRENT);
  panel.set_state(STATE_EXPANDED, STATE_COLLAPSED);
}

std::wstring CShareTabs::MakeTabTitle(int n) {
  return Replaced(GetLanguageTable().GetText(L"WB_PAGE_TITLE"), L"%CNT%", std::to_wstring(n));
}

element CShareTabs::AddTab(uint32_t pageId, const Tab& record, bool select) {
  if (!root_.is_valid()) return element();
  element strip = root_.find_first("div[class='strip']");
  element box = strip.is_valid() ? strip.find_first("div[panels]") : element();
  if (!box.is_valid()) return element();
  strip.set_style_attribute("display", L"block");
  std::wstring text = record.text;
  if (text.empty()) text = MakeTabTitle(++tabCounter_);

  const std::wstring id = std::to_wstring(pageId);
  const std::wstring panelName = L"panel-id-" + id;
  element tab = NewElement("div", id, {{"panel", panelName}});
  if (!record.title.empty()) tab.set_attribute("title", record.title.c_str());
  tab.set_attribute("selected", L"false");
  box.insert(tab, InsertionIndex(box, pageId));
  element label = NewElement("div", L"", {{"class", L"text"}});
  tab.append(label);
  label.set_text(text);
  tab.append(NewElement("button", id, {{"name", L"_close"}, {"type", L"icon"}}));

  element panel = NewElement("div", id, {{"name", panelName}, {"selected", L"false"}});
  root_.append(panel);
  panel.append(NewElement("widget", id, {{"type", L"control"}, {"id", L"control_" + id}}));
  if (select) SelectTab(tab);
  RenumberTabs();
  return tab;
}

element CShareTabs::FindTab(uint32_t pageId) const {
  return root_.find_first(":root>.strip [panel=panel-id-%u]", pageId);
}

element CShareTabs::SelectedTab() const { return root_.find_first(kSelectedTab); }

element CShareTabs::PanelOf(const element& tab) const {
  return root_.find_first(":root>[name=%s]", Quoted(tab.attribute("panel")).c_str());
}

void CShareTabs::RemoveTab(uint32_t pageId) {
  if (!root_.is_valid()) return;
  element tab = FindTab(pageId);
  if (tab.is_valid()) RemoveTabElement(tab);
}

void CShareTabs::RemoveTabElement(element tab) {
  if (!root_.is_valid() || !tab.is_valid()) return;
  if (tab.get_state(STATE_CURRENT)) {
    element next = tab.prev_sibling();
    if (!next.is_valid() || !next.get_attribute("panel")) next = tab.next_sibling();
    if (!next.is_valid() || !next.get_attribute("panel")) next = root_.find_first(":root>.strip [panel][default]");
    if (next.is_valid()) SelectTab(next);
  }
  element panel = PanelOf(tab);
  if (!panel.is_valid()) return;
  tab.destroy();
  // The engine destroys the widget's control window with the panel; the page closes the control.
  panel.destroy();
  --tabCounter_;
  RenumberTabs();
}

bool CShareTabs::SelectTab(element tab) {
  if (!root_.is_valid() || !tab.is_valid() || tab.attribute("selected") == L"true") return true;
  element panel = PanelOf(tab);
  if (!panel.is_valid()) return true;
  element expanded = root_.find_first(":root>[name]:expanded");
  element selected = SelectedTab();
  if (expanded.is_valid()) {
    expanded.set_attribute("selected", L"false");
    expanded.set_state(STATE_COLLAPSED, STATE_EXPANDED);
  }
  if (selected.is_valid()) {
    selected.set_attribute("selected", L"false");
    selected.set_state(0, STATE_CURRENT);
    selected.post_event(ELEMENT_COLLAPSED, 0, selected);
  }
  panel.set_attribute("selected", L"true");
  panel.set_state(STATE_EXPANDED, STATE_COLLAPSED);
  tab.set_attribute("selected", L"true");
  tab.set_state(STATE_CURRENT);
  tab.post_event(ELEMENT_EXPANDED, 0, tab);
  tab.scroll_to_view();
  // The panels' control windows follow their panels: the one left is hidden, the chosen one shown.
  root_.update();
  return true;
}

void CShareTabs::SelectTabById(uint32_t pageId) {
  if (pageId == 0 || !root_.is_valid()) return;
  element selected = SelectedTab();
  if (selected.is_valid() && PageIdOf(selected) == pageId) return;
  element tab = FindTab(pageId);
  if (tab.is_valid()) SelectTab(tab);
}

void CShareTabs::SelectTabByName(const std::wstring& name) {
  if (!root_.is_valid() || SameTextNoCase(GetSelectedName(), name)) return;
  element tab = root_.find_first(":root>.strip [panel][name=%s]", Quoted(name).c_str());
  if (tab.is_valid()) SelectTab(tab);
}

uint32_t CShareTabs::GetSelectedPageId() const {
  if (!root_.is_valid()) return 0;
  const element selected = SelectedTab();
  return selected.is_valid() ? PageIdOf(selected) : 0;
}

std::wstring CShareTabs::GetSelectedName() const {
  if (!root_.is_valid()) return std::wstring();
  const element selected = SelectedTab();
  return selected.is_valid() ? selected.attribute("name") : std::wstring();
}

void CShareTabs::RenumberTabs() {
  if (!root_.is_valid()) return;
  int n = 0;
  for (element tab = root_.find_first(kPageTabs); tab.is_valid(); tab = tab.next_sibling()) {
    element label = tab.find_first(":root>div[class='text']");
    if (label.is_valid()) label.set_text(MakeTabTitle(++n));
  }
  root_.update();
}
