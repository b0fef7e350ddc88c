#include "Tessel/db/tFriendPhoto.h"

#include <algorithm>

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {
namespace {

// A blob segment holds at most this many bytes; pictures are larger, so they go in several.
const size_t kSegment = 65535;

// Null for no picture; otherwise a blob of the statement's own transaction.
void BindPhoto(IBPP::Statement& st, int param, const std::vector<uint8_t>& photo) {
  if (photo.empty()) {
    st->SetNull(param);
    return;
  }
  IBPP::Blob blob = IBPP::BlobFactory(st->DatabasePtr(), st->TransactionPtr());
  blob->Create();
  for (size_t at = 0; at < photo.size(); at += kSegment) {
    blob->Write(photo.data() + at, static_cast<int>(std::min(kSegment, photo.size() - at)));
  }
  blob->Close();
  st->Set(param, blob);
}

std::vector<uint8_t> ReadPhoto(IBPP::Statement& st, int column) {
  std::vector<uint8_t> photo;
  if (st->IsNull(column)) return photo;
  IBPP::Blob blob;
  st->Get(column, blob);
  blob->Open();
  int size = 0;
  blob->Info(&size, nullptr, nullptr);
  if (size > 0) {
    photo.resize(static_cast<size_t>(size));
    photo.resize(static_cast<size_t>(blob->Read(photo.data(), size)));
  }
  blob->Close();
  return photo;
}

}  // namespace

void tFriendPhoto::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tFriendPhoto(friend_id,md5code,url, path,photo) values(?,?,?,?,?) ");
  st->Set(1, friend_id);
  BindText(st, 2, md5code);
  BindText(st, 3, url);
  BindText(st, 4, path);
  BindPhoto(st, 5, photo);
  st->Execute();
}

void tFriendPhoto::Update(IBPP::Statement& st) {
  st->Prepare("update tFriendPhoto set md5code=?,url=?,path=?,photo=?where friend_id=? ");
  BindText(st, 1, md5code);
  BindText(st, 2, url);
  BindText(st, 3, path);
  BindPhoto(st, 4, photo);
  st->Set(5, friend_id);
  st->Execute();
}

void tFriendPhoto::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tFriendPhoto where friend_id=? ");
  st->Set(1, friend_id);
  st->Execute();
}

void tFriendPhoto::Fetch(IBPP::Statement& st) {
  st->Get(1, friend_id);
  md5code = ReadText(st, 2);
  url = ReadText(st, 3);
  path = ReadText(st, 4);
  photo = ReadPhoto(st, 5);
}

bool tFriendPhoto::Find(IBPP::Statement& st) {
  st->Prepare("select * from tFriendPhoto where friend_id=? ");
  st->Set(1, friend_id);
  return ExecuteFind(st, *this);
}

}  // namespace DB
