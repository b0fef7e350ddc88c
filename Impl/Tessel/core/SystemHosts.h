// The system's own web origins: those of the URL templates in the client's own configuration
// files (sections "url" and "im", "%domain%" standing for the default login domain), never those
// of a downloaded settings document. Only their pages are given the
// user's secrets and may ask the client to start programs or share local files.
#pragma once

#include <string>

// `origin` as "scheme://host[:port]".
bool IsSystemOrigin(const std::wstring& origin);
// The origin of the URL is one of the system's.
bool IsSystemUrl(const std::wstring& url);

// An origin that secrets may travel to: https; plain http only to a test server on loopback, and
// only while the client's own files set [config] "loopback_http" to "true" (the tests do).
bool IsSecureOrigin(const std::wstring& origin);
bool IsSecureUrl(const std::wstring& url);
// One of the system's origins over a secure link: where the user's password, token and login go.
bool IsSecureSystemOrigin(const std::wstring& origin);
bool IsSecureSystemUrl(const std::wstring& url);
