// Whole-file transfers by FTP (and a download over HTTP where a file server offers both), on
// libcurl, driven by the caller's thread until the transfer ends. Only the file-transfer and web
// protocols are spoken, redirects are not followed, the login is never traced, and a transfer that
// moves less than a byte a second for a minute has stalled.
#pragma once

#include <functional>
#include <string>

namespace Platform {

struct FtpLogin {
  std::string user = "anonymous";
  std::string password = "anonymous@";
};

// Called after every block with the bytes moved so far and the transfer's size.
using TransferProgress = std::function<void(double done, double total)>;

// Uploads the local file to `url` (ftp or ftps), making the folders of its path that are missing.
// True when the server took every byte of it.
bool FtpPutFile(const std::wstring& url, const std::wstring& localPath, const FtpLogin& login,
                const TransferProgress& progress);

// The size the server reports for `url` (ftp, ftps, http or https), 0 when it tells none.
double RemoteFileSize(const std::wstring& url, const FtpLogin& login);

// Downloads `url` (ftp, ftps, http or https) into the local file, which it creates or replaces;
// `total` is what progress reports as the size. True when the transfer ended well and moved bytes;
// the file may hold part of the body otherwise.
bool FtpGetFile(const std::wstring& url, const std::wstring& localPath, double total, const FtpLogin& login,
                const TransferProgress& progress);

}  // namespace Platform
