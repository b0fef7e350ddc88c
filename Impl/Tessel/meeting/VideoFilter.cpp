#include "Tessel/meeting/VideoFilter.h"

#include "Platform/kernel/Clock.h"

using MEET::FilterPacket;

namespace {

const DWORD kSourceIdleMs = 60000;
const DWORD kBaseRenewMs = 300000;

}  // namespace

CVideoFilter::CVideoFilter(size_t mostPerSource, size_t mostHeld) : mostPerSource_(mostPerSource), pending_(mostHeld) {}

bool CVideoFilter::Start(ICallback* sink, int /*targetDelay*/, int rate) {
  if (running_.load() || rate <= 0) return false;
  rate_ = rate;
  sink_ = sink;
  running_.store(true);
  worker_ = std::thread([this] { Run(); });
  return true;
}

void CVideoFilter::Push(int sourceId, const char* packet, int len) {
  if (!running_.load() || !packet || len <= 0) return;
  pending_.Push(FilterPacket::Make(sourceId, 0, packet, len));
}

void CVideoFilter::Stop() {
  if (!running_.exchange(false)) return;
  pending_.Wake();
  worker_.join();
  FreeSources();
  pending_.Clear();
}

void CVideoFilter::FreeSources() {
  for (auto& entry : sources_) {
    for (FilterPacket* packet : entry.second.packets) pending_.Free(packet);
  }
  sources_.clear();
  sourceCount_.store(0);
}

void CVideoFilter::Run() {
  const DWORD period = static_cast<DWORD>((1000 / rate_) / 2);
  while (running_.load()) {
    if (FilterPacket* packet = pending_.Take()) {
      QueueFrame(packet);
      continue;
    }
    ReleasePass();
    pending_.Wait(period);
  }
}

void CVideoFilter::QueueFrame(FilterPacket* packet) {
  const DWORD now = GetTickCount();
  auto found = sources_.find(packet->sourceId);
  if (found == sources_.end()) {
    if (sources_.size() >= kMaxSources) {
      pending_.Drop(packet);
      return;
    }
    found = sources_.emplace(packet->sourceId, Source{now, now, packet->sourceId, {}, 0}).first;
    sourceCount_.store(sources_.size());
  }
  Source& source = found->second;
  source.lastArrival = now;
  source.packets.push_back(packet);
  source.bytes += packet->Cost();
  KeepBounds(pending_, sources_, source, mostPerSource_);
}

void CVideoFilter::ReleasePass() {
  const DWORD now = GetTickCount();
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    Source& source = it->second;
    if (source.packets.empty()) {
      if (now - source.lastArrival > kSourceIdleMs) {
        sources_.erase(it);
        sourceCount_.store(sources_.size());
        return;
      }
      source.baseTime = now;
      continue;
    }
    const int allowed = static_cast<int>(static_cast<float>(now - source.baseTime) * static_cast<float>(rate_) / 1000.0f);
    if (allowed < 1) continue;
    FilterPacket* packet = source.packets.front();
    source.packets.pop_front();
    source.bytes -= packet->Cost();
    sink_->OnFilteredVideo(source.sourceId, packet->Bytes(), packet->length);
    pending_.Free(packet);
    if (now - source.baseTime > kBaseRenewMs) source.baseTime = now;
  }
}
