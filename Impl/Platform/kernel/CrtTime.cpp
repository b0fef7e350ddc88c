#include "Platform/kernel/CrtTime.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Counts the zone's readings; what was learnt of a zone holds until the next.
std::atomic<unsigned> g_zoneReads{0};

// The C library reads the zone's file again (a stat of it at least) on every tzset, and mktime
// calls tzset each time: a history page of a thousand messages made a thousand stats. The zone
// is read again when TZ changes, and otherwise at most once a second, so a changed system zone
// still shows.
void RefreshZone() {
  static std::mutex lock;
  static std::string lastTz;
  static bool hadTz = false;
  static bool read = false;
  static timespec lastRead{};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  std::lock_guard<std::mutex> hold(lock);
  const char* tz = std::getenv("TZ");
  const bool sameTz = (tz != nullptr) == hadTz && (!tz || lastTz == tz);
  if (read && sameTz && now.tv_sec == lastRead.tv_sec) return;
  tzset();
  ++g_zoneReads;
  read = true;
  hadTz = tz != nullptr;
  lastTz = tz ? tz : "";
  lastRead = now;
}

long OffsetAt(time_t t) {
  struct tm local {};
  return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

// A stretch of time (UTC) over which the zone keeps one offset, as last found on this thread.
struct ZoneSpan {
  unsigned reading = 0;
  time_t from = 1, to = 0;
  long offset = 0;
  int isdst = 0;
  const char* zone = nullptr;
};

// The span holding the local time `asUtc` (its wall-clock fields read as UTC), found where the
// zone keeps one offset for a day either side; false near a change of the offset.
bool SpanOf(time_t asUtc, ZoneSpan& span) {
  const unsigned reading = g_zoneReads.load();
  if (span.reading == reading && asUtc - span.offset >= span.from && asUtc - span.offset <= span.to) return true;
  const long offset = OffsetAt(asUtc);
  const time_t t = asUtc - offset;
  const time_t day = 24 * 60 * 60;
  struct tm local {};
  if (OffsetAt(t - day) != offset || OffsetAt(t + day) != offset) return false;
  if (!localtime_r(&t, &local) || local.tm_gmtoff != offset) return false;
  span = {reading, t - day, t + day, offset, local.tm_isdst > 0 ? 1 : 0, local.tm_zone};
  return true;
}

// mktime without its tzset: the local time less the offset its span keeps. False near a change
// of the offset (a wall-clock time skipped or shown twice), for a daylight-saving flag the zone
// denies and at the edge of what the types hold: mktime's own search answers those, as it
// always has.
bool LocalToTime(struct tm* time, time_t* out) {
  thread_local ZoneSpan span;
  struct tm fields = *time;
  fields.tm_isdst = 0;
  const time_t asUtc = timegm(&fields);  // normalised fields, read as if they were UTC
  if (asUtc == static_cast<time_t>(-1) || !SpanOf(asUtc, span)) return false;
  if (time->tm_isdst >= 0 && time->tm_isdst != span.isdst) return false;
  fields.tm_isdst = span.isdst;
  fields.tm_gmtoff = span.offset;
  fields.tm_zone = span.zone;
  *time = fields;
  *out = asUtc - span.offset;
  return true;
}

}  // namespace

errno_t _localtime64_s(struct tm* out, const __time64_t* time) {
  if (!out || !time) return EINVAL;
  RefreshZone();
  const time_t t = static_cast<time_t>(*time);
  return localtime_r(&t, out) ? 0 : EINVAL;
}

__time64_t _mktime64(struct tm* time) {
  if (!time) return -1;
  RefreshZone();
  time_t t = 0;
  if (LocalToTime(time, &t)) return static_cast<__time64_t>(t);
  return static_cast<__time64_t>(mktime(time));
}

__time64_t _time64(__time64_t* out) {
  const __time64_t now = static_cast<__time64_t>(time(nullptr));
  if (out) *out = now;
  return now;
}
