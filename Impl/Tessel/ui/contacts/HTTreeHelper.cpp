#include "Tessel/ui/contacts/HTTreeHelper.h"

#include "Tessel/ui/contacts/CataNode.h"

using htmlayout::dom::element;

void CHTTreeHelper::SetRoot(const element& root) {
  root_ = root;
  tag_ = 0;
}

void CHTTreeHelper::UpdateAll(int kind) {
  if (!root_.is_valid()) return;
  for (const element& node : root_.find_all("options")) {
    ht_cata_node cata(node);
    cata.Sort(kind);
    int online = 0, total = 0;
    cata.UpdateCaption(&online, &total);
  }
  ht_cata_node(root_).Sort(kind);
}

element CHTTreeHelper::GetSelectedMember() {
  if (!root_.is_valid()) return element();
  for (const element& row : root_.find_all("option:checked")) {
    if (row.get_attribute_int("member_id", 0) > 0) return row;
  }
  return element();
}

element CHTTreeHelper::GetSelectedCatalogue() {
  if (!root_.is_valid()) return element();
  return root_.find_first("options:checked");
}

void CHTTreeHelper::ExpandAll() { SetAll(STATE_EXPANDED, STATE_COLLAPSED); }
void CHTTreeHelper::CollapseAll() { SetAll(STATE_COLLAPSED, STATE_EXPANDED); }

void CHTTreeHelper::SetAll(unsigned set, unsigned clear) {
  if (!root_.is_valid()) return;
  for (element node : root_.find_all("options")) node.set_state(set, clear, false);
  root_.update();
}
