// The HTML layout engine's functions: windows of the engine's class (or plain windows the engine
// is attached to message by message), their pages and notifications, and the element functions.
// Element handles are counted (HTMLayout_UseElement / HTMLayout_UnuseElement); the C++ helpers
// of Dom.h count for their callers. Texts handed out by pointer stay valid until the element
// changes, or, for built texts, until the next few such calls on the thread.
#pragma once

#include "Platform/htmlayout/HTMLayoutTypes.h"

// --- Windows --------------------------------------------------------------------------------

// The engine's window class ("HTMLayout"), registered on first use.
LPCWSTR HTMLayoutClassNameW();
// The window procedure of that class.
LRESULT CALLBACK HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the engine on a window of another class: the window's procedure hands each message here
// first; *pbHandled says whether the engine took it.
LRESULT HTMLayoutProcND(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* pbHandled);

// Loads a page (UTF-8 bytes); a new page replaces the old one. The Ex form resolves relative
// addresses against `baseUrl`; a file is loaded from its path or "file://" address.
BOOL HTMLayoutLoadHtml(HWND hwnd, LPCBYTE html, UINT htmlSize);
BOOL HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT htmlSize, LPCWSTR baseUrl);
BOOL HTMLayoutLoadFile(HWND hwnd, LPCWSTR filename);
// The media type @media rules of later loaded pages are chosen by ("screen" at first).
BOOL HTMLayoutSetMediaType(HWND hwnd, LPCWSTR mediaType);
// The host's notification callback; without one notifications go to the window's parent as
// WM_NOTIFY.
void HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY callback, LPVOID callbackParam);
// The host's data for an address the engine asked for (HLN_LOAD_DATA).
BOOL HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPBYTE data, DWORD dataLength);
// Size the page needs, from its layout: the narrowest width it can take, and its height when
// laid out at `width`. 0 without a page.
UINT HTMLayoutGetMinWidth(HWND hwnd);
UINT HTMLayoutGetMinHeight(HWND hwnd, UINT width);

HLDOM_RESULT HTMLayoutGetRootElement(HWND hwnd, HELEMENT* phe);
HLDOM_RESULT HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* phe);
HLDOM_RESULT HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription);
HLDOM_RESULT HTMLayoutWindowDetachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC pep, LPVOID tag);

// --- Elements ------------------------------------------------------------------------------

HLDOM_RESULT HTMLayout_UseElement(HELEMENT he);
HLDOM_RESULT HTMLayout_UnuseElement(HELEMENT he);

HLDOM_RESULT HTMLayoutGetChildrenCount(HELEMENT he, UINT* count);
HLDOM_RESULT HTMLayoutGetNthChild(HELEMENT he, UINT n, HELEMENT* phe);
HLDOM_RESULT HTMLayoutGetParentElement(HELEMENT he, HELEMENT* pParent);
HLDOM_RESULT HTMLayoutGetElementIndex(HELEMENT he, UINT* pIndex);
HLDOM_RESULT HTMLayoutGetElementType(HELEMENT he, LPCSTR* pType);
// The window of the element: with rootWindow the window whose document holds it, otherwise a
// widget's own child window when it has one, else that same window.
HLDOM_RESULT HTMLayoutGetElementHwnd(HELEMENT he, HWND* pHwnd, BOOL rootWindow);

HLDOM_RESULT HTMLayoutGetElementInnerText(HELEMENT he, LPBYTE* utf8);
HLDOM_RESULT HTMLayoutSetElementInnerText(HELEMENT he, LPCBYTE utf8, UINT length);
HLDOM_RESULT HTMLayoutGetElementInnerTextW(HELEMENT he, LPCWSTR* text);
HLDOM_RESULT HTMLayoutSetElementInnerTextW(HELEMENT he, LPCWSTR text, UINT length);
HLDOM_RESULT HTMLayoutGetElementHtml(HELEMENT he, LPBYTE* utf8, BOOL outer);
HLDOM_RESULT HTMLayoutSetElementHtml(HELEMENT he, LPCBYTE html, DWORD htmlLength, UINT where);

HLDOM_RESULT HTMLayoutGetAttributeCount(HELEMENT he, UINT* count);
HLDOM_RESULT HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* pName, LPCWSTR* pValue);
// A missing attribute gives HLDOM_OK with a null value.
HLDOM_RESULT HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* pValue);
// A null value removes the attribute.
HLDOM_RESULT HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value);
HLDOM_RESULT HTMLayoutClearAttributes(HELEMENT he);
HLDOM_RESULT HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR* pValue);
// Sets a style property over every style sheet; a null value takes the run-time one back.
// Behaviours are attached when an element first enters its document, so a later "behavior"
// changes nothing.
HLDOM_RESULT HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value);

// The element's box in the page laid out for its window's client size: ROOT_RELATIVE and
// VIEW_RELATIVE boxes are in the window's client coordinates (the view itself does not scroll;
// elements inside it do, and their content's boxes move with them),
// CONTAINER_RELATIVE ones relative to the parent's content box, SELF_RELATIVE ones to the
// element's own content box. An element that is not rendered (display: none) has an empty box.
HLDOM_RESULT HTMLayoutGetElementLocation(HELEMENT he, RECT* pLocation, UINT areas);
// Lays the page out again: widgets' windows follow their elements and the window is repainted.
HLDOM_RESULT HTMLayoutUpdateElement(HELEMENT he, BOOL remeasure);
HLDOM_RESULT HTMLayoutUpdateElementEx(HELEMENT he, UINT flags);
HLDOM_RESULT HTMLayoutSetCapture(HELEMENT he);
HLDOM_RESULT HTMLayoutReleaseCapture(HELEMENT he);
HLDOM_RESULT HTMLayoutIsElementVisible(HELEMENT he, BOOL* pVisible);
HLDOM_RESULT HTMLayoutIsElementEnabled(HELEMENT he, BOOL* pEnabled);

// Searches the element's descendants in document order; :root is `he` itself.
HLDOM_RESULT HTMLayoutSelectElements(HELEMENT he, LPCSTR selectors, HTMLayoutElementCallback* callback, LPVOID param);
HLDOM_RESULT HTMLayoutSelectElementsW(HELEMENT he, LPCWSTR selectors, HTMLayoutElementCallback* callback, LPVOID param);
// The element or its nearest ancestor that matches; depth 1 tests the element alone, 0 goes up to
// the root. No match gives HLDOM_OK with a null element.
HLDOM_RESULT HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* heFound);
HLDOM_RESULT HTMLayoutSelectParentW(HELEMENT he, LPCWSTR selector, UINT depth, HELEMENT* heFound);
// Descendants with that tag (null: any) holding that attribute (null: any) with that exact value
// (null: any), at most `depth` levels down (0: all).
HLDOM_RESULT HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                    HTMLayoutElementCallback* callback, LPVOID param, DWORD depth);

HLDOM_RESULT HTMLayoutGetElementState(HELEMENT he, UINT* pState);
HLDOM_RESULT HTMLayoutSetElementState(HELEMENT he, UINT bitsToSet, UINT bitsToClear, BOOL updateView);

// A new element outside any document, with the caller's count.
HLDOM_RESULT HTMLayoutCreateElement(LPCSTR tagname, LPCWSTR textOrNull, HELEMENT* phe);
HLDOM_RESULT HTMLayoutCloneElement(HELEMENT he, HELEMENT* phe);
// Inserts before the parent's element child at `index` (0x7FFFFFFF or any index past the end
// appends), moving the element out of wherever it was.
HLDOM_RESULT HTMLayoutInsertElement(HELEMENT he, HELEMENT hparent, UINT index);
// Takes the element out of its document; it can be inserted again.
HLDOM_RESULT HTMLayoutDetachElement(HELEMENT he);
// Removes the element for good: it and its subtree die (counted handles stay safe to use and
// report HLDOM_INVALID_HANDLE).
HLDOM_RESULT HTMLayoutDeleteElement(HELEMENT he);
HLDOM_RESULT HTMLayoutSwapElements(HELEMENT he1, HELEMENT he2);
// Sorts the element children from firstIndex up to, not including, lastIndex.
HLDOM_RESULT HTMLayoutSortElements(HELEMENT he, UINT firstIndex, UINT lastIndex, ELEMENT_COMPARATOR* compare, LPVOID param);

HLDOM_RESULT HTMLayoutAttachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag);
HLDOM_RESULT HTMLayoutAttachEventHandlerEx(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag, UINT subscription);
HLDOM_RESULT HTMLayoutDetachEventHandler(HELEMENT he, LPELEMENT_EVENT_PROC pep, LPVOID tag);
// A behaviour event to `he` (heTarget `he`, he `heSource`); Post delivers it from the window's
// message loop.
HLDOM_RESULT HTMLayoutSendEvent(HELEMENT he, UINT eventCode, HELEMENT heSource, UINT_PTR reason, BOOL* handled);
HLDOM_RESULT HTMLayoutPostEvent(HELEMENT he, UINT eventCode, HELEMENT heSource, UINT_PTR reason);

// Form values (see Controls.h for what each control gives and takes).
HLDOM_RESULT HTMLayoutControlGetValue(HELEMENT he, json::value* pValue);
HLDOM_RESULT HTMLayoutControlSetValue(HELEMENT he, const json::value* pValue);

// Scrolling: every scrolling element around `he` moves so that it shows (SCROLL_TO_VIEW_FLAGS).
// Position, view (the element's padding box, in client coordinates) and content size of an
// element that clips its overflow; HLDOM_OPERATION_FAILED for one that does not.
HLDOM_RESULT HTMLayoutScrollToView(HELEMENT he, UINT flags);
HLDOM_RESULT HTMLayoutGetScrollInfo(HELEMENT he, LPPOINT scrollPos, LPRECT viewRect, SIZE* contentSize);
HLDOM_RESULT HTMLayoutSetScrollPos(HELEMENT he, POINT scrollPos, BOOL smooth);

// Methods of built-in controls (BEHAVIOR_METHOD_IDENTIFIERS); HLDOM_OPERATION_FAILED when the
// element has no such method.
HLDOM_RESULT HTMLayoutCallBehaviorMethod(HELEMENT he, METHOD_PARAMS* params);

HLDOM_RESULT HTMLayoutShowPopup(HELEMENT hePopup, HELEMENT heAnchor, UINT placement);
HLDOM_RESULT HTMLayoutHidePopup(HELEMENT hePopup);
