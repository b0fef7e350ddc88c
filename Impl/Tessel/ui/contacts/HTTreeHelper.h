// The tree object of a contact list: the tree widget's root element and what the lists do over
// all of it (re-sort and recount, expand and collapse, the current row and catalogue).
#pragma once

#include "Platform/htmlayout/Dom.h"

class CHTTreeHelper {
 public:
  virtual ~CHTTreeHelper() = default;

  // Takes the element as the new root; the tag goes back to 0.
  void SetRoot(const htmlayout::dom::element& root);
  htmlayout::dom::element GetRoot() const { return root_; }
  int GetTag() const { return tag_; }

  // Every catalogue under the root, in document order, sorted with that kind and recounted; then
  // the root's own children sorted. Nothing without a root.
  virtual void UpdateAll(int kind);
  // The first checked row whose "member_id" is above 0, or none.
  virtual htmlayout::dom::element GetSelectedMember();
  // The first checked catalogue, or none.
  virtual htmlayout::dom::element GetSelectedCatalogue();

  void ExpandAll();
  void CollapseAll();

 protected:
  void ReleaseRoot() { root_ = htmlayout::dom::element(); }

 private:
  void SetAll(unsigned set, unsigned clear);

  htmlayout::dom::element root_;
  int tag_ = 0;
};
