// The script side of the browser: JavaScript literals of our texts, the user scripts that give
// every document its window.external, and what their messages carry.
//
// The message handler lives only in a script world of our own, which page scripts cannot enter:
// the page's window.external hands each call to that world as a DOM event, and the world's script
// adds the origin of its own document before it posts. So a page can neither post to the handler
// nor name the origin a call comes from.
#pragma once

#include <string>
#include <vector>

namespace Platform {
namespace web {

// The name of the script message handler the bridge script posts to.
extern const char kMessageHandler[];
// The script world the handler and the bridge script live in.
extern const char kBridgeWorld[];

// A JavaScript string literal (double-quoted) of wide text.
std::string JsString(const std::wstring& text);
// The user script of the page's own world: window.external with these method names (matched
// without case), each call dispatched to the bridge world.
std::string ExternalScript(const std::vector<std::wstring>& names);
// The user script of the bridge world: the calls with the document's origin, and the
// document-complete report of inner frames, posted to the handler.
std::string BridgeScript();
// A statement that calls the global function `name` with string arguments and evaluates to
// true; it throws when there is no such function.
std::string FunctionCall(const std::wstring& name, const std::vector<std::wstring>& args);
// "scheme://host[:port]" of a URL, "null" when it has none.
std::wstring OriginOf(const std::wstring& url);

}  // namespace web
}  // namespace Platform
