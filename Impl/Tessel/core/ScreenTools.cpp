#include "Tessel/core/ScreenTools.h"

ScreenTools& GetScreenTools() {
  static ScreenTools tools;
  return tools;
}
