// The C run-time's 64-bit time calls as the programs use them: seconds since 1970-01-01 UTC and
// their break-down in the local time zone, daylight saving as the system's zone rules decide.
#pragma once

#include <cstdint>
#include <ctime>

typedef int64_t __time64_t;
typedef int errno_t;

// 0 on success; EINVAL for a null argument or a time the system cannot break down.
errno_t _localtime64_s(struct tm* out, const __time64_t* time);
// The time of a local wall-clock time (tm_isdst -1 lets the system decide daylight saving);
// -1 when there is none. Normalises the fields as mktime does.
__time64_t _mktime64(struct tm* time);
// The current time, also stored through `out` when it is not null.
__time64_t _time64(__time64_t* out);
