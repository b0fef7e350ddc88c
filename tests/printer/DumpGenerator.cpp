#include "printer/DumpGenerator.h"

#include <cstdio>

#include "support/TestSupport.h"

namespace TestDump {

std::vector<uint8_t> InkRow(int bytes, int first, int last) {
  std::vector<uint8_t> row(static_cast<size_t>(bytes), 0);
  for (int x = first; x < last; ++x) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return row;
}

Dump::Dump(const std::string& orientation, const std::string& paper, int resolution) {
  char code[4];
  std::snprintf(code, sizeof code, "%03d", resolution);
  header_ = orientation.substr(0, 4) + paper.substr(0, 4) + "xxx" + std::string(code, 3) + " ";
  bytes_ = header_;
}

Dump& Dump::Header() {
  bytes_ += header_;
  return *this;
}

Dump& Dump::Row(const std::vector<uint8_t>& bytes) {
  bytes_.append(bytes.begin(), bytes.end());
  return *this;
}

Dump& Dump::Rows(int count, int bytes, uint8_t fill) {
  for (int i = 0; i < count; ++i) bytes_.append(static_cast<size_t>(bytes), static_cast<char>(fill));
  return *this;
}

Dump& Dump::Move(int64_t number) { return Move(std::to_string(number)); }

Dump& Dump::Move(const std::string& digits) {
  bytes_ += std::string("D\x1b*p") + digits + "Y";
  return *this;
}

Dump& Dump::Page() {
  bytes_ += "PAGE";
  return *this;
}

Dump& Dump::Raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

void Dump::Save(const std::string& path) const { TestEnv::WriteFile(path, bytes_); }

}  // namespace TestDump
