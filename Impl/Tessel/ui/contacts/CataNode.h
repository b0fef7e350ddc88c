// A catalogue node of a contact list: its caption counts ("name (online/total)" or "name (total)"),
// its sort and the three orders of rows and nested catalogues. Texts are compared as UTF-16 code
// units, as the lists have always sorted.
#pragma once

#include "Platform/htmlayout/Dom.h"

class ht_cata_node {
 public:
  explicit ht_cata_node(htmlayout::dom::element node) : node_(node) {}

  // Recounts the node and its nested catalogues, writes their captions, adds the node's counts to
  // the two counters (either may be null) and leaves the node expanded.
  void UpdateCaption(int* online, int* total);
  // 2 group order and 3 member order from the second child on or over all children, 4 friend
  // order over all children; any other kind the friend order from the second child on.
  void Sort(int kind);
  void SortByGroup() { Sort(2); }

  // Rows before catalogues; catalogues by name; rows by the comparator's own keys.
  struct frd_comparator : htmlayout::dom::element::comparator {
    int compare(const htmlayout::dom::element& a, const htmlayout::dom::element& b) override;
  };
  struct grp_comparator : htmlayout::dom::element::comparator {
    int compare(const htmlayout::dom::element& a, const htmlayout::dom::element& b) override;
  };
  // Elsewhere a negative value skips a step; a meeting's member list writes -1 for "no mark", and
  // with `unmarkedLast` its rows go after every marked row of their group, so that marks group.
  struct member_comparator : htmlayout::dom::element::comparator {
    explicit member_comparator(bool unmarkedLast = false) : unmarkedLast_(unmarkedLast) {}
    int compare(const htmlayout::dom::element& a, const htmlayout::dom::element& b) override;

   private:
    bool unmarkedLast_;
  };

  // The two texts compared as UTF-16 code units: -1, 0 or 1.
  static int CompareUnits(const std::wstring& a, const std::wstring& b);
  // A row counts as online when its "online" attribute reads as a non-zero value ("true" does).
  static bool IsOnline(const htmlayout::dom::element& row);

 private:
  htmlayout::dom::element node_;
  int tag_ = 0;
};
