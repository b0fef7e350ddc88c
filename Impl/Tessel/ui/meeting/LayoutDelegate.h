// What a member tile asks of the page that holds it: the layout the page shows (1 all speakers,
// 2 one speaker), and the page's word that the layout changed.
#pragma once

class ILayoutDelegate {
 public:
  virtual ~ILayoutDelegate() = default;
  virtual int GetLayout() = 0;
  virtual void OnLayoutChanged() = 0;
};
