// Pages the main window and its tab strip open: in the default browser, or in the client's web
// window owned by the open main frame. Links of page items come from downloaded documents, so
// only web addresses are followed: the desktop's handler would open any scheme (files, programs).
#pragma once

#include <string>

namespace WebLinks {

// The address expanded as a URL template for the logged-in user; an empty one opens nothing.
void OpenInWebWindow(std::wstring url);
// A page item's link: only an http or https address opens.
void FollowInBrowser(const wchar_t* url);
void FollowInWebWindow(const wchar_t* url);

}  // namespace WebLinks
