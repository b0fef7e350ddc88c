// The URL-protocol loader: a kivo: link goes to the running client as WM_COPYDATA 137, or starts
// the client with the link's command on its command line; "-r" and "-u" register and remove the
// link protocol through "KivoCom.dll" beside the loader. Every outcome is written to the log
// (CLogHelper), never a value of a link.
#pragma once

#include <string>

#include "Tessel/KivoLoader/LinkCommand.h"

namespace KivoLoader {

// The client's hidden window, by class name and title.
extern const wchar_t kClientWindow[];
// WM_COPYDATA's dwData for a link command.
const unsigned long kCopyLinkCommand = 137;
// Tries at starting the client when the start itself fails.
const int kStartTries = 10;

// The command line (lower-cased first): empty starts the client; a "kivo:" link is handed on
// (0 delivered or started, -102 not a link of the grammar, -115 no client program, -114 it did
// not start); other text with "-" holds options (-1); anything else is -102.
int Run(const std::wstring& commandLine);
// The link after "kivo:" to the client: 0, -102, -114 or -115.
int ParseCmdParam(const std::wstring& text);
// The options of the text: "-r" registers, "-u" unregisters, others are -102; each result is
// logged. Always -1.
int CommandLine(const std::wstring& text);
// 0, -107 (no library), -108 (no function) or -117 (the library failed).
int URLRigister();
int URLUnRigister();
// The client beside the loader with `parameters` as its one argument (none when empty): 0, -115
// when the program is missing, -114 when it did not start.
int StartClient(const std::wstring& parameters);

}  // namespace KivoLoader
