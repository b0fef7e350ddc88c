// An automatic reply text (table tAutoText, no key; looked up by its text).
#pragma once

#include <string>

#include "Tessel/db/ITable.h"

namespace DB {

class tAutoText : public ITable {
 public:
  void Insert(IBPP::Statement& st) override;
  // Changes only the selection, of every row of the text.
  void Update(IBPP::Statement& st) override;
  void Delete(IBPP::Statement& st) override;
  void Fetch(IBPP::Statement& st) override;
  bool Find(IBPP::Statement& st) override;

  bool selected = false;  // the reply text in use
  std::wstring auto_text;
};

}  // namespace DB
