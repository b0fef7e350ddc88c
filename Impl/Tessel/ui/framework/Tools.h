// The client's free utility functions: message boxes, the printer's temporary folders, temporary
// copies, web address templates, XML text and URL-command parameters.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/UiEvents.h"

class TiXmlElement;
class TiXmlNode;

class CTools {
 public:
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
  // configuration) and only for an address of the system's own hosts (SystemHosts.h); otherwise
  // they become empty.
  static void ExpandUrl(std::wstring& url, int userId = 0, const wchar_t* email = nullptr, bool secrets = true);
  // Opens the expanded address template in the default browser; nothing for an empty one.
  static void OpenUrl(const wchar_t* url);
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
  // A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; the last one made when none can be.
  static std::wstring CreateGuidString();
  // The id the client announces with its presence: 16 lower-case hex digits of eight bytes, 1,
  // the system's major and minor version (0 and 0 when unknown), the client type and the first
  // four bytes of the Ethernet adapter's address (zeros without an adapter).
  static std::wstring MakeClientId(BYTE clientType);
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

// The value of the command's first parameter of that name (any case); empty when there is none.
std::wstring GetCommandParam(const UI::UrlCommandT<UI::UiData>& command, const wchar_t* name);
