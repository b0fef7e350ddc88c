// Types and numbers of the HTML layout engine as the client's windows use them: element handles,
// result codes, element states, event groups and codes with their parameter records, and the
// notifications the engine sends to its host window.
#pragma once

#include "Platform/htmlayout/Value.h"
#include "Platform/kernel/WinTypes.h"
#include "Platform/user/Messages.h"
#include "Platform/user/UserTypes.h"

typedef void* HELEMENT;
typedef const BYTE* LPCBYTE;

// Results of the element functions.
enum HLDOM_RESULT {
  HLDOM_OK = 0,
  HLDOM_INVALID_HWND = 1,
  HLDOM_INVALID_HANDLE = 2,   // no element, or an element deleted from its document
  HLDOM_PASSIVE_HANDLE = 3,   // the element is in no window's document
  HLDOM_INVALID_PARAMETER = 4,
  HLDOM_OPERATION_FAILED = 5,
  HLDOM_OK_NOT_HANDLED = -1,
};

// Element states.
enum ELEMENT_STATE_BITS : UINT {
  STATE_LINK = 0x00000001,
  STATE_HOVER = 0x00000002,
  STATE_ACTIVE = 0x00000004,
  STATE_FOCUS = 0x00000008,
  STATE_VISITED = 0x00000010,
  STATE_CURRENT = 0x00000020,
  STATE_CHECKED = 0x00000040,
  STATE_DISABLED = 0x00000080,
  STATE_READONLY = 0x00000100,
  STATE_EXPANDED = 0x00000200,
  STATE_COLLAPSED = 0x00000400,
  STATE_INCOMPLETE = 0x00000800,
  STATE_ANIMATING = 0x00001000,
  STATE_FOCUSABLE = 0x00002000,
  STATE_ANCHOR = 0x00004000,
  STATE_SYNTHETIC = 0x00008000,
  STATE_OWNS_POPUP = 0x00010000,
  STATE_TABFOCUS = 0x00020000,
  STATE_EMPTY = 0x00040000,
  STATE_BUSY = 0x00080000,
  STATE_DRAG_OVER = 0x00100000,
  STATE_DROP_TARGET = 0x00200000,
  STATE_MOVING = 0x00400000,
  STATE_COPYING = 0x00800000,
  STATE_DRAG_SOURCE = 0x01000000,
  STATE_DROP_MARKER = 0x02000000,
  STATE_PRESSED = 0x04000000,
  STATE_POPUP = 0x08000000,
  STATE_IS_LTR = 0x10000000,
  STATE_IS_RTL = 0x20000000,
};

// Where SetElementHtml puts the markup.
enum SET_ELEMENT_HTML {
  SIH_REPLACE_CONTENT = 0,
  SIH_INSERT_AT_START = 1,
  SIH_APPEND_AFTER_LAST = 2,
  SOH_REPLACE = 3,
  SOH_INSERT_BEFORE = 4,
  SOH_INSERT_AFTER = 5,
};

// Areas of GetElementLocation: a box, relative to what.
enum ELEMENT_AREAS {
  ROOT_RELATIVE = 0x01,
  SELF_RELATIVE = 0x02,
  CONTAINER_RELATIVE = 0x03,
  VIEW_RELATIVE = 0x04,
  CONTENT_BOX = 0x00,
  PADDING_BOX = 0x10,
  BORDER_BOX = 0x20,
  MARGIN_BOX = 0x30,
};

// Event groups: what a handler subscribes to, and the group a handler is called with.
enum EVENT_GROUPS : UINT {
  HANDLE_INITIALIZATION = 0x0000,
  HANDLE_MOUSE = 0x0001,
  HANDLE_KEY = 0x0002,
  HANDLE_FOCUS = 0x0004,
  HANDLE_SCROLL = 0x0008,
  HANDLE_TIMER = 0x0010,
  HANDLE_SIZE = 0x0020,
  HANDLE_DRAW = 0x0040,
  HANDLE_DATA_ARRIVED = 0x0080,
  HANDLE_BEHAVIOR_EVENT = 0x0100,
  HANDLE_METHOD_CALL = 0x0200,
  HANDLE_EXCHANGE = 0x1000,
  HANDLE_GESTURE = 0x2000,
  HANDLE_ALL = 0xFFFF,
  DISABLE_INITIALIZATION = 0x80000000,
  // Asked of a handler attached without a subscription: prms points to the UINT to fill.
  SUBSCRIPTIONS_REQUEST = 0xFFFFFFFF,
};

// Phases, or'ed into an event's cmd: an event travels from the window down to its target
// (sinking) and back up (bubbling); once a handler returned TRUE the rest see HANDLED.
enum EVENT_PHASE : UINT {
  BUBBLING = 0,
  SINKING = 0x8000,
  HANDLED = 0x10000,
};

enum MOUSE_EVENTS : UINT {
  MOUSE_ENTER = 0,
  MOUSE_LEAVE = 1,
  MOUSE_MOVE = 2,
  MOUSE_UP = 3,
  MOUSE_DOWN = 4,
  MOUSE_DCLICK = 5,
  MOUSE_WHEEL = 6,
  MOUSE_TICK = 7,
  MOUSE_IDLE = 8,
  DROP = 9,
  DRAG_ENTER = 0xA,
  DRAG_LEAVE = 0xB,
  DRAG_REQUEST = 0xC,
  MOUSE_CLICK = 0xFF,
  DRAGGING = 0x100,  // or'ed: the event happens while an element is dragged
};

enum MOUSE_BUTTONS : UINT { MAIN_MOUSE_BUTTON = 1, PROP_MOUSE_BUTTON = 2, MIDDLE_MOUSE_BUTTON = 4 };
enum KEYBOARD_STATES : UINT { CONTROL_KEY_PRESSED = 1, SHIFT_KEY_PRESSED = 2, ALT_KEY_PRESSED = 4 };

struct MOUSE_PARAMS {
  UINT cmd;
  HELEMENT target;
  POINT pos;           // relative to the target
  POINT pos_document;
  UINT button_state;
  UINT alt_state;
  UINT cursor_type;
  BOOL is_on_icon;
  HELEMENT dragging;
  UINT dragging_mode;
};

enum KEY_EVENTS : UINT { KEY_DOWN = 0, KEY_UP = 1, KEY_CHAR = 2 };

struct KEY_PARAMS {
  UINT cmd;
  HELEMENT target;
  UINT key_code;  // virtual key for KEY_DOWN/KEY_UP, the character for KEY_CHAR
  UINT alt_state;
};

enum FOCUS_EVENTS : UINT { FOCUS_LOST = 0, FOCUS_GOT = 1 };

struct FOCUS_PARAMS {
  UINT cmd;
  HELEMENT target;
  BOOL by_mouse_click;
  BOOL cancel;
};

enum SCROLL_EVENTS : UINT { SCROLL_HOME = 0, SCROLL_END, SCROLL_STEP_PLUS, SCROLL_STEP_MINUS, SCROLL_PAGE_PLUS, SCROLL_PAGE_MINUS, SCROLL_POS };

struct SCROLL_PARAMS {
  UINT cmd;
  HELEMENT target;
  INT pos;
  BOOL vertical;
};

// HTMLayoutScrollToView: the element at the top of the view, not just somewhere in it.
enum SCROLL_TO_VIEW_FLAGS : UINT { SCROLL_TO_TOP = 0x01, SCROLL_SMOOTH = 0x10 };

// Methods of the built-in edits (HTMLayoutCallBehaviorMethod); positions count characters.
enum BEHAVIOR_METHOD_IDENTIFIERS : UINT {
  TEXT_EDIT_GET_SELECTION = 3,
  TEXT_EDIT_SET_SELECTION = 4,
  TEXT_EDIT_REPLACE_SELECTION = 5,
  TEXT_EDIT_GET_CARET_POSITION = 8,
  TEXT_EDIT_GET_SELECTION_TEXT = 9,
};

struct METHOD_PARAMS {
  UINT methodID;
};

// The caret is at selection_end (which may come before selection_start); SET moves both.
struct TEXT_EDIT_SELECTION_PARAMS : METHOD_PARAMS {
  UINT selection_start;
  UINT selection_end;
};

// REPLACE puts the text in place of the selection; GET_SELECTION_TEXT gives the selected text
// (empty for a password edit), valid until the thread's next call.
struct TEXT_EDIT_REPLACE_SELECTION_PARAMS : METHOD_PARAMS {
  LPCWSTR text;
  UINT text_length;
};

// The caret's box in the window's client coordinates.
struct TEXT_EDIT_CARET_POSITION_PARAMS : METHOD_PARAMS {
  INT left, top, width, height;
};

struct TIMER_PARAMS {
  UINT_PTR timerId;
};

enum BEHAVIOR_EVENTS : UINT {
  BUTTON_CLICK = 0,
  BUTTON_PRESS = 1,
  BUTTON_STATE_CHANGED = 2,
  EDIT_VALUE_CHANGING = 3,
  EDIT_VALUE_CHANGED = 4,
  SELECT_SELECTION_CHANGED = 5,
  SELECT_STATE_CHANGED = 6,
  POPUP_REQUEST = 7,
  POPUP_READY = 8,
  POPUP_DISMISSED = 9,
  MENU_ITEM_ACTIVE = 0xA,
  MENU_ITEM_CLICK = 0xB,
  CONTEXT_MENU_REQUEST = 0x10,
  HYPERLINK_CLICK = 0x80,
  ELEMENT_COLLAPSED = 0x90,
  ELEMENT_EXPANDED = 0x91,
  ACTIVATE_CHILD = 0x92,
  UI_STATE_CHANGED = 0x95,
  FORM_SUBMIT = 0x96,
  FORM_RESET = 0x97,
  DOCUMENT_COMPLETE = 0x98,
  FIRST_APPLICATION_EVENT_CODE = 0x100,
};

// Behaviour events: `heTarget` the element the event is about (the button, the select, the menu's
// owner), `he` the element that caused it (the chosen option, the clicked menu item).
struct BEHAVIOR_EVENT_PARAMS {
  UINT cmd;
  HELEMENT heTarget;
  HELEMENT he;
  UINT_PTR reason;
};

enum INITIALIZATION_EVENTS : UINT { BEHAVIOR_DETACH = 0, BEHAVIOR_ATTACH = 1 };

struct INITIALIZATION_PARAMS {
  UINT cmd;
};

// An element handler: `tag` as attached, `he` the element it is attached to; returns TRUE when it
// handled the event.
typedef BOOL CALLBACK ElementEventProc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);
typedef ElementEventProc* LPELEMENT_EVENT_PROC;

// Called for each element a search finds; TRUE stops the search.
typedef BOOL CALLBACK HTMLayoutElementCallback(HELEMENT he, LPVOID param);
// Orders two elements for SortElements: negative, zero or positive.
typedef INT CALLBACK ELEMENT_COMPARATOR(HELEMENT he1, HELEMENT he2, LPVOID param);

// Notifications to the host window (WM_NOTIFY records, in the code field of the header).
#define HLN_CREATE_CONTROL 0xAF0u
#define HLN_LOAD_DATA 0xAF1u
#define HLN_CONTROL_CREATED 0xAF2u
#define HLN_DATA_LOADED 0xAF3u
#define HLN_DOCUMENT_COMPLETE 0xAF4u
#define HLN_UPDATE_UI 0xAF5u
#define HLN_DESTROY_CONTROL 0xAF6u
#define HLN_ATTACH_BEHAVIOR 0xAF7u
#define HLN_BEHAVIOR_CHANGED 0xAF8u
#define HLN_DIALOG_CREATED 0xAF9u
#define HLN_DIALOG_CLOSE_RQ 0xAFAu
#define HLN_DOCUMENT_LOADED 0xAFBu

struct NMHL_CREATE_CONTROL {
  NMHDR hdr;
  HELEMENT helement;
  HWND inHwndParent;
  HWND outControlHwnd;  // the host's child window for the widget, or null for none
  DWORD reserved1;
  DWORD reserved2;
};
typedef NMHL_CREATE_CONTROL* LPNMHL_CREATE_CONTROL;

struct NMHL_DESTROY_CONTROL {
  NMHDR hdr;
  HELEMENT helement;
  HWND inoutControlHwnd;  // the engine destroys it unless the host clears it
  DWORD reserved1;
};
typedef NMHL_DESTROY_CONTROL* LPNMHL_DESTROY_CONTROL;

enum HTMLayoutResourceType { HLRT_DATA_HTML = 0, HLRT_DATA_IMAGE = 1, HLRT_DATA_STYLE = 2, HLRT_DATA_CURSOR = 3, HLRT_DATA_SCRIPT = 4 };

struct NMHL_LOAD_DATA {
  NMHDR hdr;
  LPCWSTR uri;
  LPVOID outData;  // the host may answer here instead of calling HTMLayoutDataReady
  DWORD outDataSize;
  UINT dataType;
  HELEMENT principal;
  HELEMENT initiator;
};
typedef NMHL_LOAD_DATA* LPNMHL_LOAD_DATA;

// Result of HLN_LOAD_DATA: LOAD_OK (0) lets the engine load what the host did not give it.
enum HLN_LOAD_RESULTS { LOAD_OK = 0, LOAD_DISCARD = 1 };

struct NMHL_DATA_LOADED {
  NMHDR hdr;
  LPCWSTR uri;
  LPVOID data;
  DWORD dataSize;
  UINT dataType;
  UINT status;  // 0: loaded; otherwise it could not be
};
typedef NMHL_DATA_LOADED* LPNMHL_DATA_LOADED;

struct NMHL_ATTACH_BEHAVIOR {
  NMHDR hdr;
  HELEMENT element;
  LPCSTR behaviorName;
  ElementEventProc* elementProc;  // the host fills these three to attach the behaviour
  LPVOID elementTag;
  UINT elementEvents;
};
typedef NMHL_ATTACH_BEHAVIOR* LPNMHL_ATTACH_BEHAVIOR;

// The host's notification callback: uMsg WM_NOTIFY, lParam the record.
typedef LRESULT CALLBACK HTMLayoutNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LPVOID vParam);
typedef HTMLayoutNotify* LPHTMLAYOUT_NOTIFY;
