// The client's free utility functions: message boxes, the printer's temporary folders, temporary
// copies, web address templates, XML text and URL-command parameters, texts of times and sizes,
// checks of addresses and names, zip archives, dialogs and window helpers.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/core/events/UiEvents.h"

class TiXmlElement;
class TiXmlNode;
struct WAVEFORMATEX;

class CTools {
 public:
  // The image types of IsImageFile, as the image library numbers them.
  enum { kImageBmp = 1, kImageJpg = 3, kImagePng = 4 };

  // Local time as "YYYY/MM/DD hh:mm"; empty for a time the system cannot break down.
  static std::wstring FormatTime(__time64_t time);
  // "1.50MB" above a megabyte, "2.00KB" above a kilobyte, else "512Byte" (1024 bytes stay bytes;
  // the unit of bytes as given).
  static std::wstring FormatFileSize(DWORD bytes, const wchar_t* byteUnit = L"Byte");
  // "hh:mm:ss", the hours growing past two digits when they must.
  static std::wstring FormatDuration(DWORD seconds);
  // The number that the first two characters make (0 when they make none).
  static int ParseLeadingNumber(const wchar_t* text);
  // An OLE date of a date text of the user's locale; 0 when the text is not a date.
  static DATE ParseDate(const wchar_t* text);
  // Year, month, day, hour, minute and second scanned in that order with the wide scan format
  // (integers), taken as local time without daylight saving; 0 when not even a date was scanned.
  static __time64_t ParseTime(const wchar_t* text, const wchar_t* format);
  // An OLE date (local time) as seconds since 1970; 0 stands for now, a year before 1900 gives 0.
  static __time64_t VariantTimeToTime(DATE date);
  // Longer than 4 characters, "local@domain.rest" with one at sign and each part only digits,
  // letters, ".", "_" or "-".
  static bool IsValidEmail(const wchar_t* text);
  // The image type of the name's extension (any case): kImageBmp, kImageJpg, kImagePng or 0.
  static int IsImageFile(const wchar_t* name);
  // The image-list index of a contact's presence icon: 3 offline; status 0 to 3 online, from 18
  // on for device 2 (the other statuses show as 0).
  static int GetStatusIconIndex(bool online, int status, int device);
  // The same top left; width and height rounded down to a multiple of 32, then 32 more.
  static RECT AlignRect32(const RECT& rect);
  // The PCM format of one capture-capability flag (1 = 11025 Hz 8-bit mono ... 2048 = 44100 Hz
  // 16-bit stereo); false and an empty format for any other flag.
  static bool GetWaveFormat(DWORD flag, WAVEFORMATEX& format);

  // System-modal; an empty or missing caption becomes the text of "MSGBOX_DEFAULTCAPTION".
  static int MsgBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);
  // The same with only an OK button.
  static void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* caption = nullptr);
  // Empties the folder "vaneprint" of the temporary folder and deletes the "wqpd" files beside it.
  static void ClearPrinterFolders();
  // Fills in a web address template: "%domain%" anywhere; in the query (which comes out in lower
  // case) "%uid%", "%email%", "%pwd%", "%token%", "%languageid%", "%ipaddr%" and "%spid%"; and
  // appends a "tid" tick count. A user id of 0 and an empty e-mail stand for the logged-in user.
  // "%pwd%" and "%token%" are filled in only with `secrets` (an address of the client's own
  // configuration) and only for an https address of the system's own hosts (SystemHosts.h);
  // otherwise they become empty.
  static void ExpandUrl(std::wstring& url, int userId = 0, const wchar_t* email = nullptr, bool secrets = true);
  // Opens the expanded address template in the default browser; nothing for an empty one, nor
  // for anything but a web or mail address.
  static void OpenUrl(const wchar_t* url);
  // Opens an address from outside (a peer's message, pasted text) exactly as it stands, nothing
  // expanded or changed, when it is one IsOpenableAddress lets through (http, https, mailto);
  // false, and nothing opened, for any other.
  static bool OpenAddress(const std::wstring& address);
  // A notification sound from the "sound" folder beside the program: 1 alert, 2 online, 4 message,
  // 16 meeting invitation and 32 call invitation when their bit is on in [config] sound; 8 invite,
  // 64 time-out and 128 shutter always.
  static void PlaySoundEx(int kind);
  // The language text of a share-file result or stage code; the text of the empty key for a code
  // without one.
  static std::wstring GetShareFileErrorText(int code);
  // Any thread. Writes a zip archive of every file below the folder, deflated, with paths
  // relative to it; false when the folder cannot be read or the archive not written.
  static bool ZipFolder(const wchar_t* folder, const wchar_t* archive);
  // Any thread. Extracts every entry of the zip archive (stored or deflated) into the folder
  // under its stored path, made as needed. An entry whose name would leave the folder (absolute,
  // a drive, "..") is refused and not written, and so is one whose data comes out longer than
  // its stated size. An archive of more than kMostZipEntries entries, or whose entries state
  // more than kMostZipBytes in all, is not extracted at all. False when the archive cannot be
  // read or any entry was refused or could not be extracted whole (a failed file is removed
  // again).
  static bool UnzipFile(const wchar_t* archive, const wchar_t* folder);
  static constexpr size_t kMostZipEntries = 4096;
  static constexpr uint64_t kMostZipBytes = 512ull << 20;
  // The open or save dialog for the path, which it then holds (empty when cancelled). Its filters:
  // the path's own extension first, then one per flag (0x200 all files, 0x100 the supported
  // documents, 0x1 Word, 0x2 PowerPoint, 0x4 images, 0x8 video, 0x10 audio, 0x20 Flash, 0x40 BBF,
  // 0x80 recordings). A saved name without an extension gets the path's own.
  static bool FileDialog(HWND owner, std::wstring& path, bool open, DWORD filterFlags);
  // The folder picker (no owner); the chosen folder with a trailing separator, false when cancelled.
  static bool BrowseFolder(HWND owner, std::wstring& folder);
  // A new GUID as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper-case hex, no braces), by value;
  // empty when none can be made.
  static std::wstring CreateGuidString();
  // The id the client announces with its presence: 16 lower-case hex digits of eight bytes, 1,
  // the system's major and minor version (0 and 0 when unknown), the client type and the first
  // four bytes of the Ethernet adapter's address (zeros without an adapter).
  static std::wstring MakeClientId(BYTE clientType);
  // Makes the child (top-level before) a visible child of the parent (null: of the desktop again)
  // filling the screen from (0, 0); its former style is kept in its GWLP_USERDATA slot. The
  // previous parent, null for a top-level window.
  static HWND AttachChildWindow(HWND parent, HWND child);
  // The window's whole image as the clipboard's only content (CF_BITMAP, then the clipboard's);
  // false when the image could not be taken or the clipboard not opened.
  static bool CopyWindowToClipboard(HWND window);
  // A visible child of class and title "Video" at (0, 0); null (logged) when it cannot be made.
  static HWND CreateWnd(HWND parent, int width, int height);
  // Whether the machine is on a network; when not, the user is told "not connected".
  static bool IsNetConnected();
  // The node printed as UTF-8 in stream form: no indentation, no line breaks.
  static std::string XmlToString(const TiXmlNode& node);
  // Appends the UTF-8 text as CDATA: one section, or several cut inside each "]]>" that the text
  // holds (a single section would end there).
  static void AppendCData(TiXmlElement& element, const std::string& text);
  // Every text child of the element in order, so the sections of a cut CDATA text join again.
  static std::string ElementText(const TiXmlElement& element);

  // Any thread. A new empty file "wqpd<8 hex digits>.<extension>" in the temporary folder, made
  // for this caller alone (tasks that run at once get files of their own); empty when the folder
  // is unknown.
  static std::wstring MakeTempFile(const wchar_t* extension);
  // Any thread. Copies the source to `target`, or when that is empty to a new temporary file with
  // the source's extension; the copy's path, or the source itself when the copy failed.
  static std::wstring CopyToTempFile(const wchar_t* source, const wchar_t* target = nullptr);
};

// Re-renders the HTML root of every window below `window` (at `depth`) and of the window itself;
// a callback of EnumChildWindows that goes on to the next window.
BOOL RefreshLayoutWindows(HWND window, LPARAM depth);

// The value of the command's first parameter of that name (any case); empty when there is none.
std::wstring GetCommandParam(const UI::UrlCommandT<UI::UiData>& command, const wchar_t* name);
