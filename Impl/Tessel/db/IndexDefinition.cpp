#include "Tessel/db/IndexDefinition.h"

// Constant-initialised, so it is null before any descriptor's constructor runs.
const IndexDefinition* IndexDefinition::head_ = nullptr;

IndexDefinition::IndexDefinition(int version, const char* name, const TableDefinition& table, const char* createText)
    : version_(version), name_(name), table_(table), createText_(createText), next_(head_) {
  head_ = this;
}
