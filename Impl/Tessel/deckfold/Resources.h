// The converter's resources: its dialogs as templates (100 the about box, 102 the main dialog),
// the system menu's about item (command 16, string 101), and its icon, a picture of the resource
// library beside the program.
#pragma once

#include "Platform/user/UserTypes.h"

enum : int {
  IDD_ABOUTBOX = 100,
  IDS_ABOUTBOX = 101,
  IDD_DECKFOLD_DIALOG = 102,
  IDC_SOURCE = 1000,
  IDC_BROWSE = 1001,
  IDC_CONVERT = 1003,
  IDC_ABOUT_ICON = 1004,
};

const UINT IDM_ABOUTBOX = 0x0010;

// Registers the two templates once.
void RegisterDeckfoldTemplates();
// The text of a string resource.
const wchar_t* LoadDeckfoldString(int id);
// The program's icon, one for the process (never destroyed), null when the resource library
// has none.
HICON LoadDeckfoldIcon();
