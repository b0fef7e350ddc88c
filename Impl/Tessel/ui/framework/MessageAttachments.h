// What a click on a message's picture, voice clip, micro-lecture or file item does, the same in
// the conversation control and in the history pages: the item's file is fetched into the user's
// Message or Files folder under a name cut to its last safe component, and once it is there it is
// opened through the desktop's handler, never started as a program.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/user/UserTypes.h"

namespace MessageAttachments {

// The local path of the item's file, empty when the element is no attachment item (its "name"
// is none of "image_%d", "voice_%d", "weike_%d", "file_%d" with a number other than 0). `packed`
// is set for a file item whose "zip" is "true" in any case.
std::wstring LocalPath(const htmlayout::dom::element& item, bool& packed);

// Starts fetching the file of the attachment item the clicked element is or lies in; the task
// reports its progress and the ready file to `notify`. False when the click was on no attachment.
bool StartFetch(HWND notify, const htmlayout::dom::element& clicked);

// A fetched file: opened with the desktop's handler (programs show their folder); voice clips and
// micro-lectures are played elsewhere, and a failed fetch has no path.
void OpenFetched(const std::wstring& path);

}  // namespace MessageAttachments
