// A quick message text (table tQuickText, versioned as "tQuickTemplate"; looked up by its text).
#pragma once

#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tQuickText : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // The text is the whole row: a quick text is changed by deleting it and inserting the new one,
  // so there is nothing to update.
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("quick_text", r.quick_text, kKey);
  }
  static const char kInsertText[];

  std::wstring quick_text;
};

}  // namespace DB
