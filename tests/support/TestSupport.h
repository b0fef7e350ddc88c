// What every test program shares: a private folder per program that HOME, the XDG folders and
// TMPDIR point at, the build's folders, and a bounded wait for things other threads do.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TestEnv {

// Makes the fresh folder of this program and points HOME, the XDG folders and TMPDIR at it (and
// the desktop handler at the recording stand-in, with no display); the cleanup removes it.
void PrepareEnvironment();
// The same in a folder the caller gives (made when missing), which CleanupEnvironment keeps: a
// program started again with it finds its home as it left it.
void PrepareEnvironment(const std::string& root);
void CleanupEnvironment();

// The fresh temporary folder of this test program (no trailing '/').
const std::string& Root();
// build/bin: the runnable program folder.
std::string BinDir();
// The folder of the test programs (build/tests).
std::string TestBinDir();
std::string SourceDir();

// Polls pred until it holds or `realTimeoutMs` of real time passed; the bound only keeps a broken
// test from hanging, it is not what the test checks.
bool WaitFor(const std::function<bool()>& pred, int realTimeoutMs = 20000);

// What a program prints on its standard output, its name looked up on PATH; `succeeded`, when
// given, tells whether it started and ended with 0.
std::string Output(const std::vector<std::string>& args, bool* succeeded = nullptr);

// A program run to its end with what it wrote to its standard output and error, apart.
struct Ran {
  int exitCode = -1;  // -1 when it did not start or did not exit by itself
  std::string out;
  std::string err;
};
Ran Run(const std::vector<std::string>& args);

// Writes a whole file, creating its folder.
void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace TestEnv

// A field of a packed wire header by value: the assertion macros take their arguments by
// reference, which a packed field cannot give where it is misaligned.
template <class T>
T Unpacked(T value) {
  return value;
}
