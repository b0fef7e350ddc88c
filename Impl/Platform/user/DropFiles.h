// Files dropped on a window. A window that accepts them (DragAcceptFiles) gets WM_DROPFILES,
// posted, with a drop handle whose paths DragQueryFileW reads; its handler frees it with
// DragFinish. A drop on a window that does not accept files goes to its nearest ancestor that
// does. With a display, file URIs dragged from another program onto a window become such a
// drop; tests drop files with Platform::DropFiles.
#pragma once

#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

struct HDROP__;
typedef HDROP__* HDROP;

void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: the number of files. Otherwise the length of that path, which is
// copied into `buffer` (cut to `size` - 1 characters) when there is one.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// Where the drop was, in the client coordinates of the window that got it.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

namespace Platform {

// Posts WM_DROPFILES with the paths to `window` or its nearest accepting ancestor, the point
// given in `window`'s client coordinates; false when none accepts files.
bool DropFiles(HWND window, const std::vector<std::wstring>& paths, POINT point);

}  // namespace Platform
