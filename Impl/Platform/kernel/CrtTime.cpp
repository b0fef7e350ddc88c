#include "Platform/kernel/CrtTime.h"

#include <cerrno>

errno_t _localtime64_s(struct tm* out, const __time64_t* time) {
  if (!out || !time) return EINVAL;
  tzset();  // localtime_r alone may keep a zone read before TZ changed
  const time_t t = static_cast<time_t>(*time);
  return localtime_r(&t, out) ? 0 : EINVAL;
}

__time64_t _mktime64(struct tm* time) {
  if (!time) return -1;
  return static_cast<__time64_t>(mktime(time));
}

__time64_t _time64(__time64_t* out) {
  const __time64_t now = static_cast<__time64_t>(time(nullptr));
  if (out) *out = now;
  return now;
}
