#include "Tessel/db/tDepartment.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

const char tDepartment::kInsertText[] =
    "insert into tDepartment(department_id, parent_id, department_name,department_descp,department_tp) "
    "values(?,?,?,?,?)\t";

const char tDepartment::kUpdateText[] =
    "update tDepartment set parent_id=?,department_name=?,department_descp=?,department_tp=? "
    "where department_id=? ";

void tDepartment::Insert(IBPP::Statement& st) { InsertColumns(st, *this, kInsertText); }

void tDepartment::Update(IBPP::Statement& st) { UpdateColumns(st, *this, kUpdateText); }

void tDepartment::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tDepartment where department_id=? ");
  st->Set(1, department_id);
  st->Execute();
}

void tDepartment::Fetch(IBPP::Statement& st) { FetchColumns(st, *this); }

bool tDepartment::Find(IBPP::Statement& st) {
  if (department_id >= 1) {
    st->Prepare("select * from tDepartment where department_id=? ");
    st->Set(1, department_id);
  } else if (!department_name.empty()) {
    st->Prepare("select * from tDepartment where department_name=? ");
    BindText(st, 1, department_name);
  } else {
    return false;
  }
  return ExecuteFind(st, *this);
}

}  // namespace DB
