// The script side of the browser: JavaScript literals of our texts, the user script that gives
// every document its window.external, and what its messages carry.
#pragma once

#include <string>
#include <vector>

namespace Platform {
namespace web {

// The name of the script message handler the user script posts to.
extern const char kMessageHandler[];

// A JavaScript string literal (double-quoted) of wide text.
std::string JsString(const std::wstring& text);
// The user script: window.external with these method names (matched without case) and the
// document-complete report of inner frames.
std::string ExternalScript(const std::vector<std::wstring>& names);
// A statement that calls the global function `name` with string arguments and evaluates to
// true; it throws when there is no such function.
std::string FunctionCall(const std::wstring& name, const std::vector<std::wstring>& args);
// "scheme://host[:port]" of a URL, "null" when it has none.
std::wstring OriginOf(const std::wstring& url);

}  // namespace web
}  // namespace Platform
