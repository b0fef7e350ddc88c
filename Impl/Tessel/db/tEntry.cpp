#include "Tessel/db/tEntry.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"
#include "Tessel/net/engine/NetHelper.h"

namespace DB {

void tEntry::Insert(IBPP::Statement& st) {
  st->Prepare("insert into tEntry(entry_addr,server_id,isp_id,entry_type) values(?,?,?,?)  ");
  st->Set(1, entry_addr.ToString());
  st->Set(2, server_id);
  st->Set(3, isp_id);
  BindText(st, 4, entry_type);
  st->Execute();
}

void tEntry::Update(IBPP::Statement& st) {
  st->Prepare("update tEntry set server_id=?,isp_id=?,entry_type=? where entry_addr=? ");
  st->Set(1, server_id);
  st->Set(2, isp_id);
  BindText(st, 3, entry_type);
  st->Set(4, entry_addr.ToString());
  st->Execute();
}

void tEntry::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tEntry where entry_addr=? ");
  st->Set(1, entry_addr.ToString());
  st->Execute();
}

void tEntry::Fetch(IBPP::Statement& st) {
  std::string address;
  st->Get(1, address);
  // A stored entry may name its host; the resolver answers dotted addresses as they stand.
  NetHelper::ParseAddress(address.c_str(), &entry_addr);
  st->Get(2, server_id);
  st->Get(3, isp_id);
  entry_type = ReadText(st, 4);
}

bool tEntry::Find(IBPP::Statement& st) {
  st->Prepare("select * from tEntry where entry_addr=? ");
  st->Set(1, entry_addr.ToString());
  return ExecuteFind(st, *this);
}

}  // namespace DB
