#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

size_t BufferSize(const XSQLVAR& var) {
  switch (var.sqltype & ~1) {
    case SQL_TEXT: return var.sqllen;
    case SQL_VARYING: return var.sqllen + sizeof(short);
    case SQL_SHORT: return sizeof(ISC_SHORT);
    case SQL_LONG: return sizeof(ISC_LONG);
    case SQL_INT64: return sizeof(ISC_INT64);
    case SQL_FLOAT: return sizeof(float);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return sizeof(double);
    case SQL_TIMESTAMP: return sizeof(ISC_TIMESTAMP);
    case SQL_TYPE_DATE: return sizeof(ISC_DATE);
    case SQL_TYPE_TIME: return sizeof(ISC_TIME);
    case SQL_BLOB:
    case SQL_ARRAY: return sizeof(ISC_QUAD);
    case SQL_BOOLEAN: return sizeof(FB_BOOLEAN);
    default: return var.sqllen > 0 ? var.sqllen : 1;
  }
}

}  // namespace

Sqlda::Sqlda() { Resize(1); }

Sqlda::~Sqlda() { std::free(da_); }

void Sqlda::Resize(int n) {
  if (n < 1) n = 1;
  std::free(da_);
  da_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  if (!da_) throw std::bad_alloc();
  da_->version = SQLDA_VERSION1;
  da_->sqln = static_cast<ISC_SHORT>(n);
  data_.clear();
  nulls_.clear();
  described_.clear();
}

void Sqlda::AllocateBuffers() {
  const int n = Count();
  data_.assign(n, {});
  nulls_.assign(n, 0);
  described_.assign(n, XSQLVAR{});
  for (int i = 0; i < n; ++i) {
    XSQLVAR& var = Var(i);
    data_[i].assign(BufferSize(var), 0);
    var.sqldata = data_[i].data();
    var.sqltype |= 1;  // always get (and be able to send) a null indicator
    var.sqlind = &nulls_[i];
    described_[i] = var;
  }
}

void Sqlda::Assign(int i, short type, short length, short scale, short subtype, const void* bytes, size_t size) {
  XSQLVAR& var = Var(i);
  data_[i].assign(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
  var.sqltype = static_cast<ISC_SHORT>(type | 1);
  var.sqllen = length;
  var.sqlscale = scale;
  var.sqlsubtype = subtype;
  var.sqldata = data_[i].data();
  nulls_[i] = 0;
}

void Sqlda::AssignNull(int i) {
  XSQLVAR& var = Var(i);
  const XSQLVAR& described = described_[i];
  data_[i].assign(BufferSize(described), 0);
  var.sqltype = described.sqltype;
  var.sqllen = described.sqllen;
  var.sqlscale = described.sqlscale;
  var.sqlsubtype = described.sqlsubtype;
  var.sqldata = data_[i].data();
  nulls_[i] = -1;
}

}  // namespace Engine
}  // namespace IBPP
