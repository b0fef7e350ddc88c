#include "Tessel/kivoshare_draw/BasePage.h"

void CBasePage::QueuePageInfo(const char* text) {
  const std::string copy = text ? text : "";
  if (!copy.empty()) pending_.push_back(copy);
  if (IsReady()) FlushPageInfo();
}

void CBasePage::FlushPageInfo() {
  // A text applied may queue another (the page answering with its own state): it waits for the
  // next flush instead of changing the list under the loop.
  std::vector<std::string> texts;
  texts.swap(pending_);
  for (const std::string& text : texts) ApplyPageInfo(text);
}
