#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/root/RootData.h"
#include "Tessel/net/stun/StunData.h"

namespace MSGR {
bool SaveData(const MsgrData& record, void* buffer, size_t capacity) {
  return SmartData::SaveRecord(record, buffer, capacity);
}
bool LoadData(MsgrData& record, const void* data, size_t length) {
  return SmartData::LoadRecord(record, data, length);
}
}  // namespace MSGR

namespace ROOT {
bool SaveData(const RootData& record, void* buffer, size_t capacity) {
  return SmartData::SaveRecord(record, buffer, capacity);
}
bool LoadData(RootData& record, const void* data, size_t length) {
  return SmartData::LoadRecord(record, data, length);
}
}  // namespace ROOT

namespace MEET {
bool SaveData(const MeetData& record, void* buffer, size_t capacity) {
  return SmartData::SaveRecord(record, buffer, capacity);
}
bool LoadData(MeetData& record, const void* data, size_t length) {
  return SmartData::LoadRecord(record, data, length);
}
}  // namespace MEET

namespace STUN {
bool SaveData(const StunData& record, void* buffer, size_t capacity) {
  return SmartData::SaveRecord(record, buffer, capacity);
}
bool LoadData(StunData& record, const void* data, size_t length) {
  return SmartData::LoadRecord(record, data, length);
}
}  // namespace STUN
