// Whole-file transfers by FTP (and a download over HTTP where a file server offers both), on
// libcurl, driven by the caller's thread until the transfer ends. Only the file-transfer and web
// protocols are spoken, redirects are not followed, the login is never traced, an FTP session
// turns to TLS where the server offers it, and a transfer that moves less than a byte a second
// for a minute has stalled.
#pragma once

#include <functional>
#include <string>

namespace Platform {

// Sent to ftp and ftps servers only: an http or https transfer carries no login at all.
struct FtpLogin {
  std::string user = "anonymous";
  std::string password = "anonymous@";
};

// Whether `url` is an ftp or ftps address of the server written as "host" or "host:port" (port
// 21 when none is written), host compared without case.
bool IsFtpUrlOfServer(const std::wstring& url, const std::wstring& server);

// Called after every block with the bytes moved so far and the transfer's size.
using TransferProgress = std::function<void(double done, double total)>;

// Uploads the local file to `url` (ftp or ftps), making the folders of its path that are missing.
// True when the server took every byte of it.
bool FtpPutFile(const std::wstring& url, const std::wstring& localPath, const FtpLogin& login,
                const TransferProgress& progress);

// The size the server reports for `url` (ftp, ftps, http or https), 0 when it tells none.
double RemoteFileSize(const std::wstring& url, const FtpLogin& login);

// Downloads `url` (ftp, ftps, http or https) into the local file, which it creates or replaces;
// `total` is the size the server reported, which progress shows. True when the transfer ended well
// with exactly `total` bytes, or, for a server that told no size (`total` 0), with at least one
// byte read to the body's end; the file may hold part of the body otherwise.
bool FtpGetFile(const std::wstring& url, const std::wstring& localPath, double total, const FtpLogin& login,
                const TransferProgress& progress);

}  // namespace Platform
