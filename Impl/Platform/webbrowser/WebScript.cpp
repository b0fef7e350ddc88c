#include "Platform/webbrowser/WebScript.h"

#include <cstdio>
#include <cwctype>

#include "Platform/kernel/CodePages.h"
#include "Platform/webbrowser/WebBrowser.h"

namespace Platform {
namespace web {

const char kMessageHandler[] = "tesselExternal";
const char kBridgeWorld[] = "tessel-bridge";

namespace {

// The DOM event that carries a call from the page's world to the bridge world.
const char kCallEvent[] = "tessel-external-call";

}  // namespace

std::string JsString(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    const unsigned long code = static_cast<unsigned long>(c);
    if (code >= 0x20 && code < 0x7F && c != L'"' && c != L'\\') {
      out += static_cast<char>(c);
      continue;
    }
    // Everything else as UTF-16 escapes, so no text can end the literal or the script.
    const std::u16string units = WideToUtf16(std::wstring(1, c));
    for (char16_t unit : units) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return out + "\"";
}

std::string ExternalScript(const std::vector<std::wstring>& names) {
  std::string table = "{";
  for (const std::wstring& name : names) {
    std::wstring lower;
    for (wchar_t c : name) lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    table += JsString(lower) + ":" + JsString(name) + ",";
  }
  table += "}";
  // What the call needs is captured before any script of the page runs. Numbers travel as text
  // so that NaN and the infinities survive the JSON between the worlds.
  return std::string("(function(){\n") +
         "var doc = document, dispatch = EventTarget.prototype.dispatchEvent, Custom = CustomEvent;\n"
         "var stringify = JSON.stringify, owns = Object.prototype.hasOwnProperty;\n"
         "var names = " + table + ";\n"
         "function arg(v) {\n"
         "  if (typeof v === 'string') return {s: v};\n"
         "  if (typeof v === 'number') return {n: String(v)};\n"
         "  if (typeof v === 'boolean') return {b: v};\n"
         "  if (v === null) return {z: 1};\n"
         "  return {};\n"
         "}\n"
         "var external = new Proxy({}, {get: function(target, key) {\n"
         "  if (typeof key !== 'string' || !owns.call(names, key.toLowerCase())) return undefined;\n"
         "  var name = names[key.toLowerCase()];\n"
         "  return function() {\n"
         "    var args = [];\n"
         "    for (var i = 0; i < arguments.length; i++) args.push(arg(arguments[i]));\n"
         "    dispatch.call(doc, new Custom('" + kCallEvent + "', {detail: stringify({call: name, args: args})}));\n"
         "  };\n"
         "}});\n"
         "try { Object.defineProperty(window, 'external', {value: external, writable: false, configurable: false}); }\n"
         "catch (e) { window.external = external; }\n"
         "})();\n";
}

std::string BridgeScript() {
  // Runs in the bridge world: the page's scripts cannot change what this script sees, and the
  // origin is that of the document this world belongs to (self.origin is "null" for sandboxed
  // and other opaque documents, where location.origin would name the URL's host).
  return std::string("(function(){\n") +
         "var handler = window.webkit.messageHandlers." + kMessageHandler + ";\n"
         "var origin = typeof self.origin === 'string' ? self.origin : window.location.origin;\n"
         "function post(message) { handler.postMessage(message); }\n"
         "function arg(a) {\n"
         "  if (a === null || typeof a !== 'object') return {};\n"
         "  if (typeof a.s === 'string') return {s: a.s};\n"
         "  if (typeof a.n === 'string') return {n: Number(a.n)};\n"
         "  if (typeof a.b === 'boolean') return {b: a.b};\n"
         "  if (a.z === 1) return {z: 1};\n"
         "  return {};\n"
         "}\n"
         "document.addEventListener('" + kCallEvent + "', function(event) {\n"
         "  var call;\n"
         "  try { call = JSON.parse(event.detail); } catch (e) { return; }\n"
         "  if (call === null || typeof call !== 'object' || typeof call.call !== 'string' || !Array.isArray(call.args)) return;\n"
         "  post({call: call.call, args: call.args.map(arg), origin: origin});\n"
         "}, true);\n"
         "if (window !== window.top) window.addEventListener('load', function() {\n"
         "  post({complete: window.location.href});\n"
         "});\n"
         "})();\n";
}

std::string FunctionCall(const std::wstring& name, const std::vector<std::wstring>& args) {
  std::string list;
  for (const std::wstring& arg : args) list += (list.empty() ? "" : ",") + JsString(arg);
  return "(function(){ var f = window[" + JsString(name) + "];\n"
         "if (typeof f !== 'function') throw new Error('no such function');\n"
         "f.apply(window, [" + list + "]); return true; })()";
}

std::wstring OriginOf(const std::wstring& url) {
  const size_t scheme = url.find(L"://");
  if (scheme == std::wstring::npos || scheme == 0) return L"null";
  size_t end = url.find_first_of(L"/?#", scheme + 3);
  if (end == std::wstring::npos) end = url.size();
  std::wstring origin = url.substr(0, end);
  // User information is not part of an origin.
  const size_t at = origin.find(L'@', scheme + 3);
  if (at != std::wstring::npos) origin.erase(scheme + 3, at + 1 - (scheme + 3));
  for (wchar_t& c : origin) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return origin;
}

}  // namespace web

std::wstring WebOrigin(const std::wstring& url) { return web::OriginOf(url); }

}  // namespace Platform
