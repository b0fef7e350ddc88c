#include "StandInOffice.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <sstream>

#include "Platform/kernel/CodePages.h"
#include "Platform/office/Office.h"
#include "support/TestSupport.h"

namespace {

const char kConvertScript[] =
    "out=; format=; prev=; last=\n"
    "for a in \"$@\"; do\n"
    "  [ \"$prev\" = --outdir ] && out=$a\n"
    "  [ \"$prev\" = --convert-to ] && format=$a\n"
    "  prev=$a; last=$a\n"
    "done\n"
    "name=${last##*/}\n"
    "echo converted > \"$out${name%.*}.$format\"\n";

const char kHangScript[] =
    "echo $$ >> pids\n"
    "sleep 600 &\n"
    "echo $! >> pids\n"
    "wait\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

StandInOffice::StandInOffice(Kind kind) {
  static int made = 0;
  folder_ = TestEnv::Root() + "/stand-in-" + std::to_string(++made);
  const std::string script = folder_ + "/soffice";
  std::string body = "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '--end--'; } >> '" + folder_ +
         "/runs'\n";
  // A hanging run writes its process ids beside the script, whatever folder it runs in.
  body += kind == kConverts ? std::string(kConvertScript) : "cd '" + folder_ + "'\n" + kHangScript;
  TestEnv::WriteFile(script, body);
  chmod(script.c_str(), 0700);
  Platform::office::SetOfficeProgram(Platform::Utf8ToWide(script));
}

StandInOffice::~StandInOffice() { Platform::office::SetOfficeProgram(L""); }

std::vector<std::vector<std::string>> StandInOffice::Runs() const {
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : Lines(TestEnv::ReadFile(folder_ + "/runs"))) {
    if (line == "--end--") runs.emplace_back();
    else runs.back().push_back(line);
  }
  runs.pop_back();
  return runs;
}

std::vector<int> StandInOffice::Pids() const {
  std::vector<int> pids;
  for (const std::string& line : Lines(TestEnv::ReadFile(folder_ + "/pids"))) pids.push_back(std::stoi(line));
  return pids;
}

bool ProcessGone(int pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  const std::string stat = TestEnv::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
}
