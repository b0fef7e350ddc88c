#include "Tessel/net/meet/MeetData.h"

#include <cstdint>
#include <cstring>

namespace {

template <class T>
void Put(uint8_t* header, size_t offset, T value) {
  std::memcpy(header + offset, &value, sizeof value);
}

template <class T>
T Get(const uint8_t* header, size_t offset) {
  T value;
  std::memcpy(&value, header + offset, sizeof value);
  return value;
}

}  // namespace

namespace MEET {

int HeaderSender(const MeetData& record) { return Get<int32_t>(record.header, 8); }
int HeaderMeeting(const MeetData& record) { return Get<int32_t>(record.header, 12); }
int HeaderExtra(const MeetData& record) { return Get<int32_t>(record.header, 16); }

}  // namespace MEET

void FillMeetHeader(int sender, int extra, int meeting, MEET::MeetData* record) {
  if (!record) return;
  uint8_t* header = record->header;
  Put<uint16_t>(header, 0, 0x5852);
  Put<uint32_t>(header, 2, static_cast<uint32_t>(record->GetSize() + MEET::MeetData::kHeaderSize));
  Put<uint16_t>(header, 6, static_cast<uint16_t>(record->GetType()));
  Put<int32_t>(header, 8, sender);
  Put<int32_t>(header, 12, meeting);
  Put<int32_t>(header, 16, extra);
}
