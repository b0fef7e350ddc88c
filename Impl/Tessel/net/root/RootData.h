// Base of the directory-server family: requests and replies behind the 8-byte directory header.
#pragma once

#include <cstddef>

#include "Tessel/net/codec/FamilyData.h"

namespace ROOT {

class RootData : public SmartData::HeaderData<8> {};

bool SaveData(const RootData& record, void* buffer, size_t capacity);
bool LoadData(RootData& record, const void* data, size_t length);

}  // namespace ROOT
