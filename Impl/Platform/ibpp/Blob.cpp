#include <algorithm>
#include <memory>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

const int kMaxSegment = 65535;

isc_db_handle* DbHandle(const Database& db, const char* origin) {
  return static_cast<DatabaseImpl*>(db.operator->())->Handle(origin);
}

isc_tr_handle* TrHandle(const Transaction& tr, const char* origin) {
  return static_cast<TransactionImpl*>(tr.operator->())->Handle(origin);
}

}  // namespace

BlobImpl::~BlobImpl() {
  if (!handle_ || Closed()) return;
  ISC_STATUS_ARRAY status;
  if (writing_) {
    Client().cancel_blob(status, &handle_);
  } else {
    Client().close_blob(status, &handle_);
  }
}

void BlobImpl::Create() {
  if (handle_) throw LogicException("Blob::Create", "the blob is open");
  ISC_STATUS_ARRAY status;
  if (Client().create_blob2(status, DbHandle(db_, "Blob::Create"), TrHandle(tr_, "Blob::Create"), &handle_, &id_, 0,
                            nullptr)) {
    handle_ = 0;
    Raise("Blob::Create", status);
  }
  hasId_ = true;
  writing_ = true;
}

void BlobImpl::Open() {
  if (handle_) throw LogicException("Blob::Open", "the blob is open");
  if (!hasId_) throw LogicException("Blob::Open", "the blob has no identity (neither created nor read)");
  ISC_STATUS_ARRAY status;
  if (Client().open_blob2(status, DbHandle(db_, "Blob::Open"), TrHandle(tr_, "Blob::Open"), &handle_, &id_, 0,
                          nullptr)) {
    handle_ = 0;
    Raise("Blob::Open", status);
  }
  writing_ = false;
}

void BlobImpl::Close() {
  ISC_STATUS_ARRAY status;
  if (Client().close_blob(status, OpenHandle("Blob::Close"))) Raise("Blob::Close", status);
  handle_ = 0;
}

void BlobImpl::Cancel() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  if (Client().cancel_blob(status, &handle_)) Raise("Blob::Cancel", status);
  handle_ = 0;
  if (writing_) hasId_ = false;
}

void BlobImpl::Write(const void* data, int size) {
  isc_blob_handle* handle = OpenHandle("Blob::Write");
  if (!writing_) throw LogicException("Blob::Write", "the blob is open for reading");
  if (size < 0 || size > kMaxSegment) throw LogicException("Blob::Write", "a segment holds 0 to 65,535 bytes");
  ISC_STATUS_ARRAY status;
  if (Client().put_segment(status, handle, static_cast<unsigned short>(size), static_cast<const char*>(data))) {
    Raise("Blob::Write", status);
  }
}

int BlobImpl::Read(void* data, int size) {
  isc_blob_handle* handle = OpenHandle("Blob::Read");
  if (writing_) throw LogicException("Blob::Read", "the blob is open for writing");
  char* out = static_cast<char*>(data);
  int total = 0;
  while (total < size) {
    unsigned short got = 0;
    const auto ask = static_cast<unsigned short>(std::min(size - total, kMaxSegment));
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = Client().get_segment(status, handle, &got, ask, out + total);
    total += got;
    if (rc == isc_segstr_eof) break;
    if (rc != 0 && rc != isc_segment) Raise("Blob::Read", status);
  }
  return total;
}

void BlobImpl::Info(int* size, int* largestSegment, int* segments) {
  const char items[] = {isc_info_blob_total_length, isc_info_blob_max_segment, isc_info_blob_num_segments,
                        isc_info_end};
  char answer[64];
  ISC_STATUS_ARRAY status;
  if (Client().blob_info(status, OpenHandle("Blob::Info"), sizeof items, items, sizeof answer, answer)) {
    Raise("Blob::Info", status);
  }
  const Api& api = Client();
  for (const char* p = answer; p < answer + sizeof answer && *p != isc_info_end;) {
    const char item = *p++;
    const auto length = static_cast<short>(api.vax_integer(p, 2));
    p += 2;
    const int value = static_cast<int>(api.vax_integer(p, length));
    p += length;
    if (item == isc_info_blob_total_length && size) *size = value;
    if (item == isc_info_blob_max_segment && largestSegment) *largestSegment = value;
    if (item == isc_info_blob_num_segments && segments) *segments = value;
  }
}

void BlobImpl::SetId(const ISC_QUAD& id) {
  if (handle_) throw LogicException("Blob::SetId", "the blob is open");
  id_ = id;
  hasId_ = true;
}

isc_blob_handle* BlobImpl::OpenHandle(const char* origin) {
  if (!handle_) throw LogicException(origin, "the blob is not open");
  return &handle_;
}

}  // namespace Engine

Blob BlobFactory(const Database& db, const Transaction& tr) {
  if (!db || !tr) throw LogicException("IBPP::BlobFactory", "no database or transaction");
  return Blob(std::make_shared<Engine::BlobImpl>(db, tr));
}

}  // namespace IBPP
