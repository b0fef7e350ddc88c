// Where the updater works and what the installation tells it. The updater lives in a folder
// beside the client's, named as the client's with "Tessel" as "Updrift" (Tessel/Updater.h); the
// folder holding both is the installation folder that updates land in. What decides whom the
// updater trusts comes only from the client's installed KivoApp.cfg, never from a file the user
// writes.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

namespace Updrift {

struct UpdateSettings {
  // [update] server: the server-list address the client passes; only its https host and port count.
  std::wstring server;
  // [update] publickey: the Ed25519 key that signs manifests and lists, in Base64 (the key's 32
  // bytes, or its DER form as a PEM file's body holds it). Empty: nothing is ever applied.
  std::wstring publicKey;
  // [update] cafile: the certificate authorities of the update server in place of the system's.
  std::wstring caFile;
  // [update] downloadpage: opened after a failure when the person agrees; empty opens nothing.
  std::wstring downloadPage;
  // [update] maxfilesize: no download or unpacked file grows beyond this many bytes.
  DWORD maxFileBytes = kDefaultMaxFileBytes;

  static constexpr DWORD kDefaultMaxFileBytes = 512u * 1024u * 1024u;
};

// The updater's folder (its program's), the client's beside it, and the folder holding the
// updater's; each with a trailing separator.
std::wstring UpdaterFolder();
std::wstring ClientFolder();
std::wstring InstallFolder();
// The client's KivoApp.cfg read afresh; defaults where it is missing.
UpdateSettings ReadInstalledSettings();

// Documents/Quarne/0/Temp/ (downloads), Documents/Quarne/0/KivoUpdate/ (staged files), made
// when missing.
std::wstring TempFolder();
std::wstring StagingFolder();
// A fresh name for a downloaded document (server list, manifest): "WQPD-<ticks>.tmp".
std::wstring DocumentDownloadFile();

}  // namespace Updrift
