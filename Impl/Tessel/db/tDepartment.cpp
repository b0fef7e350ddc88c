#include "Tessel/db/tDepartment.h"

#include "Tessel/db/RowBinding.h"
#include "Tessel/db/RowFind.h"

namespace DB {

void tDepartment::Insert(IBPP::Statement& st) {
  st->Prepare(
      "insert into tDepartment(department_id, parent_id, department_name,department_descp,department_tp) "
      "values(?,?,?,?,?)\t");
  st->Set(1, department_id);
  st->Set(2, parent_id);
  BindText(st, 3, department_name);
  BindText(st, 4, department_descp);
  st->Set(5, department_tp);
  st->Execute();
}

void tDepartment::Update(IBPP::Statement& st) {
  st->Prepare(
      "update tDepartment set parent_id=?,department_name=?,department_descp=?,department_tp=? "
      "where department_id=? ");
  st->Set(1, parent_id);
  BindText(st, 2, department_name);
  BindText(st, 3, department_descp);
  st->Set(4, department_tp);
  st->Set(5, department_id);
  st->Execute();
}

void tDepartment::Delete(IBPP::Statement& st) {
  st->Prepare("delete from tDepartment where department_id=? ");
  st->Set(1, department_id);
  st->Execute();
}

void tDepartment::Fetch(IBPP::Statement& st) {
  st->Get(1, department_id);
  st->Get(2, parent_id);
  department_name = ReadText(st, 3);
  department_descp = ReadText(st, 4);
  st->Get(5, department_tp);
}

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
