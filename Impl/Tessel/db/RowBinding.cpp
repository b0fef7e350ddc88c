#include "Tessel/db/RowBinding.h"

#include <algorithm>

#include "Platform/kernel/CodePages.h"
#include "Tessel/net/engine/NetHelper.h"

namespace DB {
namespace {

// A blob segment holds at most this many bytes; pictures are larger, so they go in several.
const size_t kSegment = 65535;

}  // namespace

void BindText(IBPP::Statement& st, int param, const std::wstring& text) {
  st->Set(param, Platform::WideToUtf8(text));
}

std::wstring ReadText(IBPP::Statement& st, int column) {
  std::string text;
  st->Get(column, text);
  return Platform::Utf8ToWide(text);
}

void BindTime(IBPP::Statement& st, int param, __time64_t time) {
  struct tm local {};
  if (_localtime64_s(&local, &time) != 0) {
    throw IBPP::LogicException("DB::BindTime", "the time " + std::to_string(time) + " has no local time");
  }
  st->Set(param, IBPP::Timestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                 local.tm_sec));
}

__time64_t ReadTime(IBPP::Statement& st, int column) {
  IBPP::Timestamp stamp;
  if (st->Get(column, stamp)) return 0;
  struct tm local {};
  local.tm_year = stamp.Year() - 1900;
  local.tm_mon = stamp.Month() - 1;
  local.tm_mday = stamp.Day();
  local.tm_hour = stamp.Hours();
  local.tm_min = stamp.Minutes();
  local.tm_sec = stamp.Seconds();
  local.tm_isdst = -1;
  return _mktime64(&local);
}

void BindAddress(IBPP::Statement& st, int param, const Netlib::SocketAddress& address) {
  st->Set(param, address.ToString());
}

// The resolver answers dotted addresses as they stand.
void ReadAddress(IBPP::Statement& st, int column, Netlib::SocketAddress* address) {
  std::string text;
  st->Get(column, text);
  NetHelper::ParseAddress(text.c_str(), address);
}

void BindBytes(IBPP::Statement& st, int param, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    st->SetNull(param);
    return;
  }
  IBPP::Blob blob = IBPP::BlobFactory(st->DatabasePtr(), st->TransactionPtr());
  blob->Create();
  for (size_t at = 0; at < bytes.size(); at += kSegment) {
    blob->Write(bytes.data() + at, static_cast<int>(std::min(kSegment, bytes.size() - at)));
  }
  blob->Close();
  st->Set(param, blob);
}

std::vector<uint8_t> ReadBytes(IBPP::Statement& st, int column) {
  std::vector<uint8_t> bytes;
  if (st->IsNull(column)) return bytes;
  IBPP::Blob blob;
  st->Get(column, blob);
  blob->Open();
  int size = 0;
  blob->Info(&size, nullptr, nullptr);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    bytes.resize(static_cast<size_t>(blob->Read(bytes.data(), size)));
  }
  blob->Close();
  return bytes;
}

}  // namespace DB
