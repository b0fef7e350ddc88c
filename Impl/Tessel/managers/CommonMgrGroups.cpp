// The group and department queries: read only, rows in the order the database returns them.
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

namespace {

// "<select> where <column>=? " for an id above 0, every row otherwise.
std::string WhereIdAbove0(const std::string& select, const char* column, int id) {
  return id > 0 ? select + " where " + column + "=? " : select;
}

// Binds the id as parameter 1 only when the text has one.
auto BindIdAbove0(int id) {
  return [id](IBPP::Statement& st) {
    if (id > 0) st->Set(1, static_cast<int32_t>(id));
  };
}

auto BindId(int id) {
  return [id](IBPP::Statement& st) { st->Set(1, static_cast<int32_t>(id)); };
}

int MemberUserId(const DB::tGroupMember& m) { return m.user_id; }

}  // namespace

std::map<int, DB::tGroup> CommonMgr::funcDB_GetGroups() {
  return SelectMap<DB::tGroup>(L"CommonMgr::funcDB_GetGroups()", "select * from tGroup", NoParameters,
                               [](const DB::tGroup& g) { return g.group_id; });
}

std::map<int, DB::tGroupMember> CommonMgr::funcDB_GetGroupMembers(int groupId) {
  return SelectMap<DB::tGroupMember>(L"CommonMgr::funcDB_GetGroupMembers()",
                                     WhereIdAbove0("select * from tGroupMember", "group_id", groupId),
                                     BindIdAbove0(groupId), MemberUserId);
}

std::vector<DB::tGroupMember> CommonMgr::funcDB_GetGroupMemberVector(int groupId) {
  return SelectVector<DB::tGroupMember>(L"CommonMgr::funcDB_GetGroupMemberVector()",
                                        WhereIdAbove0("select * from tGroupMember", "group_id", groupId),
                                        BindIdAbove0(groupId));
}

std::vector<DB::tGroupMember> CommonMgr::funcDB_GetGroupMembersByUser(int userId) {
  return SelectVector<DB::tGroupMember>(L"CommonMgr::funcDB_GetGroupMembersByUser()",
                                        "select * from tGroupMember where user_id=? ", BindId(userId));
}

std::vector<DB::tDepartment> CommonMgr::funcDB_GetDepartments(int parentId) {
  return SelectVector<DB::tDepartment>(L"CommonMgr::funcDB_GetDepartments()",
                                       "select * from tDepartment where parent_id=? ", BindId(parentId));
}

std::vector<DB::tDepartmentMember> CommonMgr::funcDB_GetDepartmentMembers(int departmentId) {
  return SelectVector<DB::tDepartmentMember>(
      L"CommonMgr::funcDB_GetDepartmentMembers()",
      WhereIdAbove0("select * from tDepartmentMember", "department_id", departmentId), BindIdAbove0(departmentId));
}

std::vector<DB::tDepartmentMember> CommonMgr::funcDB_GetDepartmentMembersByUser(int userId) {
  return SelectVector<DB::tDepartmentMember>(L"CommonMgr::funcDB_GetDepartmentMembersByUser()",
                                             "select * from tDepartmentMember where user_id=? ", BindId(userId));
}
