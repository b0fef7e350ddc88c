#include "Tessel/core/CoreHooks.h"

CoreHooks& GetCoreHooks() {
  static CoreHooks hooks;
  return hooks;
}
