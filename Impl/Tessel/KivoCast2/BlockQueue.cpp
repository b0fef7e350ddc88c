#include "Tessel/KivoCast2/BlockQueue.h"

#include <cstring>
#include <utility>

int DataBlock::Set(int width, int height, const void* data, int length) {
  if (!data || length <= 0) return 0;
  width_ = width;
  height_ = height;
  data_.reset(new unsigned char[static_cast<size_t>(length)]);
  std::memcpy(data_.get(), data, static_cast<size_t>(length));
  length_ = length;
  return length;
}

CBlockQueue::CBlockQueue(size_t bound) : bound_(bound) { SpinRWLock_Init(&lock_); }

CBlockQueue::~CBlockQueue() = default;

bool CBlockQueue::Push(DataBlockPtr block) {
  SpinRWLock_LockWrite(&lock_);
  bool dropped = false;
  if (output_->size() + input_->size() >= bound_) {
    std::deque<DataBlockPtr>& oldest = output_->empty() ? *input_ : *output_;
    oldest.pop_front();
    dropped = true;
  }
  input_->push_back(std::move(block));
  SpinRWLock_UnlockWrite(&lock_);
  return dropped;
}

bool CBlockQueue::Pop(DataBlockPtr& block) {
  SpinRWLock_LockWrite(&lock_);
  bool popped = false;
  if (output_->empty() && !input_->empty()) std::swap(input_, output_);
  if (!output_->empty()) {
    block = std::move(output_->front());
    output_->pop_front();
    popped = true;
  }
  SpinRWLock_UnlockWrite(&lock_);
  return popped;
}

size_t CBlockQueue::Size() {
  SpinRWLock_LockWrite(&lock_);
  const size_t size = input_->size() + output_->size();
  SpinRWLock_UnlockWrite(&lock_);
  return size;
}

void CBlockQueue::Clear() {
  SpinRWLock_LockWrite(&lock_);
  input_->clear();
  output_->clear();
  SpinRWLock_UnlockWrite(&lock_);
}

void CBlockQueue::WaitIdle() { SpinRWLock_WaitIdle(&lock_); }
