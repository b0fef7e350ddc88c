// A first-in-first-out queue of pointers for many producers and one consumer. Producers append to
// the input list; the consumer drains its own output list and, when that runs dry, takes the whole
// input list over by swapping the two, so it touches the producers' lock once per batch.
#pragma once

#include <deque>

#include "Common/SysSection.h"

class CSwapList {
 public:
  CSwapList();
  virtual ~CSwapList();
  CSwapList(const CSwapList&) = delete;
  CSwapList& operator=(const CSwapList&) = delete;

  void Push(void* item);
  // The oldest item, or null when both lists are empty. One consumer thread only.
  void* Pop();

 private:
  std::deque<void*> lists_[2];
  std::deque<void*>* input_ = &lists_[0];
  std::deque<void*>* output_ = &lists_[1];
  CSysSection outputLock_{FALSE};
  CSysSection inputLock_{FALSE};
};
