// A deck opened through the presentation application's automation, as its callers drive it, and
// a file that is a deck as far as opening goes (the zip package's signature).
#pragma once

#include <string>

#include "Platform/ole/DispatchDriver.h"

std::string FakeDeck(const std::string& name);

struct Opened {
  COleDispatchDriver application, presentations, presentation;
  HRESULT opened = E_FAIL;

  explicit Opened(const std::string& deck);
  HRESULT SaveAs(const std::string& target, LONG format = 1);
  HRESULT Quit();
};
