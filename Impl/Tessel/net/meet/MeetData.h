// Base of the meeting family: records of the meeting-server link behind the 20-byte header.
#pragma once

#include <cstddef>

#include "Tessel/net/codec/FamilyData.h"

namespace MEET {

// The header copy, in wire order: magic 0x5852 (2 bytes), total length with the header (4), type
// (2), sender (4), meeting (4), extra (4): the member the record is meant for or is about, or 0.
class MeetData : public SmartData::HeaderData<20> {};

bool SaveData(const MeetData& record, void* buffer, size_t capacity);
bool LoadData(MeetData& record, const void* data, size_t length);

// The numbers of a record's header copy: who sent it, its meeting, and the member it is meant
// for or about (0: the whole meeting).
int HeaderSender(const MeetData& record);
int HeaderMeeting(const MeetData& record);
int HeaderExtra(const MeetData& record);

}  // namespace MEET

// Fills the header copy before the record is sent: magic, GetSize() + 20, GetType() and the three
// numbers (extra comes before the meeting). A null record is ignored.
void FillMeetHeader(int sender, int extra, int meeting, MEET::MeetData* record);
