// The two lists of the system settings page: the quick messages in their numbered drop-down and
// the automatic replies in the table named "options".
#include "Common/LanguageTable.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/main/CfgSys.h"

using htmlayout::dom::element;

namespace {

element ChildOf(const element& parent, const char* selector) {
  return parent.is_valid() ? parent.find_first(selector) : element();
}

void ShowText(HWND owner, const wchar_t* key) { CTools::ShowMessage(owner, GetLanguageTable().GetText(key).c_str()); }

// The select box a selection change came from: the element itself or the one holding it.
element DropdownOf(HELEMENT source, HELEMENT target) {
  for (HELEMENT he : {target, source}) {
    element el(he);
    if (!el.is_valid()) continue;
    if (std::string(el.get_element_type()) == "select") return el;
    if (element select = el.find_nearest_parent("select")) return select;
  }
  return element();
}

element Cell(element row, const char* tag, const wchar_t* text = nullptr) {
  element cell = element::create(tag, text);
  row.append(cell);
  return cell;
}

}  // namespace

void CCfgSys::RebuildQuickMessages(int selection) {
  quickTexts_ = CommonMgr::Instance()->funcDB_GetQuickTexts();
  element select = Find("CTRL_QUICKMSGINDEX");
  element caption = ChildOf(select, "caption");
  element popup = ChildOf(select, "popup[type='select']");
  element edit = Find("CTRL_QUICKMSG");
  if (!caption.is_valid() || !popup.is_valid() || !edit.is_valid()) return;
  popup.clear();
  const int last = static_cast<int>(quickTexts_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const std::wstring& text = quickTexts_[i].quick_text;
    element option = element::create("option", std::to_wstring(i + 1).c_str());
    option.set_attribute("text", text.c_str());
    popup.append(option);
    if (selection >= 0 ? selection != i : i != last) continue;
    option.set_attribute("selected", L"selected");
    select.set_value(json::value(i + 1));
    caption.set_attribute("text", text.c_str());
    edit.set_value(json::value(text));
  }
  if (element root = GetRootElement()) root.update();
}

// The chosen option's text goes over to the caption, as the drop-down of the page would carry it,
// and from there into the edit.
int CCfgSys::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  element select = DropdownOf(source, target);
  element caption = ChildOf(select, "caption");
  if (caption.is_valid()) {
    if (element chosen = ChildOf(select, "option:checked")) caption.set_attribute("text", chosen.attribute("text").c_str());
    if (element edit = Find("CTRL_QUICKMSG")) {
      edit.set_value(json::value(caption.attribute("text")));
      edit.update();
    }
  }
  return CCfgPage::OnSelectSelectionChanged(source, target);
}

void CCfgSys::OnAddQuickMsg() {
  element edit = Find("CTRL_QUICKMSG");
  const std::wstring text = edit.is_valid() ? edit.get_value().to_string() : std::wstring();
  if (text.empty() || text.size() > kQuickTextLimit) return ShowText(m_hWnd, L"ERROR_TEXT_TOOLLONG");
  DB::tQuickText row;
  row.quick_text = text;
  if (LocalDB::Instance().Find(row)) return;
  LocalDB::Instance().Insert(row);
  ShowText(m_hWnd, L"MSGBOX_CFG_OPERATION_SUCCESS");
  RebuildQuickMessages(-1);
}

void CCfgSys::OnDelQuickMsg() {
  element edit = Find("CTRL_QUICKMSG");
  element select = Find("CTRL_QUICKMSGINDEX");
  const std::wstring text = edit.is_valid() ? edit.get_value().to_string() : std::wstring();
  const json::value index = select.is_valid() ? select.get_value() : json::value();
  const int position = index.is_int() ? index.get(0) : 0;
  if (text.empty() || position < 0) return;
  DB::tQuickText row;
  row.quick_text = text;
  LocalDB::Instance().Delete(row);
  ShowText(m_hWnd, L"MSGBOX_CFG_OPERATION_SUCCESS");
  RebuildQuickMessages(position);
}

// Rows made element by element, each text set as its input's value, so a reply stays text
// whatever it holds.
void CCfgSys::AppendAutoReplyRow(element table, int number, const std::wstring& text, bool checked) {
  const std::wstring n = std::to_wstring(number);
  element row = element::create("tr");
  table.append(row);
  Cell(row, "td", n.c_str());
  element radio = element::create("button");
  radio.set_attribute("type", L"radio");
  radio.set_attribute("name", L"RADIO_AUTOMSG");
  radio.set_attribute("value", n.c_str());
  Cell(row, "td").append(radio);
  if (checked) radio.set_state(STATE_CHECKED, 0, false);
  element input = element::create("input");
  input.set_attribute("type", L"text");
  input.set_attribute("name", n.c_str());
  input.set_attribute("novalue", GetLanguageTable().GetText(L"OPT_AUTOTEXT_NOVALUE").c_str());
  Cell(row, "td").append(input);
  input.set_value(json::value(text));
}

void CCfgSys::RebuildAutoReplies() {
  autoTexts_ = CommonMgr::Instance()->funcDB_GetAutoTexts(false);
  element table = ChildOf(GetRootElement(), "table[name='options']");
  if (!table.is_valid()) return;
  table.clear();
  element header = element::create("tr");
  table.append(header);
  Cell(header, "th", L"#");
  Cell(header, "th");
  Cell(header, "th", GetLanguageTable().GetText(L"OPT_AUTOTEXT_DESP").c_str());
  for (size_t r = 0; r < autoTexts_.size(); ++r) {
    AppendAutoReplyRow(table, static_cast<int>(r), autoTexts_[r].auto_text, autoTexts_[r].selected);
  }
  table.update();
}

void CCfgSys::OnAddAutoMsg() {
  element table = ChildOf(GetRootElement(), "table[name='options']");
  if (!table.is_valid()) return;
  for (element radio : table.find_all("button[name='RADIO_AUTOMSG']")) radio.set_state(0, STATE_CHECKED, false);
  AppendAutoReplyRow(table, static_cast<int>(table.children_count()) - 1, std::wstring(), true);
  table.update();
}

void CCfgSys::StoreAutoReplies() {
  element table = ChildOf(GetRootElement(), "table[name='options']");
  if (!table.is_valid()) return;
  LocalDB& db = LocalDB::Instance();
  for (DB::tAutoText& row : autoTexts_) db.Delete(row);
  std::vector<DB::tAutoText> stored;
  const int rows = static_cast<int>(table.children_count());
  for (int v = 0; v < rows; ++v) {
    element radio = table.find_first("button[type=\"radio\"][value=\"%d\"]", v);
    element input = table.find_first("input[type=\"text\"][name=\"%d\"]", v);
    if (!radio.is_valid() || !input.is_valid()) continue;
    DB::tAutoText row;
    row.auto_text = input.get_value().to_string();
    if (row.auto_text.empty()) continue;
    row.selected = radio.get_state(STATE_CHECKED);
    db.Insert(row);
    stored.push_back(row);
  }
  autoTexts_ = stored;
}
