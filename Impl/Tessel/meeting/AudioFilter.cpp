#include "Tessel/meeting/AudioFilter.h"

#include "Platform/kernel/Clock.h"

using MEET::FilterPacket;

namespace {

const DWORD kSourceIdleMs = 10000;
const DWORD kPassMs = 50;

}  // namespace

bool CAudioFilter::Start(ICallback* sink, int delay, int divisor) {
  if (running_.load() || divisor <= 0) return false;
  sink_ = sink;
  delay_ = delay;
  queueLimit_ = static_cast<size_t>(delay / divisor);
  running_.store(true);
  worker_ = std::thread([this] { Run(); });
  return true;
}

void CAudioFilter::Push(int sourceId, const char* data, int len, WORD sequence) {
  if (!running_.load() || !data || len <= 0) return;
  pending_.Push(FilterPacket::Make(sourceId, sequence, data, len));
}

void CAudioFilter::Stop() {
  if (!running_.exchange(false)) return;
  pending_.Wake();
  worker_.join();
  FreeSources();
  pending_.Clear();
}

void CAudioFilter::FreeSources() {
  for (auto& entry : sources_) {
    for (FilterPacket* packet : entry.second.packets) FilterPacket::Free(packet);
  }
  sources_.clear();
}

void CAudioFilter::Run() {
  while (running_.load()) {
    if (FilterPacket* packet = pending_.Take()) {
      AddPacket(packet);
      continue;
    }
    ReleasePass();
    pending_.Wait(kPassMs);
  }
}

void CAudioFilter::AddPacket(FilterPacket* packet) {
  const DWORD now = GetTickCount();
  auto found = sources_.find(packet->sourceId);
  if (found == sources_.end()) {
    if (sources_.size() >= kMaxSources) {
      FilterPacket::Free(packet);
      return;
    }
    found = sources_.emplace(packet->sourceId, Source{now, packet->sequence, packet->sourceId, {}}).first;
  }
  Source& source = found->second;
  if (static_cast<int16_t>(static_cast<WORD>(packet->sequence - source.expected)) < 0) {
    FilterPacket::Free(packet);  // its turn has passed
    return;
  }
  source.lastArrival = now;
  // Sorted by how far each lies ahead of the expected number, not by the number itself: the
  // numbers wrap, and 0 comes after 65535.
  const WORD ahead = static_cast<WORD>(packet->sequence - source.expected);
  auto at = source.packets.begin();
  while (at != source.packets.end() && static_cast<WORD>((*at)->sequence - source.expected) < ahead) ++at;
  if (at != source.packets.end() && (*at)->sequence == packet->sequence) {
    FilterPacket::Free(packet);
    return;
  }
  source.packets.insert(at, packet);
  if (source.packets.size() > kMaxQueuedPerSource) {
    FilterPacket::Free(source.packets.front());
    source.packets.pop_front();
  }
  Release(source, now);
}

void CAudioFilter::Release(Source& source, DWORD now) {
  while (!source.packets.empty()) {
    FilterPacket* oldest = source.packets.front();
    const bool due = oldest->sequence == source.expected || source.packets.size() > queueLimit_ ||
                     now - oldest->arrival > static_cast<DWORD>(delay_);
    if (!due) return;
    source.packets.pop_front();
    source.expected = static_cast<WORD>(oldest->sequence + 1);
    sink_->OnFilteredAudio(source.sourceId, oldest->Bytes(), oldest->length);
    FilterPacket::Free(oldest);
  }
}

void CAudioFilter::ReleasePass() {
  const DWORD now = GetTickCount();
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    if (it->second.packets.empty() && now - it->second.lastArrival > kSourceIdleMs) {
      sources_.erase(it);
      return;
    }
    Release(it->second, now);
  }
}
