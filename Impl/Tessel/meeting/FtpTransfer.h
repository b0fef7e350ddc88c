// Files between members travel through the meeting's file server: uploaded by FTP under a fresh
// unique name into a folder per day, fetched into the temporary folder. The configuration's [ftp]
// user and password are sent only to the configured file server ([domain] file) over ftp or ftps;
// every other server gets the anonymous login, a web server none. Neither is ever logged.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

// Called after every block with the bytes moved so far and the transfer's size.
typedef void (*FtpProgress)(double done, double total, void* context);

// "ftp://<server>/uploaddatadir/<yyyy>-<mm>-<dd>/<GUID>.<ext>" of the uploaded file (the day's
// folder is created when missing); empty on failure. `date` stands for today's local date when
// null.
std::wstring FtpUploadFile(const wchar_t* server, const wchar_t* localPath, FtpProgress progress, void* context,
                           const SYSTEMTIME* date = nullptr);

// The URL's file (ftp, ftps, http or https) as "<temp folder><file name of the URL>": a file
// already there of the size the server reports is returned without a transfer; otherwise the file
// is downloaded there, and only a transfer of that whole size counts. A server that tells no size
// sends the file to the end of its body, and no copy from before is reused for it. Empty on
// failure (an empty body too), and then nothing new is left at that path.
std::wstring FtpDownloadFile(const wchar_t* url, FtpProgress progress, void* context);
