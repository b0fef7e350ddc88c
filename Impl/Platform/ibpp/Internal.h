// The kit's implementation classes, shared by its source files only.
#pragma once

#include <ibase.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/ibpp/FbClient.h"
#include "Platform/ibpp/Ibpp.h"

namespace IBPP {
namespace Engine {

ISC_TIMESTAMP Encode(const Timestamp& t);
Timestamp Decode(const ISC_TIMESTAMP& value);

// A result column's value in the kit's types; a column of a type that cannot give that value
// raises a WrongType.
int64_t ReadInteger(const XSQLVAR& var, const char* origin);
double ReadDouble(const XSQLVAR& var, const char* origin);
bool ReadBool(const XSQLVAR& var, const char* origin);
std::string ReadText(const XSQLVAR& var, const char* origin);
Timestamp ReadTimestamp(const XSQLVAR& var, const char* origin);
ISC_QUAD ReadBlobId(const XSQLVAR& var, const char* origin);

class DatabaseImpl : public IDatabase {
 public:
  DatabaseImpl(const std::string& server, const std::string& database, const std::string& user,
               const std::string& password, const std::string& role, const std::string& charSet,
               const std::string& createParams);
  ~DatabaseImpl() override;
  void Create(int dialect) override;
  void Connect() override;
  void SetForcedWrites(bool on) override { forcedWrites_ = on ? 1 : 0; }
  bool Connected() const override { return handle_ != 0; }
  void Disconnect() override;
  const std::string& DatabaseName() const override { return database_; }
  const std::string& Username() const override { return user_; }
  const std::string& CharSet() const override { return charSet_; }
  int Dialect() const override { return dialect_; }
  // The attachment; raises a LogicException when there is none.
  isc_db_handle* Handle(const char* origin);

  // Statements that no statement object uses at the moment, kept prepared by their text:
  // preparing a text again takes one of them instead of compiling it anew, which is most of what
  // a row's single operation costs. Take gives 0 when none is kept; Keep frees the handle instead
  // when the store is full or the attachment is gone (its cursor must be closed).
  isc_stmt_handle TakePrepared(const std::string& sql);
  void KeepPrepared(const std::string& sql, isc_stmt_handle handle);
  // Frees every kept statement: before data definition, which a prepared statement on a table it
  // changes would make fail, and before the attachment goes.
  void DropPrepared();

 private:
  static constexpr size_t kMaxPrepared = 32;

  std::string ConnectionString() const;
  std::vector<char> ParameterBlock() const;

  std::string server_, database_, user_, password_, role_, charSet_, createParams_;
  int dialect_ = 3;
  int forcedWrites_ = -1;  // -1: as the file has them
  isc_db_handle handle_ = 0;
  std::mutex preparedLock_;
  std::multimap<std::string, isc_stmt_handle> prepared_;
};

class TransactionImpl : public ITransaction {
 public:
  TransactionImpl(Database db, TAM am, TIL il, TLR lr, int flags);
  ~TransactionImpl() override;
  void Start() override;
  bool Started() const override { return handle_ != 0; }
  void Commit() override;
  void CommitRetain() override;
  void Rollback() override;
  Database DatabasePtr() const override { return db_; }
  // The started transaction; raises a LogicException when it is not started.
  isc_tr_handle* Handle(const char* origin);

 private:
  std::vector<char> ParameterBlock() const;

  Database db_;
  TAM am_;
  TIL il_;
  TLR lr_;
  int flags_;
  isc_tr_handle handle_ = 0;
};

class BlobImpl : public IBlob {
 public:
  BlobImpl(Database db, Transaction tr) : db_(std::move(db)), tr_(std::move(tr)) {}
  ~BlobImpl() override;
  void Create() override;
  void Open() override;
  void Close() override;
  void Cancel() override;
  void Write(const void* data, int size) override;
  int Read(void* data, int size) override;
  void Info(int* size, int* largestSegment, int* segments) override;
  // The blob's identity, which a statement stores in or reads from a blob column.
  bool HasId() const { return hasId_; }
  const ISC_QUAD& Id() const { return id_; }
  void SetId(const ISC_QUAD& id);

 private:
  isc_blob_handle* OpenHandle(const char* origin);

  Database db_;
  Transaction tr_;
  isc_blob_handle handle_ = 0;
  ISC_QUAD id_{};
  bool hasId_ = false;
  bool writing_ = false;
};

// One XSQLDA with the buffers its variables point at.
class Sqlda {
 public:
  Sqlda();
  ~Sqlda();
  Sqlda(const Sqlda&) = delete;
  Sqlda& operator=(const Sqlda&) = delete;
  XSQLDA* get() { return da_; }
  // Makes room for n variables (their descriptions are lost).
  void Resize(int n);
  int Count() const { return da_->sqld; }
  XSQLVAR& Var(int i) { return da_->sqlvar[i]; }
  const XSQLVAR& Var(int i) const { return da_->sqlvar[i]; }
  // Gives every variable a buffer of its described size and a null indicator.
  void AllocateBuffers();
  // The variable as it was described, before any Assign re-typed it.
  const XSQLVAR& Described(int i) const { return described_[i]; }
  // Re-types variable i to carry `bytes` of the given type; the engine converts them to the
  // parameter's own type and refuses what does not fit.
  void Assign(int i, short type, short length, short scale, short subtype, const void* bytes, size_t size);
  void AssignNull(int i);

 private:
  XSQLDA* da_ = nullptr;
  std::vector<std::vector<char>> data_;
  std::vector<short> nulls_;
  std::vector<XSQLVAR> described_;
};

}  // namespace Engine
}  // namespace IBPP
