// A kivo: link as the loader hands it on: "<command>?<key>=<value>&...", the command and the pairs
// in key order, as the NUL-separated block of WM_COPYDATA 137 or the client's command line
// "cmd=<command>#^#<key>=<value>...".
//
// The client runs what a web page's link says, so a link is taken only when it reads plainly:
// the command and the keys letters, digits and "_" (a key "cmd" would stand for the command on
// the client's command line), values without control characters, blanks, quotes, "#" or "^" (the
// client's command line splits its pairs at those), everything of bounded length.
#pragma once

#include <map>
#include <string>

namespace KivoLoader {

const size_t kMaxLinkChars = 4096;
const size_t kMaxNameChars = 64;
const size_t kMaxValueChars = 1024;
const size_t kMaxPairs = 32;

struct LinkCommand {
  std::wstring command;
  std::map<std::wstring, std::wstring> params;  // a later pair of a key replaces the earlier one
};

// The text after "kivo:": the command up to the first "?" (leading ones skipped), then the
// "&"-separated pairs after it (empty ones skipped, one without "=" ignored). False when the
// link is not of the form above.
bool ParseLink(const std::wstring& text, LinkCommand& link);
// The command and NUL, then each key and NUL and its value and NUL, all in UTF-8.
std::string CopyDataBlock(const LinkCommand& link);
// "cmd=<command>" and "#^#<key>=<value>" for each pair, no separator at the end.
std::wstring ClientCommandLine(const LinkCommand& link);
// The text as the log may show it: the value of every "=" up to the next "&" is "***".
std::wstring MaskedValues(const std::wstring& text);

}  // namespace KivoLoader
