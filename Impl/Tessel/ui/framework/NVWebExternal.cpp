#include "Tessel/ui/framework/NVWebExternal.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

namespace {

// A parameter's value: the last argument, or the one before it.
enum Source { kLast, kFirst };

struct Param {
  const wchar_t* name;
  Source from;
};

// Whose pages a method is taken from: the calling document's and the top document's both.
enum Trust {
  kAnyPage,
  kSystemPage,        // starts a program or hands out a local file
  kSecureSystemPage,  // logs a user in: the system's pages over https only
};

struct Method {
  const wchar_t* name;
  size_t needed;
  const wchar_t* command;
  std::vector<Param> params;
  Trust trust;
};

const std::vector<Method>& Methods() {
  static const std::vector<Method> methods = {
      {L"addfriend", 1, L"doaddfriend", {{L"frdemail", kLast}}, kAnyPage},
      {L"joinmeet", 1, L"dojoinconf", {{L"confid", kLast}}, kAnyPage},
      {L"sharefile", 1, L"sharefile", {{L"url", kLast}}, kSystemPage},
      {L"shareurl", 1, L"shareurl", {{L"url", kLast}}, kAnyPage},
      {L"sharelocal", 1, L"sharelocal", {{L"file", kLast}}, kSystemPage},
      {L"pagexml", 1, L"pagexml", {{L"xml", kLast}}, kAnyPage},
      {L"kivopopurl", 1, L"popurl", {{L"url", kLast}}, kAnyPage},
      {L"kivofriendinfo", 1, L"friendinfo", {{L"email", kLast}}, kAnyPage},
      {L"drawfile", 1, L"drawfile", {{L"file", kLast}}, kAnyPage},
      {L"drawweb", 1, L"drawweb", {{L"url", kLast}}, kAnyPage},
      {L"ShowSharedFile", 2, L"shareurl", {{L"url", kLast}}, kAnyPage},
      {L"kivoexit", 0, L"kivoexit", {}, kAnyPage},
      {L"kivologoff", 0, L"logoff", {}, kAnyPage},
      {L"exec", 1, L"exec", {{L"path", kLast}}, kSystemPage},
      {L"popup", 1, L"popup", {{L"url", kLast}}, kAnyPage},
      {L"showkivo", 0, L"showkivo", {}, kAnyPage},
      {L"newgroup", 0, L"newgroup", {}, kAnyPage},
      {L"uploadmicrocourse", 1, L"uploadcourse", {{L"param", kLast}}, kAnyPage},
      {L"closeframe", 1, L"closeframe", {{L"param", kLast}}, kAnyPage},
      {L"resize", 2, L"resize", {{L"width", kLast}, {L"height", kFirst}}, kAnyPage},
      {L"fullscreen", 0, L"fullscreen", {}, kAnyPage},
      {L"validate", 1, L"validate", {{L"param", kLast}}, kSecureSystemPage},
      {L"publishmicrocourse", 2, L"publishcourse", {{L"soap", kFirst}, {L"param", kLast}}, kAnyPage},
      {L"validate_ex", 2, L"validate_ex", {{L"uid", kLast}, {L"token", kFirst}}, kSecureSystemPage},
  };
  return methods;
}
const DISPID kShowSharedFile = 10;

bool Trusted(Trust trust, const Platform::WebCaller& caller) {
  switch (trust) {
    case kSystemPage:
      return IsSystemOrigin(caller.origin) && IsSystemOrigin(caller.topOrigin);
    case kSecureSystemPage:
      return IsSecureSystemOrigin(caller.origin) && IsSecureSystemOrigin(caller.topOrigin);
    default:
      return true;
  }
}

// Only strings are text; a number is written in decimal, anything else is empty.
std::wstring TextOf(const Platform::WebValue& value) {
  switch (value.kind) {
    case Platform::WebValue::kString:
      return value.text;
    case Platform::WebValue::kNumber:
      if (value.number == std::floor(value.number) && std::fabs(value.number) < 1e15) {
        return std::to_wstring(static_cast<long long>(value.number));
      }
      return std::to_wstring(value.number);
    default:
      return std::wstring();
  }
}

// The argument read as a 32-bit integer: a number, true, or a text of digits.
int IntOf(const Platform::WebValue& value) {
  switch (value.kind) {
    case Platform::WebValue::kNumber:
      return static_cast<int>(value.number);
    case Platform::WebValue::kBool:
      return value.flag ? 1 : 0;
    case Platform::WebValue::kString:
      return TextToInt(value.text);
    default:
      return 0;
  }
}

}  // namespace

HRESULT NVWebExternal::GetIDsOfNames(const wchar_t* name, DISPID* id) const {
  if (!name || !id) return E_FAIL;
  const auto& methods = Methods();
  for (size_t i = 0; i < methods.size(); ++i) {
    if (!SameTextNoCase(name, methods[i].name)) continue;
    *id = static_cast<DISPID>(i);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT NVWebExternal::Invoke(DISPID id, const std::vector<Platform::WebValue>& args,
                              const Platform::WebCaller& caller) {
  const auto& methods = Methods();
  if (id < 0 || static_cast<size_t>(id) >= methods.size()) return E_FAIL;
  const Method& method = methods[static_cast<size_t>(id)];
  if (args.size() < method.needed) return S_OK;
  std::wstring command = method.command;
  if (id == kShowSharedFile && IntOf(args[args.size() - 2]) == 0) command = L"sharefile";
  const Trust trust = command == L"sharefile" && method.trust == kAnyPage ? kSystemPage : method.trust;
  // A page of someone else's must not start programs, take the user's files or log anyone in.
  if (!Trusted(trust, caller)) return S_OK;
  auto event = boost::make_shared<UI::UrlCommandT<UI::UiData>>();
  event->command = command;
  for (const Param& param : method.params) {
    UI::UrlCommandParamT<SmartData::IData> pair;
    pair.name = param.name;
    pair.value = TextOf(param.from == kLast ? args[args.size() - 1] : args[args.size() - 2]);
    event->params.push_back(pair);
  }
  if (browser_) {
    UI::UrlCommandParamT<SmartData::IData> browser;
    browser.name = L"browser";
    browser.value = BrowserWindowText(browser_);
    event->params.push_back(browser);
  }
  UI::UrlCommandParamT<SmartData::IData> origin;
  origin.name = L"origin";
  origin.value = caller.origin;
  event->params.push_back(origin);
  Tessel::Instance()->PostDataToSelf(event);
  return S_OK;
}

std::vector<std::wstring> NVWebExternal::ExternalNames() const {
  std::vector<std::wstring> names;
  for (const Method& method : Methods()) names.push_back(method.name);
  return names;
}

void NVWebExternal::ExternalCall(const std::wstring& name, const std::vector<Platform::WebValue>& args,
                                 const Platform::WebCaller& caller) {
  DISPID id = -1;
  if (GetIDsOfNames(name.c_str(), &id) == S_OK) Invoke(id, args, caller);
}

std::wstring BrowserWindowText(HWND window) { return std::to_wstring(reinterpret_cast<uintptr_t>(window)); }
