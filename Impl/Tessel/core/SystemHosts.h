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
