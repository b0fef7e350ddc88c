#include "Tessel/ui/contacts/CataNode.h"

#include <cstring>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/Value.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/ui/contacts/ContactModes.h"

namespace {

using htmlayout::dom::element;

bool IsTag(const element& e, const char* tag) {
  const char* type = e.get_element_type();
  return type && std::strcmp(type, tag) == 0;
}

int Int(const element& e, const char* name) { return e.get_attribute_int(name, 0); }

// Higher first (`descending`) or lower first; 0 when either value is negative or they are equal.
int CompareValid(int a, int b, bool descending) {
  if (a < 0 || b < 0 || a == b) return 0;
  const int lowerFirst = a < b ? -1 : 1;
  return descending ? -lowerFirst : lowerFirst;
}

// The tag order all three comparators share; 2 when both are rows, for the comparator's own keys.
int CompareTags(const element& a, const element& b, bool namesDescending) {
  const bool aCata = IsTag(a, "options"), bCata = IsTag(b, "options");
  const bool aRow = IsTag(a, "option"), bRow = IsTag(b, "option");
  if (aCata && bRow) return 1;
  if (aRow && bCata) return -1;
  if (aCata && bCata) {
    const int order = ht_cata_node::CompareUnits(a.attribute("cataname"), b.attribute("cataname"));
    return namesDescending ? -order : order;
  }
  if (aRow && bRow) return 2;
  return 1;
}

std::wstring NameKey(const element& row, int sortMode) {
  switch (sortMode) {
    case 1: return row.attribute("email");
    case 2: return row.attribute("fullname");
    case 3: return row.attribute("nickname");
  }
  const std::wstring nickname = row.attribute("nickname");
  return nickname.empty() ? row.attribute("fullname") : nickname;
}

}  // namespace

int ht_cata_node::CompareUnits(const std::wstring& a, const std::wstring& b) {
  const int order = Platform::WideToUtf16(a).compare(Platform::WideToUtf16(b));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool ht_cata_node::IsOnline(const element& row) {
  const wchar_t* text = row.get_attribute("online");
  return text && json::value::from_string(text).get(0) != 0;
}

void ht_cata_node::UpdateCaption(int* online, int* total) {
  int on = 0, all = 0;
  for (unsigned i = 0; i < node_.children_count(); ++i) {
    element child = node_.child(i);
    if (IsTag(child, "option")) {
      ++all;
      if (IsOnline(child)) ++on;
    } else if (IsTag(child, "options")) {
      ht_cata_node(child).UpdateCaption(&on, &all);
    }
  }
  if (IsTag(node_, "options")) {
    std::wstring name = node_.attribute("cataname");
    if (name.empty()) name = GetLanguageTable().GetText(L"FRDTREE_CATA_DEFAULT");
    const std::wstring caption = on >= 1 ? name + L" (" + std::to_wstring(on) + L"/" + std::to_wstring(all) + L")"
                                         : name + L" (" + std::to_wstring(all) + L")";
    for (unsigned i = 0; i < node_.children_count(); ++i) {
      element child = node_.child(i);
      if (!IsTag(child, "caption")) continue;
      child.set_text(caption);
      break;
    }
  }
  if (online) *online += on;
  if (total) *total += all;
  node_.set_state(STATE_EXPANDED, STATE_COLLAPSED, false);
  node_.update();
}

void ht_cata_node::Sort(int kind) {
  if (!node_.is_valid()) return;
  if (kind == 2) {
    grp_comparator order;
    node_.sort(order, 1);
  } else if (kind == 3) {
    member_comparator order;
    node_.sort(order, 0);
  } else if (kind == 4) {
    frd_comparator order;
    node_.sort(order, 0);
  } else {
    frd_comparator order;
    node_.sort(order, 1);
  }
}

int ht_cata_node::frd_comparator::compare(const element& a, const element& b) {
  const int tags = CompareTags(a, b, false);
  if (tags != 2) return tags;
  const bool aOn = IsOnline(a), bOn = IsOnline(b);
  if (aOn != bOn) return aOn ? -1 : 1;
  if (aOn) {
    if (const int s = CompareValid(Int(a, "status"), Int(b, "status"), false)) return s;
  }
  if (const int r = CompareValid(Int(a, "roles"), Int(b, "roles"), true)) return r;
  const int mode = ContactModes::GetSortMode();
  return CompareUnits(NameKey(a, mode), NameKey(b, mode));
}

int ht_cata_node::grp_comparator::compare(const element& a, const element& b) {
  const int tags = CompareTags(a, b, false);
  if (tags != 2) return tags;
  return CompareUnits(a.attribute("groupname"), b.attribute("groupname"));
}

int ht_cata_node::member_comparator::compare(const element& a, const element& b) {
  const int tags = CompareTags(a, b, true);
  if (tags != 2) return tags;
  if (const int s = CompareValid(Int(a, "status"), Int(b, "status"), true)) return s;
  if (const int r = CompareValid(Int(a, "roles"), Int(b, "roles"), true)) return r;
  const int fa = Int(a, "feedback"), fb = Int(b, "feedback");
  if (unmarkedLast_ && (fa < 0 || fb < 0)) {
    if ((fa < 0) != (fb < 0)) return fa < 0 ? 1 : -1;
  } else if (const int f = CompareValid(fa, fb, true)) {
    return f;
  }
  const int mode = ContactModes::GetSortMode();
  if (mode < 1 || mode > 3) return 0;
  return -CompareUnits(NameKey(a, mode), NameKey(b, mode));
}
