// Base of the meeting family: records of the meeting-server link behind the 20-byte header.
#pragma once

#include <cstddef>

#include "Tessel/net/FamilyData.h"

namespace MEET {

class MeetData : public SmartData::HeaderData<20> {};

bool SaveData(const MeetData& record, void* buffer, size_t capacity);
bool LoadData(MeetData& record, const void* data, size_t length);

}  // namespace MEET
