#include <cmath>
#include <cstring>

#include "Platform/ibpp/Internal.h"

namespace IBPP {
namespace Engine {
namespace {

template <class T>
T Raw(const XSQLVAR& var) {
  T value;
  std::memcpy(&value, var.sqldata, sizeof value);
  return value;
}

[[noreturn]] void Mismatch(const char* origin, const char* wanted) {
  throw WrongType(origin, std::string("the column does not hold ") + wanted);
}

bool IsInteger(const XSQLVAR& var) {
  const int type = var.sqltype & ~1;
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

int64_t RawInteger(const XSQLVAR& var) {
  switch (var.sqltype & ~1) {
    case SQL_SHORT: return Raw<ISC_SHORT>(var);
    case SQL_LONG: return Raw<ISC_LONG>(var);
    default: return Raw<ISC_INT64>(var);
  }
}

}  // namespace

int64_t ReadInteger(const XSQLVAR& var, const char* origin) {
  if ((var.sqltype & ~1) == SQL_BOOLEAN) return Raw<FB_BOOLEAN>(var) ? 1 : 0;
  if (!IsInteger(var) || var.sqlscale != 0) Mismatch(origin, "an integer");
  return RawInteger(var);
}

double ReadDouble(const XSQLVAR& var, const char* origin) {
  switch (var.sqltype & ~1) {
    case SQL_FLOAT: return Raw<float>(var);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Raw<double>(var);
    default: break;
  }
  if (!IsInteger(var)) Mismatch(origin, "a number");
  return static_cast<double>(RawInteger(var)) * std::pow(10.0, var.sqlscale);
}

bool ReadBool(const XSQLVAR& var, const char* origin) {
  const int type = var.sqltype & ~1;
  if (type == SQL_TEXT || type == SQL_VARYING) {
    const std::string text = ReadText(var, origin);
    return !text.empty() && std::strchr("TtYy1", text[0]) != nullptr;
  }
  if (type == SQL_BOOLEAN || IsInteger(var)) return ReadInteger(var, origin) != 0;
  Mismatch(origin, "a flag");
}

std::string ReadText(const XSQLVAR& var, const char* origin) {
  switch (var.sqltype & ~1) {
    case SQL_VARYING: {
      const auto length = Raw<short>(var);
      return std::string(var.sqldata + sizeof(short), static_cast<size_t>(length));
    }
    case SQL_TEXT: {
      // CHAR columns come padded with blanks to their size; the padding is not part of the value.
      std::string text(var.sqldata, static_cast<size_t>(var.sqllen));
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    }
    default: Mismatch(origin, "text");
  }
}

Timestamp ReadTimestamp(const XSQLVAR& var, const char* origin) {
  switch (var.sqltype & ~1) {
    case SQL_TIMESTAMP: return Decode(Raw<ISC_TIMESTAMP>(var));
    case SQL_TYPE_DATE: return Decode(ISC_TIMESTAMP{Raw<ISC_DATE>(var), 0});
    default: Mismatch(origin, "a timestamp");
  }
}

ISC_QUAD ReadBlobId(const XSQLVAR& var, const char* origin) {
  if ((var.sqltype & ~1) != SQL_BLOB) Mismatch(origin, "a blob");
  return Raw<ISC_QUAD>(var);
}

}  // namespace Engine
}  // namespace IBPP
