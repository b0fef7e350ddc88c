// The display: top-level windows shown on a screen through GTK 3. The first thread that shows a
// top-level window while a display can be opened (gtk_init_check) becomes the display's thread:
// its shown top-level windows are GtkWindows without system decoration whose content the
// windows paint (Paint.h), mouse and keys become their window messages, and its message queue
// waits in GLib's main loop (woken through an eventfd that PostMessageW writes from any thread).
// Every GTK call is made on that thread; changes asked from other threads are handed to it.
// Without a display everything stays headless: windows exist, answer and render to PNG.
#pragma once

#include <functional>
#include <string>

#include "Platform/user/UserTypes.h"

namespace Platform {

// Whether this process shows its windows on a display.
bool HasDisplay();
// Whether the calling thread is the display's, the one that may call GTK.
bool IsDisplayThread();
// Makes the calling thread the display's when no thread is yet; false without a display or when
// another thread has it.
bool OpenDisplay();
// The primary monitor's rectangle and work area, on the display's thread of a process that shows
// its windows on a display (opening it, from a program that was given one, when no thread has it
// yet); false headless, where the window layer's own screen stands in.
bool GetDisplayArea(RECT* screen, RECT* work);
// Display's thread only: where the pointer is on the screen, wherever it points (over a window
// of another program too); false elsewhere.
bool GetDisplayPointer(POINT* point);
// Display's thread only: moves the pointer there; false elsewhere.
bool WarpDisplayPointer(POINT point);
// The display's thread is blocked in GLib waiting for work (tells a test that nothing but a
// wake-up can end the wait).
bool DisplayIsWaiting();
// Runs `check` on the display's thread whenever its loop is about to wait, so a layer above can
// repaint what changed without being told.
void AddDisplayIdleCheck(void (*check)());
// What a layer above answers to the display's query for tests (DisplayQuery.h): the screen box of
// the first shown element of `window`'s pages that matches `selector`, and its text, as "<x> <y>
// <width> <height> <text>", or empty for none. Called on the display's thread.
typedef std::string (*DisplayQueryAnswer)(HWND window, const std::string& selector);
void SetDisplayQueryAnswer(DisplayQueryAnswer answer);

namespace user {

// Marks the WM_KEYDOWN and WM_KEYUP that come from the keyboard: the display posts their
// characters itself, so TranslateMessage leaves them alone (a bit Windows reserves).
const LPARAM kDisplayKeyFlag = LPARAM(1) << 25;

// Runs `call` on the display's thread: at once when called there, else from its loop, which runs
// whenever that thread's queue waits (in GetMessageW, while a message it sent to another thread
// is handled, in a modal loop). From any thread; false without a display or once the display's
// thread has ended.
bool CallOnDisplay(std::function<void()> call);
// A window's record changed (shown, hidden, moved, sized, retitled): its native window follows.
// From any thread.
void SyncDisplay(HWND window);
// Display's thread only: the GtkWindow that shows the window's top-level window, null while it
// shows on no screen.
void* NativeWindowOf(HWND window);
// A window is destroyed: its native window goes with it.
void DropDisplay(HWND window);
// Display's thread: returns once the X server has taken the hidden top-level window off the
// screen (its unmap came back) and our windows it uncovered have drawn again; false when it still
// shows after a bound of two seconds. At once (true) headless, off the display's thread, and for a
// window that shows on no screen.
bool WaitUntilOffScreen(HWND window);
// Display's thread only: the desktop moves (HTCAPTION) or sizes (a border code) the shown
// top-level window while the main button stays down; false when it does not.
bool BeginDisplayDrag(HWND window, int hit, POINT screen);
// The top-level window is raised and given the input focus by the desktop. From any thread.
void PresentDisplay(HWND window);
// The window (or a child) needs painting again.
void InvalidateDisplay(HWND window);
// Display's thread only: the child window shows `widget` (a GtkWidget) at its place in its
// top-level window, shown and hidden with it; the display keeps a reference until the window is
// destroyed or hosts another widget.
void HostForeignWidget(HWND child, void* widget);
// Display's thread only: the X window that shows `window`'s top-level window, to hold another
// program's X window `foreign`, which is put in this process's save-set so that it goes back to
// the screen should the process end while it holds it; 0 while it shows on no X screen.
unsigned long HoldInDisplay(HWND window, unsigned long foreign);
// Display's thread only: a picture (PNG, SVG or any format GDK reads) as a GdkPixbuf reference
// of the caller's; null when it cannot be read.
void* DisplayPicture(const std::string& bytes);
// The current cursor (Cursor.h) shows on the display's windows. From any thread.
void ShowDisplayCursor();
// Display's thread only: a display cursor (a reference of the caller's) for a system cursor's
// IDC_ number, else for a picture with its hot spot, else a blank one; null when none can be made.
void* MakeDisplayCursor(WORD systemId, const std::string& picture, POINT hotSpot);
void* RefDisplayCursor(void* cursor);
// Gives up a reference of a display cursor, on the display's thread. From any thread.
void DropDisplayCursor(void* cursor);
// Display's thread only: the pointer belongs to the window's shown top-level window wherever it
// goes on the screen, until the grab is given up.
void GrabDisplayPointer(HWND window);
void UngrabDisplayPointer();

}  // namespace user
}  // namespace Platform
