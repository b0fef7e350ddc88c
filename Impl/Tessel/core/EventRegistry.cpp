#include "Tessel/core/EventRegistry.h"

namespace Core {

void EventRegistry::Add(int type, Stage stage, Handler handler) {
  handlers_[Key{type, stage}].push_back(std::move(handler));
}

BOOL EventRegistry::Run(int type, Stage stage, SmartData::IData* data, LRESULT& result) const {
  auto found = handlers_.find(Key{type, stage});
  if (found == handlers_.end()) return FALSE;
  // A copy: a handler may add handlers while it runs.
  const std::vector<Handler> handlers = found->second;
  for (const Handler& handler : handlers) {
    if (handler(data, result)) return TRUE;
  }
  return FALSE;
}

bool EventRegistry::Has(int type, Stage stage) const { return handlers_.count(Key{type, stage}) != 0; }

}  // namespace Core
