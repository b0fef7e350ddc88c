#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

// The longest text a VARCHAR can carry.
const size_t kMaxText = 32765;
const size_t kMaxBytesPerCharacter = 4;

bool IsTextType(int type) { return type == SQL_TEXT || type == SQL_VARYING; }

class StatementImpl : public IStatement {
 public:
  StatementImpl(Database db, Transaction tr) : db_(std::move(db)), tr_(std::move(tr)) {}
  ~StatementImpl() override;

  void Prepare(const std::string& sql) override;
  void Execute() override;
  void Execute(const std::string& sql) override;
  void ExecuteImmediate(const std::string& sql) override;
  bool Fetch() override;
  void Close() override;
  int Parameters() const override { return prepared_ ? in_.Count() : 0; }
  int Columns() const override { return prepared_ ? out_.Count() : 0; }
  void Plan(std::string& plan) override;

  void Set(int param, int32_t value) override { Store(param, SQL_LONG, 0, &value, sizeof value); }
  void Set(int param, int16_t value) override { Store(param, SQL_SHORT, 0, &value, sizeof value); }
  void Set(int param, bool value) override;
  void Set(int param, double value) override { Store(param, SQL_DOUBLE, 0, &value, sizeof value); }
  void Set(int param, const std::string& value) override { StoreText(param, value.data(), value.size()); }
  void Set(int param, const char* value) override;
  void Set(int param, const Timestamp& value) override;
  void Set(int param, const Blob& value) override;
  void SetNull(int param) override;

  bool IsNull(int column) const override { return *Column(column, "Statement::IsNull").sqlind == -1; }
  bool Get(int column, int32_t& value) const override { return GetInteger(column, value); }
  bool Get(int column, int16_t& value) const override { return GetInteger(column, value); }
  bool Get(int column, bool& value) const override;
  bool Get(int column, double& value) const override;
  bool Get(int column, std::string& value) const override;
  bool Get(int column, Timestamp& value) const override;
  bool Get(int column, Blob& value) const override;

  Database DatabasePtr() const override { return db_; }
  Transaction TransactionPtr() const override { return tr_; }

 private:
  isc_db_handle* DbHandle(const char* origin) const { return Impl(db_)->Handle(origin); }
  isc_tr_handle* TrHandle(const char* origin) const {
    return static_cast<TransactionImpl*>(tr_.operator->())->Handle(origin);
  }
  static DatabaseImpl* Impl(const Database& db) { return static_cast<DatabaseImpl*>(db.operator->()); }
  unsigned short Dialect() const { return static_cast<unsigned short>(Impl(db_)->Dialect()); }

  void Describe(Sqlda& da, bool input, const char* origin);
  int QueryType(const char* origin);
  void CloseCursor();
  int Slot(int param, const char* origin) const;
  void Store(int param, short type, short subtype, const void* bytes, size_t size);
  void StoreText(int param, const char* text, size_t size);
  const XSQLVAR& Column(int column, const char* origin) const;
  template <class T>
  bool GetInteger(int column, T& value) const;

  Database db_;
  Transaction tr_;
  isc_stmt_handle handle_ = 0;
  Sqlda in_, out_;
  std::vector<bool> assigned_;
  std::string sql_;
  int type_ = 0;
  bool prepared_ = false;
  bool cursorOpen_ = false;
  bool rowReady_ = false;
};

StatementImpl::~StatementImpl() {
  if (!handle_ || Closed() || !Impl(db_)->Connected()) return;
  CloseCursor();
  if (prepared_) {
    Impl(db_)->KeepPrepared(sql_, handle_);
    return;
  }
  ISC_STATUS_ARRAY status;
  Client().dsql_free_statement(status, &handle_, DSQL_drop);
}

void StatementImpl::Describe(Sqlda& da, bool input, const char* origin) {
  const Api& api = Client();
  const auto describe = input ? api.dsql_describe_bind : api.dsql_describe;
  ISC_STATUS_ARRAY status;
  // The output side was described by the prepare, into room for one column.
  if (input) {
    da.Resize(1);
    if (describe(status, &handle_, SQLDA_VERSION1, da.get())) Raise(origin, status, sql_);
  }
  if (da.Count() > da.get()->sqln) {
    da.Resize(da.Count());
    if (describe(status, &handle_, SQLDA_VERSION1, da.get())) Raise(origin, status, sql_);
  }
  da.AllocateBuffers();
}

int StatementImpl::QueryType(const char* origin) {
  const char items[] = {isc_info_sql_stmt_type};
  char answer[16] = {};
  ISC_STATUS_ARRAY status;
  const Api& api = Client();
  if (api.dsql_sql_info(status, &handle_, sizeof items, items, sizeof answer, answer)) Raise(origin, status, sql_);
  if (answer[0] != isc_info_sql_stmt_type) return 0;
  const auto length = static_cast<short>(api.vax_integer(answer + 1, 2));
  return static_cast<int>(api.vax_integer(answer + 3, length));
}

void StatementImpl::Plan(std::string& plan) {
  const char* origin = "Statement::Plan";
  if (!prepared_) throw LogicException(origin, "no statement is prepared");
  const char items[] = {isc_info_sql_get_plan};
  std::vector<char> answer(4096);
  ISC_STATUS_ARRAY status;
  const Api& api = Client();
  if (api.dsql_sql_info(status, &handle_, sizeof items, items, static_cast<short>(answer.size()), answer.data())) {
    Raise(origin, status, sql_);
  }
  plan.clear();
  if (answer[0] != isc_info_sql_get_plan) return;
  const auto length = static_cast<size_t>(api.vax_integer(answer.data() + 1, 2));
  plan.assign(answer.data() + 3, std::min(length, answer.size() - 3));
  // The engine starts the text with a line break.
  plan.erase(0, plan.find_first_not_of("\r\n "));
}

void StatementImpl::Prepare(const std::string& sql) {
  const char* origin = "Statement::Prepare";
  const Api& api = Client();
  ISC_STATUS_ARRAY status;
  CloseCursor();
  DatabaseImpl* db = Impl(db_);
  if (handle_ && prepared_) {
    db->KeepPrepared(sql_, handle_);
    handle_ = 0;
  }
  prepared_ = false;
  sql_ = sql;
  out_.Resize(1);
  // A handle left unprepared by a failed prepare is prepared again rather than given up.
  const isc_stmt_handle kept = handle_ ? 0 : db->TakePrepared(sql);
  if (kept) {
    handle_ = kept;
    if (api.dsql_describe(status, &handle_, SQLDA_VERSION1, out_.get())) Raise(origin, status, sql_);
  } else {
    if (!handle_ && api.dsql_allocate_statement(status, DbHandle(origin), &handle_)) Raise(origin, status);
    if (api.dsql_prepare(status, TrHandle(origin), &handle_, 0, sql.c_str(), Dialect(), out_.get())) {
      Raise(origin, status, sql_);
    }
  }
  Describe(out_, false, origin);
  Describe(in_, true, origin);
  assigned_.assign(in_.Count(), false);
  type_ = QueryType(origin);
  prepared_ = true;
}

void StatementImpl::Execute() {
  const char* origin = "Statement::Execute";
  if (!prepared_) throw LogicException(origin, "no statement is prepared");
  for (size_t i = 0; i < assigned_.size(); ++i) {
    if (!assigned_[i]) throw LogicException(origin, "parameter " + std::to_string(i + 1) + " is not set");
  }
  CloseCursor();
  rowReady_ = false;
  const Api& api = Client();
  ISC_STATUS_ARRAY status;
  XSQLDA* in = in_.Count() ? in_.get() : nullptr;
  isc_tr_handle* tr = TrHandle(origin);
  if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd) {
    if (api.dsql_execute(status, tr, &handle_, SQLDA_VERSION1, in)) Raise(origin, status, sql_);
    cursorOpen_ = true;
    return;
  }
  // A statement that gives one row without a cursor (execute procedure, returning): its values
  // are there to read at once.
  XSQLDA* out = out_.Count() ? out_.get() : nullptr;
  if (api.dsql_execute2(status, tr, &handle_, SQLDA_VERSION1, in, out)) Raise(origin, status, sql_);
  rowReady_ = out != nullptr;
}

void StatementImpl::Execute(const std::string& sql) {
  Prepare(sql);
  Execute();
}

void StatementImpl::ExecuteImmediate(const std::string& sql) {
  const char* origin = "Statement::ExecuteImmediate";
  CloseCursor();
  Impl(db_)->DropPrepared();
  ISC_STATUS_ARRAY status;
  if (Client().dsql_execute_immediate(status, DbHandle(origin), TrHandle(origin), 0, sql.c_str(), Dialect(),
                                      nullptr)) {
    Raise(origin, status, sql);
  }
}

bool StatementImpl::Fetch() {
  const char* origin = "Statement::Fetch";
  if (!cursorOpen_) throw LogicException(origin, "no result set is open");
  ISC_STATUS_ARRAY status;
  const ISC_STATUS rc = Client().dsql_fetch(status, &handle_, SQLDA_VERSION1, out_.get());
  if (rc == 100) {
    CloseCursor();
    rowReady_ = false;
    return false;
  }
  if (rc) Raise(origin, status, sql_);
  rowReady_ = true;
  return true;
}

void StatementImpl::Close() {
  CloseCursor();
  rowReady_ = false;
  prepared_ = false;
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  if (Client().dsql_free_statement(status, &handle_, DSQL_drop)) Raise("Statement::Close", status);
  handle_ = 0;
}

void StatementImpl::CloseCursor() {
  if (!cursorOpen_) return;
  cursorOpen_ = false;
  ISC_STATUS_ARRAY status;
  Client().dsql_free_statement(status, &handle_, DSQL_close);
}

int StatementImpl::Slot(int param, const char* origin) const {
  if (!prepared_) throw LogicException(origin, "no statement is prepared");
  if (param < 1 || param > in_.Count()) {
    throw LogicException(origin, "no parameter " + std::to_string(param) + " (the statement has " +
                                     std::to_string(in_.Count()) + ")");
  }
  return param - 1;
}

void StatementImpl::Store(int param, short type, short subtype, const void* bytes, size_t size) {
  const int i = Slot(param, "Statement::Set");
  in_.Assign(i, type, static_cast<short>(size), 0, subtype, bytes, size);
  assigned_[i] = true;
}

void StatementImpl::StoreText(int param, const char* text, size_t size) {
  const char* origin = "Statement::Set";
  const int i = Slot(param, origin);
  const XSQLVAR& described = in_.Described(i);
  const bool textParam = IsTextType(described.sqltype & ~1);
  // A text is sent whole and the engine refuses one with more characters than its column
  // (string right truncation); one with more bytes than the column can ever hold is refused here,
  // where the engine would only call it malformed. Nothing is ever cut.
  const size_t capacity = textParam ? static_cast<size_t>(described.sqllen) : kMaxText;
  if (size > capacity) {
    throw WrongType(origin, "string right truncation: parameter " + std::to_string(param) + " holds at most " +
                                std::to_string(capacity) + " bytes, the text has " + std::to_string(size));
  }
  // A text for a parameter of another type (a number, a blob) is converted by the engine; it is
  // declared with room for four bytes a character, the most that UTF-8 takes.
  const size_t declared =
      textParam ? capacity : std::min(std::max<size_t>(size * kMaxBytesPerCharacter, 1), kMaxText);
  const short charset = textParam ? described.sqlsubtype : 0;
  std::vector<char> buffer(sizeof(short) + declared);
  const auto length = static_cast<short>(size);
  std::memcpy(buffer.data(), &length, sizeof length);
  std::memcpy(buffer.data() + sizeof length, text, size);
  in_.Assign(i, SQL_VARYING, static_cast<short>(declared), 0, charset, buffer.data(), buffer.size());
  assigned_[i] = true;
}

void StatementImpl::Set(int param, bool value) {
  const int type = in_.Described(Slot(param, "Statement::Set")).sqltype & ~1;
  if (IsTextType(type)) return StoreText(param, value ? "T" : "F", 1);
  if (type == SQL_BOOLEAN) {
    const FB_BOOLEAN b = value ? FB_TRUE : FB_FALSE;
    return Store(param, SQL_BOOLEAN, 0, &b, sizeof b);
  }
  Set(param, static_cast<int16_t>(value ? 1 : 0));
}

void StatementImpl::Set(int param, const char* value) {
  if (!value) return SetNull(param);
  StoreText(param, value, std::strlen(value));
}

void StatementImpl::Set(int param, const Timestamp& value) {
  const ISC_TIMESTAMP encoded = Encode(value);
  Store(param, SQL_TIMESTAMP, 0, &encoded, sizeof encoded);
}

void StatementImpl::Set(int param, const Blob& value) {
  const char* origin = "Statement::Set";
  const int i = Slot(param, origin);
  auto* blob = static_cast<BlobImpl*>(value.operator->());
  if (!blob->HasId()) throw LogicException(origin, "the blob was never created");
  const XSQLVAR& described = in_.Described(i);
  in_.Assign(i, SQL_BLOB, sizeof(ISC_QUAD), described.sqlscale, described.sqlsubtype, &blob->Id(),
             sizeof(ISC_QUAD));
  assigned_[i] = true;
}

void StatementImpl::SetNull(int param) {
  const int i = Slot(param, "Statement::SetNull");
  in_.AssignNull(i);
  assigned_[i] = true;
}

const XSQLVAR& StatementImpl::Column(int column, const char* origin) const {
  if (!rowReady_) throw LogicException(origin, "no current row");
  if (column < 1 || column > out_.Count()) {
    throw LogicException(origin, "no column " + std::to_string(column) + " (the statement has " +
                                     std::to_string(out_.Count()) + ")");
  }
  return out_.Var(column - 1);
}

template <class T>
bool StatementImpl::GetInteger(int column, T& value) const {
  const char* origin = "Statement::Get";
  const XSQLVAR& var = Column(column, origin);
  if (*var.sqlind == -1) return true;
  const int64_t wide = ReadInteger(var, origin);
  if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
    throw WrongType(origin, "the value " + std::to_string(wide) + " of column " + std::to_string(column) +
                                " is out of range");
  }
  value = static_cast<T>(wide);
  return false;
}

bool StatementImpl::Get(int column, bool& value) const {
  const XSQLVAR& var = Column(column, "Statement::Get");
  if (*var.sqlind == -1) return true;
  value = ReadBool(var, "Statement::Get");
  return false;
}

bool StatementImpl::Get(int column, double& value) const {
  const XSQLVAR& var = Column(column, "Statement::Get");
  if (*var.sqlind == -1) return true;
  value = ReadDouble(var, "Statement::Get");
  return false;
}

bool StatementImpl::Get(int column, std::string& value) const {
  const XSQLVAR& var = Column(column, "Statement::Get");
  if (*var.sqlind == -1) return true;
  value = ReadText(var, "Statement::Get");
  return false;
}

bool StatementImpl::Get(int column, Timestamp& value) const {
  const XSQLVAR& var = Column(column, "Statement::Get");
  if (*var.sqlind == -1) return true;
  value = ReadTimestamp(var, "Statement::Get");
  return false;
}

bool StatementImpl::Get(int column, Blob& value) const {
  const XSQLVAR& var = Column(column, "Statement::Get");
  if (*var.sqlind == -1) return true;
  const ISC_QUAD id = ReadBlobId(var, "Statement::Get");
  if (!value) value = BlobFactory(db_, tr_);
  static_cast<BlobImpl*>(value.operator->())->SetId(id);
  return false;
}

}  // namespace

}  // namespace Engine

Statement StatementFactory(const Database& db, const Transaction& tr) {
  if (!db || !tr) throw LogicException("IBPP::StatementFactory", "no database or transaction");
  return Statement(std::make_shared<Engine::StatementImpl>(db, tr));
}

}  // namespace IBPP
