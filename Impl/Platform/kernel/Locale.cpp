#include "Platform/kernel/Locale.h"

#include <string>

#include "Platform/kernel/Folders.h"

namespace {

struct LocaleLanguage {
  const char* prefix;
  LANGID id;
};

// Longer prefixes first: "zh_TW" before "zh".
const LocaleLanguage kLanguages[] = {
    {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_MO", 5124}, {"zh_SG", 4100}, {"zh", 2052},
    {"en_GB", 2057}, {"en", 1033},    {"ja", 1041},    {"ko", 1042},    {"de", 1031},
    {"fr", 1036},    {"es", 3082},    {"it", 1040},    {"ru", 1049},    {"pt", 2070},
};

std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = Platform::GetEnv(variable);
    if (!value.empty()) return value;
  }
  return std::string();
}

}  // namespace

LANGID GetUserDefaultLangID() {
  const std::string name = LocaleName();
  for (const LocaleLanguage& language : kLanguages) {
    if (name.compare(0, std::char_traits<char>::length(language.prefix), language.prefix) == 0) return language.id;
  }
  return 1033;
}

LANGID GetSystemDefaultLangID() { return GetUserDefaultLangID(); }
