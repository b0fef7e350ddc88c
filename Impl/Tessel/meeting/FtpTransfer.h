// Files between members travel through the meeting's file server: uploaded by FTP under a fresh
// unique name into a folder per day, fetched into the temporary folder. The login is the
// configuration's [ftp] user and password (an anonymous login by default); neither is ever logged.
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

// The URL's file (ftp, ftps, http or https) as "<temp folder><file name of the URL>": a non-empty
// file already there is returned without any request; otherwise it is downloaded there. Empty on
// failure, and then nothing is left at that path.
std::wstring FtpDownloadFile(const wchar_t* url, FtpProgress progress, void* context);
