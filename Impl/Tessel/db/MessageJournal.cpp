#include "Tessel/db/MessageJournal.h"

#include <sstream>

#include "Common/Base64.h"
#include "Common/LogHelper.h"
#include "Platform/kernel/Files.h"

namespace DB {
namespace {

std::string Encoded(const std::wstring& text) {
  const std::wstring encoded = Base64EncodeText(text);
  return std::string(encoded.begin(), encoded.end());
}

std::wstring Decoded(const std::string& text) { return Base64DecodeText(std::wstring(text.begin(), text.end())); }

}  // namespace

void MessageJournal::Open(const std::wstring& databasePath) {
  Close();
  pending_.clear();
  const std::wstring path = databasePath + L".journal";
  file_ = _wfopen(path.c_str(), L"rb+");
  if (!file_) {
    file_ = _wfopen(path.c_str(), L"wb+");
    if (file_ && _chsize_s(_fileno(file_), kReservedBytes) != 0) {
      // A disk already full: what cannot be stored waits in memory alone.
      CLogHelper::Log(1, L"MessageJournal::Open()", L"no room for the journal %ls", path.c_str());
      std::fclose(file_);
      file_ = nullptr;
      DeleteFileW(path.c_str());
    }
  }
  if (file_) ReadBack();
}

void MessageJournal::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  used_ = 0;
}

void MessageJournal::ReadBack() {
  std::string line;
  used_ = 0;
  std::rewind(file_);
  for (int c; (c = std::fgetc(file_)) != EOF && c != '\0';) {
    ++used_;
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    tMessage row;
    if (ReadEntry(line, row)) pending_.push_back(row);
    line.clear();
  }
  // An entry cut short by a crash is not one: the next one goes where it began.
  used_ -= static_cast<long>(line.size());
}

bool MessageJournal::Keep(const tMessage& row) {
  pending_.push_back(row);
  if (!file_) return false;
  const std::string entry = Entry(row) + "\n";
  if (used_ + static_cast<long>(entry.size()) > kReservedBytes) return false;
  if (std::fseek(file_, used_, SEEK_SET) != 0 || std::fwrite(entry.data(), 1, entry.size(), file_) != entry.size() ||
      std::fflush(file_) != 0 || _commit(_fileno(file_)) != 0) {
    return false;
  }
  used_ += static_cast<long>(entry.size());
  return true;
}

void MessageJournal::Clear() {
  pending_.clear();
  if (!file_ || used_ == 0) return;
  const std::string zeros(static_cast<size_t>(used_), '\0');
  if (std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(zeros.data(), 1, zeros.size(), file_) == zeros.size() &&
      std::fflush(file_) == 0) {
    _commit(_fileno(file_));
    used_ = 0;
  }
}

std::string MessageJournal::Entry(const tMessage& row) {
  std::ostringstream out;
  out << "M\t" << row.msg_tp << '\t' << row.peer_id << '\t' << row.from_id << '\t' << row.to_id << '\t'
      << row.msg_time << '\t' << (row.is_read ? 1 : 0) << '\t' << Encoded(row.msg_id) << '\t'
      << Encoded(row.from_name) << '\t' << Encoded(row.to_name) << '\t' << Encoded(row.context);
  return out.str();
}

bool MessageJournal::ReadEntry(const std::string& line, tMessage& row) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  if (fields.size() != 11 || fields[0] != "M") return false;
  try {
    row.msg_tp = std::stoi(fields[1]);
    row.peer_id = std::stoi(fields[2]);
    row.from_id = std::stoi(fields[3]);
    row.to_id = std::stoi(fields[4]);
    row.msg_time = std::stoll(fields[5]);
    row.is_read = fields[6] == "1";
  } catch (const std::exception&) {
    return false;
  }
  row.msg_id = Decoded(fields[7]);
  row.from_name = Decoded(fields[8]);
  row.to_name = Decoded(fields[9]);
  row.context = Decoded(fields[10]);
  return !row.msg_id.empty();
}

}  // namespace DB
