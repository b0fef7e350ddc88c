#include "Tessel/meeting/FilterPending.h"

#include <cstring>
#include <new>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Handles.h"

namespace MEET {

FilterPacket* FilterPacket::Make(int sourceId, WORD sequence, const char* data, int length) {
  void* block = ::operator new(sizeof(FilterPacket) + static_cast<size_t>(length));
  auto* packet = new (block) FilterPacket{sourceId, sequence, GetTickCount(), length};
  std::memcpy(packet + 1, data, static_cast<size_t>(length));
  return packet;
}

FilterPending::FilterPending(size_t mostHeld)
    : mostHeld_(mostHeld), event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

FilterPending::~FilterPending() {
  Clear();
  CloseHandle(event_);
  DeleteCriticalSection(&lock_);
}

void FilterPending::Clear() {
  EnterCriticalSection(&lock_);
  std::deque<FilterPacket*> packets;
  packets.swap(packets_);
  LeaveCriticalSection(&lock_);
  for (FilterPacket* packet : packets) Free(packet);
}

void FilterPending::Push(FilterPacket* packet) {
  held_ += packet->Cost();
  std::deque<FilterPacket*> dropped;
  EnterCriticalSection(&lock_);
  packets_.push_back(packet);
  while (held_.load() > mostHeld_ && packets_.size() > 1) {
    dropped.push_back(packets_.front());
    packets_.pop_front();
  }
  LeaveCriticalSection(&lock_);
  for (FilterPacket* old : dropped) Drop(old);
  Wake();
}

void FilterPending::Wake() { SetEvent(event_); }

FilterPacket* FilterPending::Take() {
  EnterCriticalSection(&lock_);
  FilterPacket* packet = nullptr;
  if (!packets_.empty()) {
    packet = packets_.front();
    packets_.pop_front();
  }
  LeaveCriticalSection(&lock_);
  return packet;
}

void FilterPending::Wait(DWORD ms) { WaitForSingleObject(event_, ms); }

void FilterPending::Free(FilterPacket* packet) {
  held_ -= packet->Cost();
  ::operator delete(packet);
}

void FilterPending::Drop(FilterPacket* packet) {
  ++dropped_;
  Free(packet);
}

}  // namespace MEET
