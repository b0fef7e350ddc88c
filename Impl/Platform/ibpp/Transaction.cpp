#include <memory>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

// One database of a transaction, as isc_start_multiple takes it.
struct TransactionElement {
  isc_db_handle* database;
  int length;
  const char* block;
};

}  // namespace

TransactionImpl::TransactionImpl(Database db, TAM am, TIL il, TLR lr, int flags)
    : db_(std::move(db)), am_(am), il_(il), lr_(lr), flags_(flags) {}

TransactionImpl::~TransactionImpl() {
  if (!handle_ || Closed()) return;
  ISC_STATUS_ARRAY status;
  Client().rollback_transaction(status, &handle_);
}

std::vector<char> TransactionImpl::ParameterBlock() const {
  std::vector<char> block{isc_tpb_version3, static_cast<char>(am_ == amRead ? isc_tpb_read : isc_tpb_write)};
  switch (il_) {
    case ilConcurrency: block.push_back(isc_tpb_concurrency); break;
    case ilConsistency: block.push_back(isc_tpb_consistency); break;
    case ilReadCommitted: block.insert(block.end(), {isc_tpb_read_committed, isc_tpb_rec_version}); break;
    case ilReadDirty: block.insert(block.end(), {isc_tpb_read_committed, isc_tpb_no_rec_version}); break;
  }
  block.push_back(static_cast<char>(lr_ == lrWait ? isc_tpb_wait : isc_tpb_nowait));
  if (flags_ & tfIgnoreLimbo) block.push_back(isc_tpb_ignore_limbo);
  if (flags_ & tfAutoCommit) block.push_back(isc_tpb_autocommit);
  if (flags_ & tfNoAutoUndo) block.push_back(isc_tpb_no_auto_undo);
  return block;
}

void TransactionImpl::Start() {
  if (handle_) return;
  auto* db = static_cast<DatabaseImpl*>(db_.operator->());
  std::vector<char> block = ParameterBlock();
  TransactionElement element{db->Handle("Transaction::Start"), static_cast<int>(block.size()), block.data()};
  ISC_STATUS_ARRAY status;
  if (Client().start_multiple(status, &handle_, 1, &element)) {
    handle_ = 0;
    Raise("Transaction::Start", status);
  }
}

void TransactionImpl::Commit() {
  ISC_STATUS_ARRAY status;
  if (Client().commit_transaction(status, Handle("Transaction::Commit"))) Raise("Transaction::Commit", status);
  handle_ = 0;
}

void TransactionImpl::CommitRetain() {
  ISC_STATUS_ARRAY status;
  if (Client().commit_retaining(status, Handle("Transaction::CommitRetain"))) {
    Raise("Transaction::CommitRetain", status);
  }
}

void TransactionImpl::Rollback() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  if (Client().rollback_transaction(status, &handle_)) Raise("Transaction::Rollback", status);
  handle_ = 0;
}

isc_tr_handle* TransactionImpl::Handle(const char* origin) {
  if (!handle_) throw LogicException(origin, "the transaction is not started");
  return &handle_;
}

}  // namespace Engine

Transaction TransactionFactory(const Database& db, TAM am, TIL il, TLR lr, int flags) {
  if (!db) throw LogicException("IBPP::TransactionFactory", "no database");
  return Transaction(std::make_shared<Engine::TransactionImpl>(db, am, il, lr, flags));
}

}  // namespace IBPP
