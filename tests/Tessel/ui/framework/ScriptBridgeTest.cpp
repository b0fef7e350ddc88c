// The script bridge as a page's calls reach it: method names, arguments and origins in, the
// UrlCommand events the core offers to its frames out.
#include <gtest/gtest.h>

#include "Common/ConfigMgr.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/SystemHosts.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/NVWebExternal.h"
#include "WebCoreFixture.h"
#include "support/TestSupport.h"

namespace {

using Platform::WebValue;
using WebCoreTest::Command;

const std::wstring kSystem = L"http://127.0.0.1:8123";
const std::wstring kOther = L"http://localhost:8123";

WebValue Text(const std::wstring& text) {
  WebValue v;
  v.kind = WebValue::kString;
  v.text = text;
  return v;
}

WebValue Number(double n) {
  WebValue v;
  v.kind = WebValue::kNumber;
  v.number = n;
  return v;
}

class ScriptBridge : public ::testing::Test {
 protected:
  void Call(const std::wstring& name, const std::vector<WebValue>& args, const std::wstring& origin = kSystem) {
    bridge.ExternalCall(name, args, Platform::WebCaller{origin, origin});
  }
  std::vector<Command> Delivered(size_t count) {
    TestEnv::WaitFor([&] {
      WebCoreTest::WebCore::Pump();
      return web.Commands().size() >= count;
    });
    return web.Commands();
  }

  WebCoreTest::WebCore web{kSystem};
  NVWebExternal bridge;
};

TEST_F(ScriptBridge, EachCallBecomesItsCommandInTheOrderOfTheCalls) {
  Call(L"AddFriend", {Text(L"f@x.cn")});
  Call(L"resize", {Text(L"300"), Text(L"400")});
  Call(L"ShowSharedFile", {Number(1), Text(L"/a.doc")});
  Call(L"ShowSharedFile", {Number(0), Text(L"/b.doc")});
  Call(L"kivologoff", {Text(L"extra")});
  Call(L"validate_ex", {Text(L"t1"), Text(L"u2")});
  Call(L"nosuchmethod", {Text(L"x")});
  Call(L"joinmeet", {});  // too few arguments: nothing
  Call(L"publishmicrocourse", {Text(L"soap"), Text(L"p"), Text(L"ignored")});
  Call(L"KIVOEXIT", {});
  const std::vector<Command> expected = {
      {L"doaddfriend", {{L"frdemail", L"f@x.cn"}, {L"origin", kSystem}}},
      {L"resize", {{L"width", L"400"}, {L"height", L"300"}, {L"origin", kSystem}}},
      {L"shareurl", {{L"url", L"/a.doc"}, {L"origin", kSystem}}},
      {L"sharefile", {{L"url", L"/b.doc"}, {L"origin", kSystem}}},
      {L"logoff", {{L"origin", kSystem}}},
      {L"validate_ex", {{L"uid", L"u2"}, {L"token", L"t1"}, {L"origin", kSystem}}},
      {L"publishcourse", {{L"soap", L"p"}, {L"param", L"ignored"}, {L"origin", kSystem}}},
      {L"kivoexit", {{L"origin", kSystem}}},
  };
  EXPECT_EQ(Delivered(expected.size()), expected);
}

TEST_F(ScriptBridge, ProgramsAndLocalFilesAreTakenOnlyFromTheSystemsPages) {
  Call(L"exec", {Text(L"/bin/evil")}, kOther);
  Call(L"sharelocal", {Text(L"/home/u/secret")}, kOther);
  Call(L"sharefile", {Text(L"/home/u/secret")}, kOther);
  Call(L"ShowSharedFile", {Number(0), Text(L"/home/u/secret")}, kOther);
  bridge.ExternalCall(L"exec", {Text(L"/bin/framed")}, Platform::WebCaller{kSystem, kOther});  // a forged frame origin
  Call(L"shareurl", {Text(L"http://x/")}, kOther);  // not a local file: taken, with its origin
  Call(L"exec", {Text(L"/bin/tool")});
  const std::vector<Command> expected = {
      {L"shareurl", {{L"url", L"http://x/"}, {L"origin", kOther}}},
      {L"exec", {{L"path", L"/bin/tool"}, {L"origin", kSystem}}},
  };
  EXPECT_EQ(Delivered(expected.size()), expected);
}

TEST_F(ScriptBridge, NamesAreLookedUpWithoutCaseAndUnknownOnesFail) {
  DISPID id = -1;
  EXPECT_EQ(bridge.GetIDsOfNames(L"ADDFRIEND", &id), S_OK);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(bridge.GetIDsOfNames(L"validate_ex", &id), S_OK);
  EXPECT_EQ(id, 23);
  EXPECT_EQ(bridge.GetIDsOfNames(L"eval", &id), E_FAIL);
  EXPECT_EQ(bridge.Invoke(24, {}, Platform::WebCaller{kSystem, kSystem}), E_FAIL);
  EXPECT_EQ(bridge.Invoke(1, {}, Platform::WebCaller{kSystem, kSystem}), S_OK);
  EXPECT_EQ(bridge.ExternalNames().size(), 24u);
}

TEST_F(ScriptBridge, SecretsAreFilledOnlyIntoTheSystemsAddresses) {
  EXPECT_TRUE(IsSystemUrl(kSystem + L"/any/page"));
  EXPECT_FALSE(IsSystemUrl(kOther + L"/any/page"));
  EXPECT_FALSE(IsSystemUrl(L"http://127.0.0.1:8124/"));
  std::wstring foreign = kOther + L"/p?pwd=%pwd%&t=%token%";
  CTools::ExpandUrl(foreign);
  EXPECT_EQ(foreign.substr(0, foreign.find(L"&tid=")), kOther + L"/p?pwd=&t=");
}

}  // namespace

namespace {

// Logins and secrets go only to the system's own pages over https (plain http on loopback counts
// here, by the tests' setting), the top document's as well as the calling frame's.
class WebLoginTrust : public ScriptBridge {
 protected:
  void SetUp() override {
    GetAppConfig()->SetString(L"url", L"plain_portal", L"http://portal.system.test/in");
    GetAppConfig()->SetString(L"url", L"secure_portal", L"https://portal.system.test/in");
    web.core->TakeCredential(LoginCredential{L"lin", L"s3cret"});
  }
  void TearDown() override {
    GetAppConfig()->SetString(L"url", L"plain_portal", L"");
    GetAppConfig()->SetString(L"url", L"secure_portal", L"");
  }
  static std::wstring Expanded(std::wstring url) {
    CTools::ExpandUrl(url);
    return url.substr(0, url.find(L"&tid="));
  }
};

TEST_F(WebLoginTrust, PasswordAndTokenGoOnlyIntoHttpsAddressesOfTheSystem) {
  const std::wstring password = web.core->GetPassword();
  ASSERT_FALSE(password.empty());
  EXPECT_TRUE(IsSystemUrl(L"http://portal.system.test/x"));
  EXPECT_FALSE(IsSecureSystemUrl(L"http://portal.system.test/x"));
  EXPECT_TRUE(IsSecureSystemUrl(L"https://portal.system.test/x"));
  EXPECT_EQ(Expanded(L"http://portal.system.test/in?p=%pwd%"), L"http://portal.system.test/in?p=");
  EXPECT_EQ(Expanded(L"https://portal.system.test/in?p=%pwd%"), L"https://portal.system.test/in?p=" + password);
  EXPECT_EQ(Expanded(L"https://portal.other.test/in?p=%pwd%"), L"https://portal.other.test/in?p=");
}

TEST_F(WebLoginTrust, ALoginAskedForInsideAForeignTopDocumentIsIgnored) {
  bridge.ExternalCall(L"validate_ex", {Text(L"t1"), Text(L"u2")}, Platform::WebCaller{kSystem, kOther});
  bridge.ExternalCall(L"validate", {Text(L"77")}, Platform::WebCaller{kSystem, L"https://portal.other.test"});
  bridge.ExternalCall(L"validate_ex", {Text(L"t1"), Text(L"u2")},
                      Platform::WebCaller{L"http://portal.system.test", L"http://portal.system.test"});
  Call(L"validate", {Text(L"77")});  // the system's own page, alone: taken
  const std::vector<Command> expected = {{L"validate", {{L"param", L"77"}, {L"origin", kSystem}}}};
  EXPECT_EQ(Delivered(expected.size()), expected);
}

}  // namespace
