#include "Tessel/db/TableDefinition.h"

#include <cctype>

namespace {

// The name after "create table" (any blanks or tabs around it), up to the column list.
std::string CreatedTable(const std::string& createText) {
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < createText.size() && std::isspace(static_cast<unsigned char>(createText[pos]))) ++pos;
  };
  auto word = [&] {
    skipBlanks();
    const size_t start = pos;
    while (pos < createText.size() && createText[pos] != '(' &&
           !std::isspace(static_cast<unsigned char>(createText[pos]))) {
      ++pos;
    }
    return createText.substr(start, pos - start);
  };
  word();  // create
  word();  // table
  return word();
}

}  // namespace

// Constant-initialised, so it is null before any descriptor's constructor runs.
const TableDefinition* TableDefinition::head_ = nullptr;

TableDefinition::TableDefinition(int version, const char* name, const char* createText)
    : version_(version), name_(name), createText_(createText), tableName_(CreatedTable(createText_)),
      next_(head_) {
  head_ = this;
}
