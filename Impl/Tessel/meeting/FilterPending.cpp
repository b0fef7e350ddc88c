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

void FilterPacket::Free(FilterPacket* packet) { ::operator delete(packet); }

FilterPending::FilterPending() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

FilterPending::~FilterPending() {
  Clear();
  CloseHandle(event_);
  DeleteCriticalSection(&lock_);
}

void FilterPending::Clear() {
  EnterCriticalSection(&lock_);
  for (FilterPacket* packet : packets_) FilterPacket::Free(packet);
  packets_.clear();
  LeaveCriticalSection(&lock_);
}

void FilterPending::Push(FilterPacket* packet) {
  EnterCriticalSection(&lock_);
  const bool room = packets_.size() < kMaxPending;
  if (room) packets_.push_back(packet);
  LeaveCriticalSection(&lock_);
  if (!room) FilterPacket::Free(packet);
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

}  // namespace MEET
