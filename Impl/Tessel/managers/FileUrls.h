// Addresses of the files that the file tasks fetch and share. A file named in another user's
// message is fetched only from a host over http, https or ftp, never read from this computer, and
// its address is never filled with the user's secrets.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

struct FileUrl {
  std::wstring scheme;  // lower case
  std::wstring host;    // lower case, without the port
  WORD port = 0;        // the written port, or the scheme's default
  bool portWritten = false;
  std::wstring path;    // from its first slash on, as written
};

// False unless the address names a host and a path over http, https or ftp.
bool ParseFileUrl(const std::wstring& text, FileUrl& url);
// The web form of a file-server address: ftp becomes http and its default port (21, written or
// not) the web's own; the host, any other port and the path, in its case, stay. Empty when the
// address is not one to fetch.
std::wstring WebFormOfUrl(const std::wstring& text);
// The file server's file under `scheme`: the server's port is written unless it is FTP's standard
// one, so an address of a server on port 21 stays as members' clients have always read it.
std::wstring FileServerForm(FileUrl url, const std::wstring& scheme);
std::wstring FormatUrl(const FileUrl& url);
