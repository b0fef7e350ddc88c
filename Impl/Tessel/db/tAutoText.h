// An automatic reply text (table tAutoText, no key; looked up by its text).
#pragma once

#include <string>

#include "Tessel/db/ITable.h"
#include "Tessel/db/RowColumns.h"

namespace DB {

class tAutoText : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // Changes only the selection, of every row of the text.
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  // The columns in table order.
  template <class S, class V>
  static void Columns(S& r, V& v) {
    v("selected", r.selected);
    v("auto_text", r.auto_text, kKey);
  }
  static const char kInsertText[];
  static const char kUpdateText[];

  bool selected = false;  // the reply text in use
  std::wstring auto_text;
};

}  // namespace DB
