#include "Common/SwapList.h"

#include <utility>

CSwapList::CSwapList() = default;

CSwapList::~CSwapList() = default;

void CSwapList::Push(void* item) {
  CAutoLock guard(&inputLock_);
  input_->push_back(item);
}

void* CSwapList::Pop() {
  // Only the consumer changes which list is the output, so it may look at its own list unlocked.
  if (!output_->empty()) {
    CAutoLock guard(&outputLock_);
    if (!output_->empty()) {
      void* item = output_->front();
      output_->pop_front();
      return item;
    }
  }
  CAutoLock guard(&inputLock_);
  if (input_->empty()) return nullptr;
  void* item = input_->front();
  input_->pop_front();
  if (!input_->empty()) std::swap(input_, output_);
  return item;
}
