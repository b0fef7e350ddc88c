// The database client kit: reference-counted handles to databases, transactions, statements and
// blobs over the Firebird client library, which the kit loads at run time. A path without a server
// name opens the file with the embedded engine of this process; no server runs.
//
// Every failure is raised as an IBPP::Exception: a SQLException for what the engine refused (its
// message, SQL code and engine code), a LogicException for a misuse of the kit (an empty handle, a
// parameter never set, a segment too large), a WrongType when a value does not fit a column.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace IBPP {

class Exception : public std::exception {
 public:
  Exception(std::string origin, std::string message);
  // "<origin>: <message>", one line.
  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& Origin() const { return origin_; }
  const std::string& ErrorMessage() const { return message_; }

 private:
  std::string origin_, message_, text_;
};

class LogicException : public Exception {
 public:
  using Exception::Exception;
};

class WrongType : public LogicException {
 public:
  using LogicException::LogicException;
};

class SQLException : public Exception {
 public:
  SQLException(std::string origin, std::string message, int sqlCode, int engineCode);
  int SqlCode() const { return sqlCode_; }
  // The engine's first error code (isc_...), 0 when there was none.
  int EngineCode() const { return engineCode_; }

 private:
  int sqlCode_, engineCode_;
};

// A shared handle. Using an empty one raises a LogicException instead of crashing, so code that
// runs before a database exists fails the same way as code that meets a broken one.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  explicit Ptr(std::shared_ptr<T> p) : p_(std::move(p)) {}
  T* operator->() const {
    if (!p_) throw LogicException("IBPP::Ptr", "use of an empty handle");
    return p_.get();
  }
  T* intf() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  void clear() { p_.reset(); }

 private:
  std::shared_ptr<T> p_;
};

// Access mode, isolation, lock resolution and flags of a transaction.
enum TAM { amWrite = 0, amRead = 1 };
enum TIL { ilConcurrency, ilReadDirty, ilReadCommitted, ilConsistency };
enum TLR { lrWait, lrNoWait };
enum TFF { tfIgnoreLimbo = 0x1, tfAutoCommit = 0x2, tfNoAutoUndo = 0x4 };

class IDatabase;
class ITransaction;
class IStatement;
class IBlob;
typedef Ptr<IDatabase> Database;
typedef Ptr<ITransaction> Transaction;
typedef Ptr<IStatement> Statement;
typedef Ptr<IBlob> Blob;

// A date (year, month, day) and a time of day to the ten-thousandth of a second, as the engine
// stores them; no time zone.
class Timestamp {
 public:
  Timestamp() = default;
  // Raises a LogicException for a date or time that does not exist (13th month, 24:00, ...).
  Timestamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            int tenThousandths = 0);
  void GetDate(int& year, int& month, int& day) const;
  void GetTime(int& hour, int& minute, int& second, int& tenThousandths) const;
  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hours() const { return hour_; }
  int Minutes() const { return minute_; }
  int Seconds() const { return second_; }
  int SubSeconds() const { return tenThousandths_; }
  bool operator==(const Timestamp& o) const;
  bool operator!=(const Timestamp& o) const { return !(*this == o); }

 private:
  int year_ = 1900, month_ = 1, day_ = 1;
  int hour_ = 0, minute_ = 0, second_ = 0, tenThousandths_ = 0;
};

class IDatabase {
 public:
  virtual ~IDatabase() = default;
  // Creates the file (CREATE DATABASE with the creation parameters) in the given SQL dialect.
  // The new file is not left attached: Connect attaches it.
  virtual void Create(int dialect) = 0;
  virtual void Connect() = 0;
  // Applies at the next Connect: the file's forced writes turned on or off, for good (the owner
  // may). Off, the engine leaves its page writes to the system's cache and syncs nothing: only
  // for making a new file, which is then synced once.
  virtual void SetForcedWrites(bool on) = 0;
  virtual bool Connected() const = 0;
  virtual void Disconnect() = 0;
  virtual const std::string& DatabaseName() const = 0;
  virtual const std::string& Username() const = 0;
  virtual const std::string& CharSet() const = 0;
  virtual int Dialect() const = 0;
};

class ITransaction {
 public:
  // Released while started, the transaction is rolled back.
  virtual ~ITransaction() = default;
  virtual void Start() = 0;
  virtual bool Started() const = 0;
  virtual void Commit() = 0;
  // Commits and keeps the transaction (and its context) going.
  virtual void CommitRetain() = 0;
  virtual void Rollback() = 0;
  virtual Database DatabasePtr() const = 0;
};

// Parameters and columns are counted from 1. A Get returns true when the column is null (the
// value is then left as it was).
class IStatement {
 public:
  virtual ~IStatement() = default;
  virtual void Prepare(const std::string& sql) = 0;
  // Runs the prepared text; a select opens its cursor for Fetch. Every parameter must be set.
  virtual void Execute() = 0;
  virtual void Execute(const std::string& sql) = 0;
  // Runs a text at once, without parameters (data definition such as create table).
  virtual void ExecuteImmediate(const std::string& sql) = 0;
  // Moves to the next result row; false when there is none.
  virtual bool Fetch() = 0;
  virtual void Close() = 0;
  virtual int Parameters() const = 0;
  virtual int Columns() const = 0;
  // The engine's plan for the prepared text ("PLAN (T INDEX (...))"), as it would run it now.
  virtual void Plan(std::string& plan) = 0;

  virtual void Set(int param, int32_t value) = 0;
  virtual void Set(int param, int16_t value) = 0;
  // In a text column (CHAR(1) flags) a bool is "T" or "F".
  virtual void Set(int param, bool value) = 0;
  virtual void Set(int param, double value) = 0;
  // The text goes to the engine whole: one longer than its column is refused by the engine
  // (string truncation), never cut.
  virtual void Set(int param, const std::string& value) = 0;
  virtual void Set(int param, const char* value) = 0;
  virtual void Set(int param, const Timestamp& value) = 0;
  virtual void Set(int param, const Blob& value) = 0;
  virtual void SetNull(int param) = 0;

  virtual bool IsNull(int column) const = 0;
  virtual bool Get(int column, int32_t& value) const = 0;
  virtual bool Get(int column, int16_t& value) const = 0;
  // From a text column: true when the first character is one of "TtYy1".
  virtual bool Get(int column, bool& value) const = 0;
  virtual bool Get(int column, double& value) const = 0;
  virtual bool Get(int column, std::string& value) const = 0;
  virtual bool Get(int column, Timestamp& value) const = 0;
  // Points the blob at the column's blob; an empty handle gets a new blob on the statement's
  // database and transaction.
  virtual bool Get(int column, Blob& value) const = 0;

  virtual Database DatabasePtr() const = 0;
  virtual Transaction TransactionPtr() const = 0;
};

class IBlob {
 public:
  virtual ~IBlob() = default;
  virtual void Create() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Cancel() = 0;
  // Writes the bytes as one segment; more than 65,535 bytes raise a LogicException.
  virtual void Write(const void* data, int size) = 0;
  // Reads up to `size` bytes, across segments; 0 at the end of the blob.
  virtual int Read(void* data, int size) = 0;
  virtual void Info(int* size, int* largestSegment, int* segments) = 0;
};

Database DatabaseFactory(const std::string& server, const std::string& database, const std::string& user,
                         const std::string& password);
Database DatabaseFactory(const std::string& server, const std::string& database, const std::string& user,
                         const std::string& password, const std::string& role, const std::string& charSet,
                         const std::string& createParams);
Transaction TransactionFactory(const Database& db, TAM am = amWrite, TIL il = ilConcurrency, TLR lr = lrWait,
                               int flags = 0);
Statement StatementFactory(const Database& db, const Transaction& tr);
Blob BlobFactory(const Database& db, const Transaction& tr);

}  // namespace IBPP
