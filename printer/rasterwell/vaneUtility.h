// The printer settings and the names of the image files. A run keeps its settings either in the
// INI file "vaneprint.ini" of the Windows folder or in the registry under the base key, the same
// names in both; section and setting names are compared without case.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

enum TSettingsStore { ssIni, ssRegistry };

extern const wchar_t kPrinterBaseKey[];   // "Software\Norvik\VANE-Printer\"
extern const wchar_t kImageOutput[];      // "Image_Output"
extern const wchar_t kAfterPrint[];       // "AFTER_PRINT"

// The store of a run and where it lives: the INI file's path or the registry's base key.
struct TPrinterStore {
  TSettingsStore kind = ssIni;
  std::wstring location;
};

// The registry store when the base key exists for the user or the machine, else the INI file.
TPrinterStore ChooseSettingsStore();

// Registry: the current user's value, else the machine's; empty when neither has it.
std::wstring ReadPrinterSetting(const std::wstring& key, const std::wstring& name);
// The machine's value alone.
std::wstring ReadMachinePrinterSetting(const std::wstring& key, const std::wstring& name);
// ReadPrinterSetting as a decimal integer; `defaultValue` for an empty or invalid text.
int ReadPrinterSettingInt(const std::wstring& key, const std::wstring& name, int defaultValue);
// Written under the current user; a failure is ignored.
void WritePrinterSetting(const std::wstring& key, const std::wstring& name, const std::wstring& text);

int LoadSettingInt(const TPrinterStore& store, const std::wstring& section, int defaultValue, const std::wstring& name);
// A text of at most 254 characters with the INI store; `defaultValue` when it is missing.
std::wstring LoadSettingText(const TPrinterStore& store, const std::wstring& section, const std::wstring& defaultValue,
                             const std::wstring& name);
void StoreSetting(const TPrinterStore& store, const std::wstring& section, const std::wstring& text,
                  const std::wstring& name);

// Formats that name one file for the pages of a whole job: 121, 220 to 224 and 991.
bool IsMultipageName(int format);
// ".BMP" for 101 and so on; ".WMF" and ".EMF" only with the INI store, ".GIF" for codes not known.
std::wstring ExtensionOf(TSettingsStore store, int format);
// The save dialog's filter of a format ("BMP File|*.bmp|"), empty for codes without one.
std::wstring SaveDialogFilter(int format);
// The number as FILE_MASK asks: "PA3" to "PA6" (any case) pad to that many digits.
std::wstring FormatImageNumber(const std::wstring& mask, int number);

// The path of the next image file, the folder made; empty when the user cancelled the dialog.
std::wstring BuildOutputFileName(const TPrinterStore& store, int format, int ask);
// The save dialog in the folder with the prefix as file name; the chosen path, empty on cancel.
std::wstring AskOutputFile(int format, const std::wstring& folder, const std::wstring& prefix);

// The client application of the registry store's AFTER_PRINT settings: its window told, or its
// program started with the image path (CLIENTAPP_EXE of the machine alone, every "%1" the path
// as one argument); with WAIT_CLIENTAPP_EXIT until its window is gone. `owner` owns the boxes
// that say why it could not start.
void RunAfterPrintAction(const std::wstring& firstImagePath, HWND owner);
