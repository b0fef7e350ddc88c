#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

// The test main puts tests/support/desktop first on PATH: its xdg-open records every call as a
// line of bracketed arguments in $HOME/xdg-open.log.
namespace {

using Platform::Utf8ToWide;

std::string Log() { return TestEnv::Root() + "/home/xdg-open.log"; }

std::vector<std::string> Calls() {
  std::vector<std::string> lines;
  if (!TestEnv::FileExists(Log())) return lines;
  // A line still being written is not a call yet.
  std::istringstream in(TestEnv::ReadFile(Log()));
  for (std::string line; std::getline(in, line) && !in.eof();) lines.push_back(line);
  return lines;
}

// Waits for the handler's next call and returns it.
std::string NextCall(size_t before) {
  EXPECT_TRUE(TestEnv::WaitFor([&] { return Calls().size() > before; }));
  const std::vector<std::string> calls = Calls();
  return calls.size() > before ? calls[before] : std::string();
}

intptr_t Open(const std::wstring& file, const wchar_t* verb = L"open", const wchar_t* directory = nullptr) {
  return reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, verb, file.c_str(), nullptr, directory, 1 /* SW_SHOWNORMAL */));
}

TEST(KernelShell, DocumentsFoldersAndAddressesReachTheDesktopHandlerAsOneArgument) {
  const std::string docs = TestEnv::Root() + "/docs";
  const std::string quoted = docs + "/it's a \"draft\" $(x).txt";
  TestEnv::WriteFile(docs + "/report.pdf", "%PDF");
  TestEnv::WriteFile(quoted, "draft");
  TestEnv::WriteFile(docs + "/-help.txt", "not an option");
  TestEnv::WriteFile(docs + "/a b.html", "<p>");
  const std::wstring wdocs = Utf8ToWide(docs);
  struct Case {
    std::wstring file;
    const wchar_t* verb;
    const wchar_t* directory;
    std::string recorded;
  } cases[] = {
      {L"https://example.com/a?b=1&c=two words", L"open", nullptr, "[https://example.com/a?b=1&c=two words]"},
      {L"HTTP://example.com/", nullptr, nullptr, "[HTTP://example.com/]"},
      {L"mailto:ann@example.com?subject=Hi", L"", nullptr, "[mailto:ann@example.com?subject=Hi]"},
      {Utf8ToWide(docs + "/report.pdf"), L"Open", nullptr, "[" + docs + "/report.pdf]"},
      {Utf8ToWide(quoted), L"open", nullptr, "[" + quoted + "]"},
      {wdocs, L"open", nullptr, "[" + docs + "]"},
      // A relative name is taken in the given folder and handed on absolute, so a leading '-' is
      // never read as an option.
      {L"-help.txt", L"open", wdocs.c_str(), "[" + docs + "/-help.txt]"},
      {L"file://" + wdocs + L"/a%20b.html", L"open", nullptr, "[file://" + docs + "/a%20b.html]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    const size_t before = Calls().size();
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_GT(Open(c.file, c.verb, c.directory), 32);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(NextCall(before), c.recorded);
  }
}

TEST(KernelShell, WhatCannotBeOpenedFailsLikeTheShellAndStartsNothing) {
  const std::string missing = TestEnv::Root() + "/missing.txt";
  struct Case {
    std::wstring file;
    const wchar_t* verb;
    intptr_t result;
    DWORD error;
  } cases[] = {
      {Utf8ToWide(missing), L"open", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {Utf8ToWide(TestEnv::Root() + "/no/folder/file.txt"), L"open", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"file://" + Utf8ToWide(missing), L"open", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"", L"open", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"file://fileserver/share/a.txt", L"open", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {L"file://" + Utf8ToWide(TestEnv::Root()) + L"%00/missing.txt", L"open", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {L"javascript:alert(1)", L"open", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {L"kivo:login?user=a", L"open", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {L"https://example.com/", L"print", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::WideToUtf8(c.file));
    EXPECT_EQ(Open(c.file, c.verb), c.result);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A call that does reach the handler is the first and only one it saw.
  EXPECT_GT(Open(L"https://example.com/after"), 32);
  EXPECT_EQ(NextCall(0), "[https://example.com/after]");
  EXPECT_EQ(Calls().size(), 1u);
}

TEST(KernelShell, WithoutAHandlerOnPathADocumentHasNoAssociation) {
  TestEnv::WriteFile(TestEnv::Root() + "/note.txt", "note");
  const std::string saved = getenv("PATH");
  setenv("PATH", "/nonexistent", 1);
  const intptr_t result = Open(Utf8ToWide(TestEnv::Root() + "/note.txt"));
  const DWORD error = GetLastError();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(result, SE_ERR_NOASSOC);
  EXPECT_EQ(error, ERROR_NO_ASSOCIATION);
}

TEST(KernelShell, AProgramStartsWithItsParametersInItsFolderAndNoHandler) {
  const std::string folder = TestEnv::Root() + "/work";
  const std::string program = TestEnv::Root() + "/bin/record";
  TestEnv::WriteFile(folder + "/.keep", "");
  TestEnv::WriteFile(program, "#!/bin/sh\nout=\"$1\"; shift\n{ pwd; printf '[%s]' \"$@\"; } > \"$out.part\"\nmv \"$out.part\" \"$out\"\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::string out = TestEnv::Root() + "/out put";
  const std::wstring parameters = L"\"" + Utf8ToWide(out) + L"\" plain \"two words\" \"say \\\"hi\\\"\"";
  HINSTANCE result = ShellExecuteW(nullptr, L"open", Utf8ToWide(program).c_str(), parameters.c_str(),
                                   Utf8ToWide(folder).c_str(), 1 /* SW_SHOWNORMAL */);
  EXPECT_GT(reinterpret_cast<intptr_t>(result), 32);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(out); }));
  EXPECT_EQ(TestEnv::ReadFile(out), folder + "\n[plain][two words][say \"hi\"]");
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
