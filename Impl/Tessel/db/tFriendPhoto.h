// The stored avatar picture of a contact (table tFriendPhoto). The picture's bytes live in a blob
// column, null when there is no picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tFriendPhoto : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("friend_id", r.friend_id, kKey);
    v("md5code", r.md5code);
    v("url", r.url);
    v("path", r.path);
    v("photo", Blob(r.photo));
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  int32_t friend_id = 0;
  std::wstring md5code;          // MD5 text of the picture
  std::vector<uint8_t> photo;    // empty when there is none
  std::wstring url;              // where the picture was downloaded from
  std::wstring path;             // local file of the picture
};

}  // namespace DB
