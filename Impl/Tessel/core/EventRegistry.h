// Who handles each event type, keyed by the record's type (its kType), in the order the hidden
// window delivers: the core's own handlers and those that follow the core, then the stores, then
// the registered frames (the window's broadcast, not kept here), then the managers. Owners add
// their handlers once at start-up; the first handler that claims an event (TRUE) ends its delivery.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/codec/SmartData.h"

namespace Core {

class EventRegistry {
 public:
  enum class Stage { kCore, kStore, kManagers };
  typedef std::function<BOOL(SmartData::IData* data, LRESULT& result)> Handler;

  // After the handlers already added for the type and stage.
  void Add(int type, Stage stage, Handler handler);
  // Every handler of one record class at that stage.
  template <class Record>
  void Add(Stage stage, Handler handler) {
    Add(Record::kType, stage, std::move(handler));
  }

  // The type's handlers of that stage in order until one claims the event; FALSE when none does.
  BOOL Run(int type, Stage stage, SmartData::IData* data, LRESULT& result) const;
  bool Has(int type, Stage stage) const;

 private:
  struct Key {
    int type;
    Stage stage;
    bool operator<(const Key& other) const {
      return type != other.type ? type < other.type : stage < other.stage;
    }
  };
  std::map<Key, std::vector<Handler>> handlers_;
};

}  // namespace Core
