#include "Tessel/deckfold/Resources.h"

#include "Platform/kernel/Modules.h"
#include "Platform/user/DialogTemplate.h"
#include "Platform/user/WindowIcon.h"

namespace {

const DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;

const Platform::DialogTemplate kDeckfoldDialog{
    kDialogStyle | WS_MINIMIZEBOX,
    317,
    94,
    L"deckfold",
    L"MS Shell Dlg",
    9,
    {
        {-1, L"Static", L"Slide deck to convert (.pptx):", 10, 10, 232, 10, WS_VISIBLE | SS_LEFT},
        {IDC_SOURCE, L"Edit", L"", 10, 23, 232, 14, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_BROWSE, L"Button", L"Broswer", 250, 22, 57, 16, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {IDC_CONVERT, L"Button", L"2ppt", 250, 68, 57, 16, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    }};

const Platform::DialogTemplate kAboutBox{
    kDialogStyle,
    200,
    70,
    L"About deckfold",
    L"MS Shell Dlg",
    8,
    {
        {IDC_ABOUT_ICON, L"Static", L"", 12, 12, 21, 20, WS_VISIBLE | SS_ICON},
        {-1, L"Static", L"deckfold, Version 1.0", 42, 12, 150, 10, WS_VISIBLE | SS_LEFT},
        {-1, L"Static", L"Converts slide decks to the older format for the classroom.", 42, 24, 150, 20,
         WS_VISIBLE | SS_LEFT},
        {IDOK, L"Button", L"OK", 143, 50, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    }};

}  // namespace

void RegisterDeckfoldTemplates() {
  static const bool registered = Platform::RegisterDialogTemplate(IDD_DECKFOLD_DIALOG, &kDeckfoldDialog) &&
                                 Platform::RegisterDialogTemplate(IDD_ABOUTBOX, &kAboutBox);
  (void)registered;
}

const wchar_t* LoadDeckfoldString(int id) { return id == IDS_ABOUTBOX ? L"&About deckfold..." : L""; }

HICON LoadDeckfoldIcon() {
  static const HICON icon = [] {
    HMODULE library = LoadLibraryW(L"ResDll.dll");
    HICON loaded = library ? Platform::LoadIconResource(library, L"DECKFOLD") : nullptr;
    if (library) FreeLibrary(library);
    return loaded;
  }();
  return icon;
}
