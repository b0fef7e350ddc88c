#include <memory>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

void AddItem(std::vector<char>& block, char tag, const std::string& value) {
  if (value.size() > 255) throw LogicException("Database::Connect", "a connection setting is longer than 255 bytes");
  block.push_back(tag);
  block.push_back(static_cast<char>(value.size()));
  block.insert(block.end(), value.begin(), value.end());
}

}  // namespace

DatabaseImpl::DatabaseImpl(const std::string& server, const std::string& database, const std::string& user,
                           const std::string& password, const std::string& role, const std::string& charSet,
                           const std::string& createParams)
    : server_(server), database_(database), user_(user), password_(password), role_(role), charSet_(charSet),
      createParams_(createParams) {}

DatabaseImpl::~DatabaseImpl() {
  if (!handle_ || Closed()) return;
  DropPrepared();
  ISC_STATUS_ARRAY status;
  Client().detach_database(status, &handle_);
}

std::string DatabaseImpl::ConnectionString() const {
  return server_.empty() ? database_ : server_ + ":" + database_;
}

std::vector<char> DatabaseImpl::ParameterBlock() const {
  std::vector<char> block{isc_dpb_version1};
  if (!user_.empty()) AddItem(block, isc_dpb_user_name, user_);
  if (!password_.empty()) AddItem(block, isc_dpb_password, password_);
  if (!role_.empty()) AddItem(block, isc_dpb_sql_role_name, role_);
  if (!charSet_.empty()) AddItem(block, isc_dpb_lc_ctype, charSet_);
  block.push_back(isc_dpb_sql_dialect);
  block.push_back(1);
  block.push_back(static_cast<char>(dialect_));
  if (forcedWrites_ >= 0) {
    block.push_back(isc_dpb_force_write);
    block.push_back(1);
    block.push_back(static_cast<char>(forcedWrites_));
  }
  return block;
}

void DatabaseImpl::Create(int dialect) {
  if (handle_) throw LogicException("Database::Create", "the database is connected");
  if (dialect != 1 && dialect != 3) throw LogicException("Database::Create", "the SQL dialect must be 1 or 3");
  const Api& api = Client();
  std::string sql = "CREATE DATABASE " + Quoted(ConnectionString());
  if (!user_.empty()) sql += " USER " + Quoted(user_);
  if (!password_.empty()) sql += " PASSWORD " + Quoted(password_);
  if (!createParams_.empty()) sql += " " + createParams_;
  // The text carries the password: it never goes into an exception, only the engine's answer does.
  ISC_STATUS_ARRAY status;
  isc_db_handle created = 0;
  isc_tr_handle noTransaction = 0;
  if (api.dsql_execute_immediate(status, &created, &noTransaction, 0, sql.c_str(),
                                 static_cast<unsigned short>(dialect), nullptr)) {
    Raise("Database::Create", status);
  }
  dialect_ = dialect;
  if (api.detach_database(status, &created)) Raise("Database::Create", status);
}

void DatabaseImpl::Connect() {
  if (handle_) return;
  const Api& api = Client();
  const std::vector<char> block = ParameterBlock();
  const std::string path = ConnectionString();
  ISC_STATUS_ARRAY status;
  if (api.attach_database(status, 0, path.c_str(), &handle_, static_cast<short>(block.size()), block.data())) {
    handle_ = 0;
    Raise("Database::Connect", status);
  }
}

void DatabaseImpl::Disconnect() {
  if (Closed()) handle_ = 0;
  if (!handle_) return;
  DropPrepared();
  ISC_STATUS_ARRAY status;
  if (Client().detach_database(status, &handle_)) Raise("Database::Disconnect", status);
  handle_ = 0;
}

isc_db_handle* DatabaseImpl::Handle(const char* origin) {
  if (!handle_) throw LogicException(origin, "the database is not connected");
  return &handle_;
}

isc_stmt_handle DatabaseImpl::TakePrepared(const std::string& sql) {
  std::lock_guard<std::mutex> hold(preparedLock_);
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) return 0;
  const isc_stmt_handle statement = it->second;
  prepared_.erase(it);
  return statement;
}

void DatabaseImpl::KeepPrepared(const std::string& sql, isc_stmt_handle statement) {
  {
    std::lock_guard<std::mutex> hold(preparedLock_);
    if (handle_ && prepared_.size() < kMaxPrepared) {
      prepared_.emplace(sql, statement);
      return;
    }
  }
  ISC_STATUS_ARRAY status;
  if (handle_) Client().dsql_free_statement(status, &statement, DSQL_drop);
}

void DatabaseImpl::DropPrepared() {
  std::multimap<std::string, isc_stmt_handle> kept;
  {
    std::lock_guard<std::mutex> hold(preparedLock_);
    kept.swap(prepared_);
  }
  if (Closed()) return;
  for (auto& entry : kept) {
    ISC_STATUS_ARRAY status;
    Client().dsql_free_statement(status, &entry.second, DSQL_drop);
  }
}

}  // namespace Engine

Database DatabaseFactory(const std::string& server, const std::string& database, const std::string& user,
                         const std::string& password) {
  return DatabaseFactory(server, database, user, password, "", "", "");
}

Database DatabaseFactory(const std::string& server, const std::string& database, const std::string& user,
                         const std::string& password, const std::string& role, const std::string& charSet,
                         const std::string& createParams) {
  if (database.empty()) throw LogicException("IBPP::DatabaseFactory", "no database file given");
  return Database(
      std::make_shared<Engine::DatabaseImpl>(server, database, user, password, role, charSet, createParams));
}

}  // namespace IBPP
