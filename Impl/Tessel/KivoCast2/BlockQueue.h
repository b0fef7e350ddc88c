// Frames waiting for a worker: a first-in first-out queue of shared blocks in two lists under one
// spin lock; the consumer takes from its output list and, when that is empty, takes over the
// input list. Bounded: a push beyond the bound drops the oldest frame, so a consumer that falls
// behind (or has ended) cannot make it grow without limit.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "Common/SpinRWLock.h"

class DataBlock {
 public:
  DataBlock() = default;
  virtual ~DataBlock() = default;
  // 0 (nothing kept) for null data or a length of 0 or less; else the length, the bytes copied.
  virtual int Set(int width, int height, const void* data, int length);

  const unsigned char* Data() const { return data_.get(); }
  int Length() const { return length_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::unique_ptr<unsigned char[]> data_;
  int length_ = 0;
  int width_ = 0;
  int height_ = 0;
};

typedef std::shared_ptr<DataBlock> DataBlockPtr;

class CBlockQueue {
 public:
  explicit CBlockQueue(size_t bound);
  ~CBlockQueue();
  CBlockQueue(const CBlockQueue&) = delete;
  CBlockQueue& operator=(const CBlockQueue&) = delete;

  // True when the oldest frame was dropped to make room.
  bool Push(DataBlockPtr block);
  // False when the queue is empty.
  bool Pop(DataBlockPtr& block);
  size_t Size();
  void Clear();
  // Before the owner goes: waits until no one is inside and keeps everyone out.
  void WaitIdle();

 private:
  const size_t bound_;
  SpinRWLock lock_;
  std::deque<DataBlockPtr> lists_[2];
  std::deque<DataBlockPtr>* input_ = &lists_[0];
  std::deque<DataBlockPtr>* output_ = &lists_[1];
};
