// A pool of data buffers in size classes of 260 to 2080 bytes (and optionally one large class),
// so the packet path reuses returned buffers instead of allocating. Each buffer carries an 8-byte
// header with its size in front of the data the caller sees. Only a lockable list pools: an
// unlockable one allocates and deletes every time.
#pragma once

#include <deque>

class CSysSection;

class CPub_BufferList {
 public:
  CPub_BufferList(bool lockable, int largeSize = 0);
  virtual ~CPub_BufferList();
  CPub_BufferList(const CPub_BufferList&) = delete;
  CPub_BufferList& operator=(const CPub_BufferList&) = delete;

  // length at least 1. A failed allocation ends the process (logged, exit code 8).
  char* Alloc(int length);
  void Free(char* data);

  // Buffers waiting in the class that serves `length` (0 when it pools nothing).
  int PooledCount(int length) const;

  static const int kClassStep = 260;
  static const int kClassCount = 8;
  static const int kLargestPooled = kClassStep * kClassCount;

 private:
  struct SizeClass {
    int size;
    int keep;
    CSysSection* lock;
    std::deque<char*> free;
  };

  static void Destroy(SizeClass* sizeClass);
  SizeClass* ClassFor(int length) const;
  char* AllocFrom(SizeClass& sizeClass);
  void ReturnTo(SizeClass& sizeClass, char* buffer);

  SizeClass* classes_[kClassCount] = {};
  SizeClass* large_ = nullptr;
  CSysSection* listLock_ = nullptr;
};
