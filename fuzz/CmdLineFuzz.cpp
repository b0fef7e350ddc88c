// Command lines and links as another program or a web page hands them over. Promises: the parse
// serialises, a second parse of the same text gives the same entries, and the text masked for the
// log parses without a password or token value.
#include "Common/CmdLine.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"

namespace {

bool IsSecretKey(const std::wstring& key) { return key == L"password" || key == L"pwd" || key == L"token"; }

}  // namespace

TESSEL_FUZZ_TARGET(CmdLine) {
  const std::wstring text = Platform::Utf8ToWide(Fuzz::Bytes(data, size));
  CCmdLine line;
  const int count = line.Parse(text);
  FUZZ_CHECK(count <= 0 || static_cast<size_t>(count) == line.Count());
  line.Serialize();
  CCmdLine again;
  again.Parse(text);
  FUZZ_CHECK(again.GetParams() == line.GetParams());

  CCmdLine masked;
  masked.Parse(MaskCommandSecrets(text));
  for (const auto& entry : masked.GetParams()) {
    if (IsSecretKey(entry.first)) FUZZ_CHECK(entry.second.empty() || entry.second == L"***");
  }
  return 0;
}

TESSEL_FUZZ_SEEDS(CmdLine) {
  CCmdLine hashList;
  hashList.SetValue(L"cmd", L"dologin");
  hashList.SetValue(L"user", L"bob");
  hashList.SetValue(L"password", L"s3cret");
  std::string list = "cmd=dologin";
  for (const auto& entry : hashList.GetParams()) {
    if (entry.first != L"cmd") list += "#^#" + Platform::WideToUtf8(entry.first + L"=" + entry.second);
  }
  return {list,
          "kivo:dologin?user=bob&password=s3cret&domain=a.test",
          "wk:open?id=5&token=abc",
          "dadu:x:=?pwd=s3cret",
          "--x=1 kivo:dologin?password=s3cret",
          "\"cmd=go#^#token=abc\"",
          "-silent"};
}
