#include "Platform/ibpp/Ibpp.h"

namespace IBPP {

Exception::Exception(std::string origin, std::string message)
    : origin_(std::move(origin)), message_(std::move(message)), text_(origin_ + ": " + message_) {}

SQLException::SQLException(std::string origin, std::string message, int sqlCode, int engineCode)
    : Exception(std::move(origin), std::move(message) + " (SQL code " + std::to_string(sqlCode) + ", engine code " +
                                       std::to_string(engineCode) + ")"),
      sqlCode_(sqlCode),
      engineCode_(engineCode) {}

}  // namespace IBPP
